/*
 * Wires the simulated instrument to its windows and runs it. Key codes go through keyPressed to
 * the language thread; text, graphics, analog, digital and serial signals come back to the panel
 * and the auxiliary windows. power_qel hands the folder, edition and exchange choices to the
 * thread and starts it; closeEvent asks it to stop, saves the layout and waits. The settings
 * object is shared with the auxiliary windows. powered records the position of the power switch,
 * which can be off while the thread still unwinds.
 */
#include "MainWindow.h"

#include "ui_MainWindowForm.h"
#include "CommWidget.h"
#include "GraphMonitor.h"
#include "SettingsKeys.h"
#include "SimFileSystem.h"
#include "SimCtrl.h"
#include "SimPrefsDialog.h"
#include "StoredYesNo.h"

#include "common/HelpGroup.h"
#include "os/FrontEnd.h"
#include "lcd/CaptureControl.h"
#include "lcd/Console.h"
#include "lcd/Keyboard.h"
#include "lcd/LCDVell.h"
#include "lcd/image/GraphImageVell.h"

#include <QAction>
#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>

namespace {

const char* const rockerOff = ":/new/ActionImages/images/Rocker Off.png";
const char* const rockerOn = ":/new/ActionImages/images/Rocker On.png";

// The stored network and exchange choices; the defaults where none is stored.
SimPrefsDialog::Exchange storedExchange(const QSettings& settings)
{
    const SimPrefsDialog::Exchange defaults;
    SimPrefsDialog::Exchange stored;
    stored.allowOtherHosts = readYesNo(settings, settings_exchange_allowOtherHosts, defaults.allowOtherHosts);
    stored.refuseAutostartUploads =
        readYesNo(settings, settings_exchange_refuseAutostartUploads, defaults.refuseAutostartUploads);
    stored.runReceivedPrograms = readYesNo(settings, settings_exchange_runReceivedPrograms, defaults.runReceivedPrograms);
    stored.allowOutgoing = readYesNo(settings, settings_exchange_allowOutgoing, defaults.allowOutgoing);
    return stored;
}

}  // namespace

// The order matters: the form must exist before display() or the console is used, the actions
// before the toolbar and menus that hold them, and the connections before the first input levels
// are set. checkFileSystem fills the folders that power_qel and showPrefs use, and may show a
// message box before the window itself appears.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , settings(QStringLiteral("Nuvaro"), QStringLiteral("simVell"))
    , ui(new Ui_MainWindow)
    , thread(std::make_unique<qel_thread>())
{
    simCtrl = new SimCtrl(&settings, this);
    graphMonitor = new GraphMonitor(10, &settings, this);
    commWidget = new CommWidget(&settings, this);
    helpGroup = new HelpGroup(this, this);
    ui->setupUi(this);

    // A queued connection copies its arguments, which Qt can do only for types it knows; an image
    // emitted on another thread needs this.
    GraphImageVell::registerMetaType();
    // Each power-on runs the device OS on the language thread.
    thread->setSession(DeviceOSSession());

    // The settings object got its own names in the initialiser list, so these do not change where
    // the choices are stored. The title becomes "VellSim 1.1 (running QEL 6.2.3)".
    QCoreApplication::setApplicationName(QStringLiteral("VellSim"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.1 (running QEL 6.2.3)"));
    QCoreApplication::setOrganizationName(QStringLiteral("nuvaro"));
    setWindowTitle(QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                               QCoreApplication::applicationVersion()));

    createActions();
    createMenus();

    auto* toolBar = new QToolBar(this);
    // saveState and restoreState recognise a toolbar by its object name; a renamed one would lose
    // its stored position. The 0 passed to restoreState below must equal the one in closeEvent, or
    // the stored state is refused.
    toolBar->setObjectName("mainToolBar");
    toolBar->addAction(powerAct);
    toolBar->addAction(settingsAct);
    toolBar->addAction(rs232Act);
    toolBar->addAction(graphsAct);
    addToolBar(Qt::LeftToolBarArea, toolBar);

    // The on-screen keyboard sits under the panel, which has its own cursor
    // and function keys; it starts hidden.
    keyboard = new Keyboard;
    keyboard->showNavKeys(false);
    keyboard->showFctKeys(false);
    keyboard->hide();
    auto* keyboardRow = new QHBoxLayout;
    keyboardRow->addWidget(keyboard, 0);
    ui->gridLayout->addLayout(keyboardRow, 2, 0, 1, 1);

    // A stored geometry that cannot be restored leaves the form's size.
    if (settings.contains(settings_sim_geometry))
        restoreGeometry(settings.value(settings_sim_geometry).toByteArray());
    else
        resize(700, 250);
    if (settings.contains(settings_sim_toolbars))
        restoreState(settings.value(settings_sim_toolbars).toByteArray(), 0);
    // The stored geometry included a visible keyboard, which starts hidden.
    if (readYesNo(settings, settings_sim_kbd, false))
        showKbd(false);

    LCDVell* lcd = display();
    Console* console = ui->console;
    TextInfo* text = thread->textInfo();
    // Every key code, from the panel or the on-screen keyboard, leaves
    // through the window's own signal.
    connect(this, &MainWindow::keyPressed, thread.get(), &qel_thread::keyPress);
    // A program can change the text screen far more often than the window
    // can show it: one update waits in the queue at a time, and it shows the
    // screen as it is when it runs. The flag is set on the emitting thread.
    connect(
        text, &TextInfo::updateText, this,
        [this](TextInfo* info) {
            // exchange returns the former value, so only a signal that finds false queues a call:
            // of ten changes before the window gets round to it, the first queues and the other
            // nine return at once.
            if (!textUpdateQueued.exchange(true))
                QMetaObject::invokeMethod(
                    this,
                    [this, info] {
                        // Cleared before the screen is read, so a change that comes during the
                        // copy queues another update. Clearing it afterwards could swallow that
                        // change and leave an old screen on show.
                        textUpdateQueued = false;
                        update_text(info);
                    },
                    Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    connect(text, &TextInfo::textState, lcd, &LCDVell::setTextMode);
    GraphInfo* graphics = thread->graphInfo();
    connect(graphics, qOverload<const GraphImageVell&>(&GraphInfo::update), this, &MainWindow::update_graph);
    connect(graphics, qOverload<int, const GraphImageVell&>(&GraphInfo::update), graphMonitor,
            &GraphMonitor::updateGraph);
    connect(graphics, &GraphInfo::graphState, lcd, &LCDVell::setGraphicsMode);
    connect(console, &Console::shiftCtrlStateChange, keyboard, &Keyboard::showModState);
    connect(console, &Console::hostModifiersLost, keyboard, &Keyboard::releaseHostModifiers);
    connect(console, &Console::keyPressed, this, &MainWindow::keyPressed);
    connect(console, &Console::showKbd, this, &MainWindow::showKbd);
    connect(keyboard, qOverload<unsigned short>(&Keyboard::keyPressed), this, &MainWindow::keyPressed);
    connect(thread.get(), &qel_thread::startBeeper, console, &Console::startBeeper);
    connect(thread.get(), &qel_thread::exchangeProblem, this,
            [this](const QString& text) { statusLabel->setText(text); });
    connect(lcd, &LCDVell::showScreenCapture, this, &MainWindow::showCaptureWindow);
    connect(thread->dacWorld(), &DACWorld::dacChanged, simCtrl, &SimCtrl::updateAnalogOut);
    connect(simCtrl, &SimCtrl::digitalInputToggled, thread->digitalWorld(), &DigitalWorld::inputToggled);
    connect(thread->digitalWorld(), &DigitalWorld::portPinChanged, simCtrl, &SimCtrl::updateDigital);
    CommWorld* serial = thread->commWorld();
    connect(serial, &CommWorld::newConfig, commWidget, &CommWidget::newConfig);
    connect(serial, &CommWorld::sending, commWidget, qOverload<char>(&CommWidget::outgoing));
    connect(commWidget, &CommWidget::treatAsIncoming, serial, qOverload<QByteArray>(&CommWorld::Incoming));
    connect(commWidget, &CommWidget::openPort, serial, &CommWorld::openPort);
    connect(commWidget, &CommWidget::closePort, serial, &CommWorld::closePort);
    connect(serial, &CommWorld::portMessage, commWidget, &CommWidget::portMessage);
    connect(simCtrl, &SimCtrl::batteryState, thread.get(), &qel_thread::setBatteryState);
    // A program first sees the window's digital inputs high.
    for (int pin = 0; pin <= 4; ++pin)
        thread->digitalWorld()->inputIsThis(1, pin, true);
    for (int pin = 0; pin <= 3; ++pin)
        thread->digitalWorld()->inputIsThis(2, pin, true);
    thread->dacWorld()->showAll();

    lcd->clearDisplay();
    checkFileSystem();
    if (settings.contains(settings_sim_colors))
        lcd->setColors(settings.value(settings_sim_colors).toByteArray());
    if (settings.contains(settings_sim_font))
        lcd->setFontFamily(settings.value(settings_sim_font).toString());
    isQx = readYesNo(settings, settings_sim_isQx, true);
    lcd->setFocus();
    helpGroup->queryNews();

    // The label must exist before the first power-on, because power_qel and the exchangeProblem
    // handler write to it without a check.
    statusLabel = new QLabel();
    auto* bar = new QStatusBar(this);
    bar->setObjectName("statusBar");
    setStatusBar(bar);
    bar->addWidget(statusLabel, 0);
}

// Deleting ui frees the form object; the widgets are children of the window and go later, in the
// base class. The thread is destroyed here, while the child windows its signals reach still exist.
MainWindow::~MainWindow()
{
    delete ui;
    // The thread object's destructor asks a language thread that still runs
    // to stop and waits for it.
    thread.reset();
}

LCDVell* MainWindow::display() const
{
    return ui->console->theDisplay();
}

QString MainWindow::statusText() const
{
    return statusLabel->text();
}

void MainWindow::createActions()
{
    // action is a reference to a pointer member, so the loop below fills quitAct, powerAct and the
    // others through the table. The texts are only marked for translation here; tr looks them up
    // in the loop. A null icon, as for Quit, leaves the action without one.
    struct ActionDef {
        QAction*& action;
        const char* text;
        const char* shortcut;
        const char* tip;
        const char* icon;
    };
    const ActionDef actionDefs[] = {
        {quitAct, QT_TR_NOOP("Quit"), QT_TR_NOOP("ctrl+Q"), QT_TR_NOOP("Exit the application"), nullptr},
        {powerAct, QT_TR_NOOP("Power"), QT_TR_NOOP("ctrl+P"), QT_TR_NOOP("Power on"), rockerOff},
        {settingsAct, QT_TR_NOOP("Settings"), QT_TR_NOOP("ctrl+S"), QT_TR_NOOP("Show settings window"),
         ":/new/ActionImages/images/tools.png"},
        {rs232Act, QT_TR_NOOP("RS-232"), QT_TR_NOOP("ctrl+R"), QT_TR_NOOP("Show RS-232 window"),
         ":/new/ActionImages/images/serialmonitor.png"},
        {graphsAct, QT_TR_NOOP("Graphs"), QT_TR_NOOP("ctrl+G"), QT_TR_NOOP("Show Graphs window"),
         ":/new/ActionImages/images/Graph Icon 256.png"},
    };
    for (const ActionDef& def : actionDefs) {
        def.action = new QAction(tr(def.text), this);
        def.action->setShortcut(QKeySequence(tr(def.shortcut)));
        def.action->setStatusTip(tr(def.tip));
        if (def.icon)
            addIcon(def.action, QString::fromLatin1(def.icon), QString());
    }
    // Quit closes the window rather than ending the application directly, so it passes through
    // closeEvent with its question and its saving.
    connect(quitAct, &QAction::triggered, this, &QWidget::close);
    connect(powerAct, &QAction::triggered, this, &MainWindow::power_qel);
    connect(settingsAct, &QAction::triggered, this, &MainWindow::showCtrl);
    connect(rs232Act, &QAction::triggered, this, &MainWindow::showComm);
    connect(graphsAct, &QAction::triggered, this, &MainWindow::showGraphs);
}

// The menus and the toolbar hold the same action objects, so the icon and tip that power_qel sets
// change in both places.
void MainWindow::createMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    prefsAct = file->addAction(QStringLiteral("Preferences"), this, &MainWindow::showPrefs);
    file->addAction(powerAct);
    file->addAction(quitAct);

    QMenu* windows = menuBar()->addMenu(tr("&Windows"));
    windows->addAction(settingsAct);
    windows->addAction(rs232Act);
    windows->addAction(graphsAct);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(QStringLiteral("About"), this, &MainWindow::doAbout);
    helpGroup->buildHelpMenu(help);
}

void MainWindow::addIcon(QAction* action, const QString& image, const QString& mask)
{
    QPixmap pixmap(image);
    if (!mask.isEmpty())
        pixmap.setMask(QBitmap(mask));
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    action->setIcon(icon);
}

// The window grows or shrinks by the keyboard's preferred height, so the panel keeps its size: a
// 250-pixel window and a 120-pixel keyboard give 370. The constructor calls this with false on an
// already hidden keyboard for the sake of the shrinking alone.
void MainWindow::showKbd(bool show)
{
    if (show) {
        QRect frame = geometry();
        frame.setHeight(frame.height() + keyboard->sizeHint().height());
        setGeometry(frame);
        keyboard->show();
    } else {
        // The timer fires only once the event loop runs again, after hide() below. Until then the
        // layout still counts the keyboard in its minimum height and could keep the window from
        // shrinking.
        QTimer::singleShot(50, this, &MainWindow::shrinkWindow);
        keyboard->hide();
    }
}

void MainWindow::shrinkWindow()
{
    QRect frame = geometry();
    frame.setHeight(frame.height() - keyboard->sizeHint().height());
    setGeometry(frame);
}

// show alone does nothing for a window already open behind others, hence activateWindow and raise;
// showGraphs and showComm follow the same steps.
void MainWindow::showCtrl()
{
    simCtrl->show();
    simCtrl->activateWindow();
    simCtrl->raise();
}

void MainWindow::showGraphs()
{
    graphMonitor->show();
    graphMonitor->activateWindow();
    graphMonitor->raise();
}

void MainWindow::showComm()
{
    commWidget->show();
    commWidget->activateWindow();
    commWidget->raise();
}

void MainWindow::doAbout()
{
    QMessageBox::about(
        this, tr("About VellSim"),
        QStringLiteral("<h3>%1 %2</h3>").arg(QCoreApplication::applicationName(),
                                             QCoreApplication::applicationVersion())
            + tr("<p>VellSim is an application that simulates the Vell and the VellQx "
                 "instruments.</p>"));
}

void MainWindow::update_text(TextInfo* info)
{
    // One locked copy, so cursor, characters and attributes come from the
    // same moment.
    const TextScreenCopy screen = info->snapshot();
    // The text screen has 8 rows of 40 cells. leftJustified with truncation makes both arrays
    // exactly 320 bytes, so the raw pointers passed below cover a full screen: 12 characters get
    // 308 blanks, and longer text is cut.
    const int cells = 40 * 8;
    const QByteArray chars = screen.text.leftJustified(cells, ' ', true);
    const QByteArray attrs = screen.attributes.leftJustified(cells, '\0', true);
    LCDVell* lcd = display();
    lcd->setCursorWait(screen.cursorType, screen.cursorCol, screen.cursorRow);
    lcd->setTextWait(chars.constData());
    lcd->setAttrWait(attrs.constData());
    lcd->redraw(false);
}

void MainWindow::update_graph(const GraphImageVell& image)
{
    display()->setFullGraphics(image);
}

// Blocks the GUI for at most threadStopWaitMs. True means the thread has ended, at once if it was
// not running; false means the time ran out while it still ran.
bool MainWindow::waitForLanguageThread()
{
    return thread->wait(QDeadlineTimer(threadStopWaitMs));
}

void MainWindow::power_qel()
{
    if (powered) {
        addIcon(powerAct, QString::fromLatin1(rockerOff), QString());
        powerAct->setStatusTip(tr("Power on"));
        // No wait: the language thread unwinds at its next idle point, and
        // the text screen it resets then blanks the display.
        thread->stopQel(0);
        // Cleared without knowing that the thread has ended, so the next press may meet a run
        // still unwinding; the isRunning check below deals with that.
        powered = false;
        return;
    }

    // The folder is looked at on each power-on, as it can vanish between runs. findFileSys only
    // offers the preferences; after Ignore or Cancel the run goes on with the folder as it is.
    if (!QFileInfo(fileSys).isDir())
        findFileSys();
    // The previous run must have ended before the thread starts again.
    if (thread->isRunning() && !waitForLanguageThread()) {
        QMessageBox box(QMessageBox::Warning, tr("VellSim"),
                        tr("The instrument is still switching off. Try again in a moment."),
                        QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        return;
    }
    addIcon(powerAct, QString::fromLatin1(rockerOn), QString());
    powerAct->setStatusTip(tr("Power off"));
    // The choices are passed on after the wait and before powerOn, so they cannot reach into a run
    // that is still ending. The exchange choices are read from the settings each time, while
    // folder and edition come from members.
    thread->setFileSystemBase(fileSys);
    thread->setQx(isQx);
    const SimPrefsDialog::Exchange exchange = storedExchange(settings);
    thread->netherWorld()->setAllowOtherHosts(exchange.allowOtherHosts);
    thread->netherWorld()->setRefuseAutostartUploads(exchange.refuseAutostartUploads);
    thread->commWorld()->setRunReceivedPrograms(exchange.runReceivedPrograms);
    thread->netherWorld()->setOutgoingConnections(exchange.allowOutgoing);
    statusLabel->setText(tr("File System at %1").arg(fileSys));
    thread->powerOn();
    powered = true;
}

void MainWindow::findFileSys()
{
    QMessageBox box(QMessageBox::Warning, tr("VellSim"), tr("QEL File System Folder not found."),
                    QMessageBox::Yes | QMessageBox::Ignore);
    box.setInformativeText(tr("Do you want to specify the location?"));
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() == QMessageBox::Yes)
        showPrefs();
}

void MainWindow::showPrefs()
{
    // A running instrument keeps its folder, edition and exchange choices
    // until the next power-on.
    SimPrefsDialog dialog(appDir, this);
    dialog.setFS(fileSys);
    dialog.setIsQx(isQx);
    dialog.setExchange(storedExchange(settings));
    // Cancel leaves members and stored values untouched. On acceptance fileSys and isQx go to
    // both; the exchange choices go to the settings alone, where power_qel reads them.
    if (dialog.exec() != QDialog::Accepted)
        return;
    fileSys = dialog.fs();
    isQx = dialog.isQx();
    settings.setValue(settings_sim_filesys, fileSys);
    settings.setValue(settings_sim_isQx, isQx);
    const SimPrefsDialog::Exchange chosen = dialog.exchange();
    settings.setValue(settings_exchange_allowOtherHosts, chosen.allowOtherHosts);
    settings.setValue(settings_exchange_refuseAutostartUploads, chosen.refuseAutostartUploads);
    settings.setValue(settings_exchange_runReceivedPrograms, chosen.runReceivedPrograms);
    settings.setValue(settings_exchange_allowOutgoing, chosen.allowOutgoing);
}

void MainWindow::showCaptureWindow()
{
    // The capture window is made on first use and kept, so its two connections are made once; a
    // second pair would capture twice per request.
    if (!captureControl) {
        captureControl = new CaptureControl(&settings, this);
        LCDVell* lcd = display();
        connect(captureControl, &CaptureControl::capture, lcd, &LCDVell::capture);
        connect(lcd, &LCDVell::captureFailed, captureControl, &CaptureControl::captureFailed);
    }
    captureControl->show();
    captureControl->activateWindow();
    captureControl->raise();
}

void MainWindow::checkFileSystem()
{
    const sim_filesys::Choice choice = sim_filesys::checkFileSystem(
        settings, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QCoreApplication::applicationDirPath());
    appDir = choice.appDir;
    fileSys = choice.fileSys;
    // An empty log means there is nothing to report. Otherwise the chosen folders are used all the
    // same, and the box only informs.
    if (!choice.log.isEmpty()) {
        QMessageBox box(QMessageBox::NoIcon, tr("VellSim"),
                        tr("There were problems setting up the simulated file system(s)"),
                        QMessageBox::Ok);
        box.setInformativeText(tr("Some files didn't get copied."));
        box.setDetailedText(choice.log);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Without a running thread the window closes unasked. Otherwise any answer but Yes, closing
    // the box included, leaves the instrument and the window as they were.
    if (thread->isRunning()) {
        QMessageBox box(QMessageBox::Question, tr("VellSim"), tr("OK to quit?"),
                        QMessageBox::Yes | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        if (box.exec() != QMessageBox::Yes) {
            event->ignore();
            return;
        }
        // The stop is requested before the saving, so the thread can unwind meanwhile and the wait
        // further down is shorter.
        thread->stopQel(0);
    }

    LCDVell* lcd = display();
    settings.setValue(settings_sim_colors, lcd->getColors());
    settings.setValue(settings_sim_font, lcd->getFontFamily());
    // The height includes a visible keyboard; settings_sim_kbd below tells the next start to take
    // it off again. isVisible has to be read while the window is still shown, since a child of a
    // hidden window counts as hidden.
    settings.setValue(settings_sim_geometry, saveGeometry());
    settings.setValue(settings_sim_toolbars, saveState(0));
    settings.setValue(settings_sim_kbd, keyboard->isVisible());
    simCtrl->saveLocation();
    graphMonitor->saveLocation();
    commWidget->saveLocation();
    if (captureControl)
        captureControl->saveLocation();
    // QSettings writes at its own time or when destroyed; _Exit below would skip both, so the
    // values are forced out first.
    settings.sync();

    if (thread->isRunning() && !waitForLanguageThread()) {
        // A program that never reaches its idle point cannot be stopped; the
        // thread object could not be destroyed safely, so the process ends
        // here, with the settings already saved.
        std::fprintf(stderr, "VellSim: the instrument did not stop within %d ms; quitting anyway.\n",
                     threadStopWaitMs);
        QMessageBox box(QMessageBox::Warning, tr("VellSim"),
                        tr("The instrument did not stop in time. VellSim quits anyway."),
                        QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.exec();
        // _Exit runs no destructors, and so not the thread object's, which would wait for a
        // language thread that does not end.
        std::_Exit(EXIT_FAILURE);
    }
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    // The base class handles the event first; on a change of translator the form's texts are then
    // looked up again.
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
