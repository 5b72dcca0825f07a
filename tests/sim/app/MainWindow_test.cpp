/*
 * Drives a real main window through its actions, child widgets and close(), and checks what
 * arrives on the LCD, in the status bar, in the settings and on the instrument's thread. The
 * environment registered below has to point the home folders at a private place before a window or
 * settings object is made. Work done on the instrument's thread reaches the window through the
 * event loop, so results are awaited with waitFor. Modal boxes block their caller, so an answer is
 * set up before the call that opens one. Tests that power on first create the file-system folder.
 */
#include "sim/app/MainWindow.h"
#include "sim/app/SettingsKeys.h"
#include "sim/app/SimCtrl.h"

#include "device/screen/GraphInfo.h"
#include "device/link/CommWorld.h"
#include "device/link/NetherWorld.h"
#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "os/FrontEnd.h"
#include "lcd/Console.h"
#include "lcd/Keyboard.h"
#include "lcd/LetterButton.h"
#include "ui_ConsoleForm.h"
#include "lcd/LCDVell.h"

#include "TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

// Q_INIT_RESOURCE declares a function and must not be used inside a namespace, so this stands
// ahead of the unnamed one.
inline void initAppResources()
{
    Q_INIT_RESOURCE(buttons);
    Q_INIT_RESOURCE(actionimages);
}

namespace {

// Processes events until the condition holds; false means that ms milliseconds went by first. The
// condition is tested before the clock, so one that came true during the last pass still counts.
// With a condition that never holds it serves as a pause in which the window keeps working, and
// its result is then ignored.
bool waitFor(const std::function<bool()>& condition, int ms = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// A private home for the whole binary: the settings, the documents folder
// and the caches of every window built here live in it.
class PrivateHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        // A death test's child process shares its parent's home.
        QByteArray path = qgetenv("VELL_TEST_HOME");
        // The parent finds the variable empty, makes the folder and exports its path. A death
        // test's child inherits the variable, so it makes no folder and its home pointer stays
        // null.
        if (path.isEmpty()) {
            home = std::make_unique<vell::test::TempFolder>();
            path = QByteArray::fromStdString(home->path());
            qputenv("VELL_TEST_HOME", path);
        }
        // On Unix QSettings and QStandardPaths derive their folders from these variables, so they
        // have to be set before the first test uses either.
        qputenv("HOME", path);
        qputenv("XDG_CONFIG_HOME", path + "/.config");
        qputenv("XDG_CACHE_HOME", path + "/.cache");
        qputenv("XDG_DATA_HOME", path + "/.local/share");
        initAppResources();
    }
    // Deletes the folder in the process that made it; in a death test's child the pointer is null
    // and nothing happens.
    void TearDown() override { home.reset(); }
    std::unique_ptr<vell::test::TempFolder> home;
};

// Initialised before main runs, so the environment is registered whichever main the binary is
// linked with. googletest takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const privateHome =
    ::testing::AddGlobalTestEnvironment(new PrivateHome);

// Answers the next modal message box with the given button, and remembers
// its text.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton answer)
    {
        // The first look happens only when an event loop runs, which may be the box's own loop
        // inside the blocking call. The timers hold this pointer, so the object has to live until
        // its box has been answered.
        QTimer::singleShot(0, [this, answer] { poll(answer); });
    }
    QString text;
    bool seen = false;

private:
    void poll(QMessageBox::StandardButton answer)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box without the wanted button is left alone and looked at again 10 ms later. So two
        // answers can wait side by side, as Yes and Ok do in the test that closes on a stuck run.
        if (!box || !box->button(answer)) {
            QTimer::singleShot(10, [this, answer] { poll(answer); });
            return;
        }
        // Text and flag are recorded before the click, because the click ends the box and lets the
        // blocked caller go on.
        text = box->text();
        seen = true;
        box->button(answer)->click();
    }
};

// Every test begins as a first start would: no stored settings apart from the news source, and no
// simulator folder.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before the next line, which it would otherwise undo.
        QSettings("Nuvaro", "simVell").clear();
        // No window here fetches news from the network.
        QSettings("Nuvaro", "simVell").setValue("help/newsSource", QString());
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/VellSim")
            .removeRecursively();
    }

    static QSettings stored() { return QSettings("Nuvaro", "simVell"); }

    // Answers false while there is no picture yet, so it can be polled from the first moment on.
    // The pixmap is converted because QPixmap gives no access to single pixels.
    bool textPictureIs(MainWindow& window, QPoint at, QColor color)
    {
        const QPixmap& picture = window.display()->textPicture();
        return !picture.isNull() && picture.toImage().pixelColor(at) == color;
    }
};

TEST_F(MainWindowTest, FirstStartShowsTheInstrumentSwitchedOff)
{
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), "VellSim 1.1 (running QEL 6.2.3)");
    // The size of a first start. It is not the form's own 587 x 326, which appears when a stored
    // geometry cannot be read.
    EXPECT_EQ(window.size(), QSize(700, 250));
    auto* toolBar = window.findChild<QToolBar*>("mainToolBar");
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(window.toolBarArea(toolBar), Qt::LeftToolBarArea);
    QStringList tools;
    for (QAction* action : toolBar->actions())
        tools << action->text();
    EXPECT_EQ(tools, (QStringList{"Power", "Settings", "RS-232", "Graphs"}));

    EXPECT_FALSE(window.isPowered());
    EXPECT_FALSE(window.languageThread()->isRunning());
    EXPECT_EQ(window.powerAction()->statusTip(), "Power on");
    EXPECT_TRUE(window.simulatesQx());
    EXPECT_TRUE(window.statusText().isEmpty());
    EXPECT_TRUE(window.display()->isTextMode());
    // The LCD is drawn while events are processed, not in the constructor, so its grey background
    // is awaited.
    ASSERT_TRUE(waitFor([&] { return textPictureIs(window, QPoint(5, 5), QColor(224, 224, 224)); }));
}

TEST_F(MainWindowTest, MenusCarryTheirEntriesAndShortcuts)
{
    MainWindow window;
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Windows", "&Help"}));

    // Gives each entry as text|shortcut; one without a shortcut ends in the bar.
    auto entries = [&](int index) {
        QStringList texts;
        for (QAction* action : window.menuBar()->actions()[index]->menu()->actions())
            texts << action->text() + "|" + action->shortcut().toString();
        return texts;
    };
    EXPECT_EQ(entries(0), (QStringList{"Preferences|", "Power|Ctrl+P", "Quit|Ctrl+Q"}));
    EXPECT_EQ(entries(1), (QStringList{"Settings|Ctrl+S", "RS-232|Ctrl+R", "Graphs|Ctrl+G"}));
    // Only the first two Help entries are fixed, so others may follow them. value() yields an
    // empty string past the end, where an index would be out of range.
    EXPECT_EQ(entries(2).value(0), "About|");
    EXPECT_EQ(entries(2).value(1), "About Qt|");
    EXPECT_EQ(window.quitAction()->statusTip(), "Exit the application");
    EXPECT_FALSE(window.powerAction()->icon().isNull());
}

TEST_F(MainWindowTest, FirstStartSeedsTheFileSystemBesideTheExecutable)
{
    // The volumes are checked only when the build has put the seed folder beside the test binary;
    // the paths are checked in either case.
    const bool seedShipped = QFileInfo(QCoreApplication::applicationDirPath() + "/FileSys_6.2.3").isDir();
    MainWindow window;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(window.simulatorFolder(), documents + "/VellSim");
    EXPECT_EQ(window.fileSystemFolder(), documents + "/VellSim/FileSys_6.2.3");
    EXPECT_EQ(stored().value(settings_sim_fsver).toInt(), 4);
    if (seedShipped) {
        for (const char* volume : {"User", "Sys", "Flash"})
            EXPECT_TRUE(QFileInfo(window.fileSystemFolder() + "/" + volume).isDir()) << volume;
    }
}

TEST_F(MainWindowTest, PowerStartsAndStopsTheLanguageSide)
{
    // Power-on looks for this folder; without it the window would ask where it is and block the
    // test.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + "/VellSim/FileSys_6.2.3");
    MainWindow window;
    // A quiet instrument: the test writes the screen and reads the keys itself.
    window.languageThread()->setSession([] {
        for (;;)
            HookOS(1000);
    });
    window.powerAction()->trigger();
    EXPECT_TRUE(window.isPowered());
    EXPECT_TRUE(window.languageThread()->isRunning());
    EXPECT_EQ(window.powerAction()->statusTip(), "Power off");
    EXPECT_EQ(window.statusText(), "File System at " + window.fileSystemFolder());

    // Something on the text screen reaches the LCD.
    TextInfo* screen = window.languageThread()->textInfo();
    const std::string line = "   VellSim   ";
    // Rows and columns count from 1: the 13 characters of the line fill row 1, columns 1 to 13.
    screen->putText(MRect{1, 1, 1, 13}, reinterpret_cast<const uint8_t*>(line.data()), line.size());
    // Column 1 holds a space, so pixel (2, 2) turns blue through this attribute and not through
    // the shape of a letter.
    screen->putAttr(MRect{1, 1, 1, 1}, deEnhanced1);
    ASSERT_TRUE(waitFor([&] { return textPictureIs(window, QPoint(2, 2), QColor(0, 0, 255)); }));

    // A panel key reaches the thread object's key queue once.
    window.findChild<Console*>()->form().f1Key->click();
    const QPointF at(2, 2);
    QWidget* f2 = window.findChild<Console*>()->form().f2Key;
    QMouseEvent press(QEvent::MouseButtonPress, at, f2->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(f2, &press);
    int16_t code = 0;
    // The quiet session takes no keys, so whatever the panel sent is still in the queue and can be
    // read from here.
    ASSERT_TRUE(TheLanguageSide->_qelGetKey(code));
    EXPECT_EQ(static_cast<uint16_t>(code), 0x6100);
    EXPECT_FALSE(TheLanguageSide->_qelHasKey());

    // Power off: the thread ends, the screen is reset and the LCD blanks.
    window.powerAction()->trigger();
    EXPECT_FALSE(window.isPowered());
    EXPECT_EQ(window.powerAction()->statusTip(), "Power on");
    ASSERT_TRUE(waitFor([&] { return !window.languageThread()->isRunning(); }));
    ASSERT_TRUE(waitFor([&] { return textPictureIs(window, QPoint(2, 2), QColor(224, 224, 224)); }));
    // The folder stays in the status bar after the power has gone off.
    EXPECT_EQ(window.statusText(), "File System at " + window.fileSystemFolder());

    // On and at once off again: the stop is not lost.
    window.powerAction()->trigger();
    // Comes when the thread may hardly have begun, so the stop request has to survive the start of
    // the run.
    window.powerAction()->trigger();
    ASSERT_TRUE(waitFor([&] { return !window.languageThread()->isRunning(); }));

    // Off and at once on again: the new run starts after the old one ended.
    window.powerAction()->trigger();
    window.powerAction()->trigger();
    window.powerAction()->trigger();
    EXPECT_TRUE(window.isPowered());
    EXPECT_TRUE(window.languageThread()->isRunning());
    window.powerAction()->trigger();
}

// The exchange's preferences are read at every power-on: by default the
// servers listen on loopback only, uploads of start-up programs are allowed,
// received programs run and programs may not connect to other hosts.
TEST_F(MainWindowTest, PowerOnAppliesTheExchangePreferences)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + "/VellSim/FileSys_6.2.3");
    MainWindow window;
    window.languageThread()->setSession([] {
        for (;;)
            HookOS(1000);
    });
    // The session itself ignores these choices; they are read from the thread's two worlds as soon
    // as the trigger returns.
    window.powerAction()->trigger();
    EXPECT_FALSE(window.languageThread()->netherWorld()->allowOtherHosts());
    EXPECT_FALSE(window.languageThread()->netherWorld()->refusesAutostartUploads());
    EXPECT_TRUE(window.languageThread()->commWorld()->runsReceivedPrograms());
    EXPECT_FALSE(window.languageThread()->netherWorld()->outgoingConnections());
    window.powerAction()->trigger();
    ASSERT_TRUE(waitFor([&] { return !window.languageThread()->isRunning(); }));

    // Written straight into the store, without telling the window, so that only the next power-on
    // can pick them up.
    stored().setValue(settings_exchange_allowOtherHosts, true);
    stored().setValue(settings_exchange_refuseAutostartUploads, true);
    stored().setValue(settings_exchange_runReceivedPrograms, false);
    stored().setValue(settings_exchange_allowOutgoing, true);
    window.powerAction()->trigger();
    EXPECT_TRUE(window.languageThread()->netherWorld()->allowOtherHosts());
    EXPECT_TRUE(window.languageThread()->netherWorld()->refusesAutostartUploads());
    EXPECT_FALSE(window.languageThread()->commWorld()->runsReceivedPrograms());
    EXPECT_TRUE(window.languageThread()->netherWorld()->outgoingConnections());
    window.powerAction()->trigger();
    ASSERT_TRUE(waitFor([&] { return !window.languageThread()->isRunning(); }));
}

// What the exchange could not do (a port taken, a refused upload) is shown
// in the status bar, in place of the file-system folder.
TEST_F(MainWindowTest, ExchangeProblemsShowInTheStatusBar)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + "/VellSim/FileSys_6.2.3");
    MainWindow window;
    window.languageThread()->setSession([] {
        // Reported from the instrument's thread; the text crosses to the window through the event
        // loop, hence the wait below. The endless loop keeps the run alive meanwhile.
        TheLanguageSide->_exchangeProblem(QStringLiteral("No PC exchange on port 7300"));
        for (;;)
            HookOS(1000);
    });
    window.powerAction()->trigger();
    EXPECT_TRUE(waitFor([&] { return window.statusText() == "No PC exchange on port 7300"; }))
        << window.statusText().toStdString();
    window.powerAction()->trigger();
    ASSERT_TRUE(waitFor([&] { return !window.languageThread()->isRunning(); }));
}

// A yes/no preference is read strictly: a boolean, true or false in any
// case, 1 or 0; any other stored text (a hand-edited "no", a damaged value)
// gives the key's default, so that it never opens the exchange.
TEST_F(MainWindowTest, YesNoPreferencesOtherThanTrueOrFalseGiveTheirDefault)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + "/VellSim/FileSys_6.2.3");
    // One stored value is tried under three keys. The outgoing choice has no column of its own,
    // because its default is false too and it is checked against allowOtherHosts.
    struct Case {
        QVariant stored;
        bool allowOtherHosts;      // default false
        bool runReceivedPrograms;  // default true
    };
    // QVariant::toBool takes any text but an empty one, 0 or false as true, so a plain reading of
    // "no" would open the exchange. Read strictly, "no" gives the defaults false and true, "False"
    // gives false twice, and the number 2, being neither 1 nor 0, gives the defaults again.
    const Case cases[] = {
        {QString("no"), false, true},     {QString("off"), false, true},   {QString("yes"), false, true},
        {QString("\x01tru"), false, true}, {QString("TRUE"), true, true},  {QString("False"), false, false},
        {QString("1"), true, true},       {QString("0"), false, false},    {1, true, true},
        {0, false, false},                {2, false, true},                {true, true, true},
    };
    MainWindow window;
    window.languageThread()->setSession([] {
        for (;;)
            HookOS(1000);
    });
    // One window serves all the cases, which also shows that nothing of an earlier value is kept
    // from one power-on to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        stored().setValue(settings_exchange_allowOtherHosts, c.stored);
        stored().setValue(settings_exchange_allowOutgoing, c.stored);
        stored().setValue(settings_exchange_runReceivedPrograms, c.stored);
        window.powerAction()->trigger();
        EXPECT_EQ(window.languageThread()->netherWorld()->allowOtherHosts(), c.allowOtherHosts);
        EXPECT_EQ(window.languageThread()->netherWorld()->outgoingConnections(), c.allowOtherHosts);
        EXPECT_EQ(window.languageThread()->commWorld()->runsReceivedPrograms(), c.runReceivedPrograms);
        window.powerAction()->trigger();
        // The run has to be over before the next case, or its power-on would first have to wait
        // for it.
        ASSERT_TRUE(waitFor([&] { return !window.languageThread()->isRunning(); }));
    }
}

TEST_F(MainWindowTest, QuittingWhileRunningAsksFirst)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + "/VellSim/FileSys_6.2.3");
    MainWindow window;
    window.show();
    window.powerAction()->trigger();
    ASSERT_TRUE(window.languageThread()->isRunning());
    {
        // Set up before close(), which does not return until the question has been answered.
        MessageBoxAnswer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(cancel.seen);
        EXPECT_EQ(cancel.text, "OK to quit?");
    }
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.languageThread()->isRunning());
    // Cancel has to take effect before anything is saved: a refused close leaves no geometry
    // behind.
    EXPECT_FALSE(stored().contains(settings_sim_geometry));

    MessageBoxAnswer yes(QMessageBox::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(yes.seen);
    // No wait is needed here: close() returns only after the run has ended.
    EXPECT_FALSE(window.languageThread()->isRunning());
    QSettings settings = stored();
    EXPECT_EQ(settings.value(settings_sim_colors).toByteArray(), window.display()->getColors());
    EXPECT_TRUE(settings.contains(settings_sim_geometry));
    EXPECT_TRUE(settings.contains(settings_sim_toolbars));
    EXPECT_TRUE(settings.contains(settings_sim_font));
    EXPECT_FALSE(settings.value(settings_sim_kbd).toBool());
}

TEST_F(MainWindowTest, QuittingDuringAHostCommandEndsItAndKeepsWhatTheProgramWrote)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + "/VellSim/FileSys_6.2.3");
    MainWindow window;
    // Runs the device's own system in place of a quiet loop, because the start-up program below
    // has to be executed.
    window.languageThread()->setSession(DeviceOSSession(false));
    const QString sys = window.fileSystemFolder() + "/Sys";
    QDir().mkpath(sys);
    QDir().mkpath(window.fileSystemFolder() + "/User");
    QFile autost(sys + "/autost");
    // The program opens a file, prints 100 lines into it, shows "waiting" and then runs a host
    // command that sleeps for 30 seconds. It never closes the file itself, so the lines found at
    // the end show that the interrupted run still wrote them out.
    ASSERT_TRUE(autost.open(QIODevice::WriteOnly | QIODevice::Truncate));
    autost.write(":PTR fp 0\n:FCT main {\n"
                 "  \"w\" \"/User/stuck.txt\" OPEN_FILE DROP &fp PTRSET\n"
                 "  100 NLOOP \"a line the program wrote\\n\" fp PRINT ENDLOOP\n"
                 "  \"waiting\\n\" PRINT \"sleep 30\" SYSTEM DROP\n}\n");
    autost.close();
    window.show();
    window.powerAction()->trigger();
    TextInfo* screen = window.languageThread()->textInfo();
    // rfind with position 0 tests whether the row starts with the word. The word is printed just
    // before the host command, so the close below meets the instrument there.
    ASSERT_TRUE(waitFor([screen] { return screen->snapshot().rowText(1).rfind("waiting", 0) == 0; }));

    // Yes to the question; a window that gave up on the instrument would
    // end the whole process here.
    MessageBoxAnswer yes(QMessageBox::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(yes.seen);
    EXPECT_FALSE(window.languageThread()->isRunning());
    QFile written(window.fileSystemFolder() + "/User/stuck.txt");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // One line end for each of the 100 passes of the loop; a smaller count would mean that
    // buffered output was lost.
    EXPECT_EQ(written.readAll().count('\n'), 100);
}

TEST_F(MainWindowTest, ClosingWhileOffSavesWithoutAsking)
{
    {
        MainWindow window;
        window.display()->setColors(QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9));
        window.resize(800, 300);
        // No answer is set up, so a question asked here would block the test.
        EXPECT_TRUE(window.close());
    }
    // The first window is gone by now, so colours and size can have come only from the settings.
    MainWindow again;
    EXPECT_EQ(again.display()->foregroundColors().value(0), QColor(1, 2, 3));
    EXPECT_EQ(again.size(), QSize(800, 300));
}

TEST_F(MainWindowTest, UnreadableGeometryKeepsTheFormSize)
{
    QSettings("Nuvaro", "simVell").setValue(settings_sim_geometry, QByteArray("not a geometry"));
    MainWindow window;
    // Neither the 700 x 250 of a first start nor a size from the damaged value: the window stays
    // as its form lays it out.
    EXPECT_EQ(window.size(), QSize(587, 326));
}

TEST_F(MainWindowTest, GraphicsScreenReachesTheDisplay)
{
    MainWindow window;
    GraphInfo* graphics = window.languageThread()->graphInfo();
    graphics->setGraphicsMode(true);
    const MRect corner{0, 0, 1, 1};
    // Fills the top-left corner of the port; pixel (2, 0) lies just outside it and has to stay
    // clear.
    graphics->fillRect(graphics->activePort(), &corner);
    ASSERT_TRUE(waitFor([&] { return window.display()->graphicsPicture().pixelColor(0, 0) == QColor(0, 0, 255); }));
    EXPECT_EQ(window.display()->graphicsPicture().pixelColor(2, 0), QColor(224, 224, 224));
    // The screen shown follows the text screen's mode.
    EXPECT_TRUE(window.display()->isTextMode());
    window.languageThread()->textInfo()->setTextMode(false);
    ASSERT_TRUE(waitFor([&] { return !window.display()->isTextMode(); }));
}

TEST_F(MainWindowTest, ATextScreenThatChangesFasterThanTheWindowRunsIsShownOncePerPass)
{
    MainWindow window;
    TextInfo* text = window.languageThread()->textInfo();
    // The window's queued calls, counted as they reach it.
    struct Counter : QObject {
        int calls = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            calls += event->type() == QEvent::MetaCall;
            return false;
        }
    } counter;
    window.installEventFilter(&counter);
    // Lets the calls left over from building the window arrive, so that they are not counted.
    waitFor([] { return false; }, 100);
    counter.calls = 0;

    // A program prints while the window's thread is busy elsewhere.
    auto printFast = [text](char c) {
        std::thread printer([text, c] {
            // Goes through columns 1 to 40 again and again: 2000 characters are 50 passes over row
            // 1.
            for (int i = 0; i < 2000; ++i)
                text->putChar(MPoint{1, static_cast<int16_t>(1 + i % 40)}, static_cast<uint8_t>(c));
        });
        // Blocks this thread without processing events, so all 2000 changes are made before the
        // window can handle a single one.
        printer.join();
    };
    printFast('x');
    waitFor([] { return false; }, 200);
    // The changes made while an update is waiting share that update, so 2000 of them cost one
    // call.
    EXPECT_EQ(counter.calls, 1) << "an update for every change piled up";
    printFast('y');
    waitFor([] { return false; }, 200);
    // A count still at 1 would mean that the waiting mark was never taken back and that the
    // display had stopped following the screen.
    EXPECT_EQ(counter.calls, 2) << "the next change is shown too";
}

// A run that ignores stop requests until the test lets it go.
void runStuck(qel_thread* thread, std::atomic<bool>& release)
{
    thread->setSession([&release] {
        while (!release)
            QThread::msleep(5);
    });
}

TEST_F(MainWindowTest, PowerOnGivesUpOnARunThatDoesNotEnd)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + "/VellSim/FileSys_6.2.3");
    MainWindow window;
    std::atomic<bool> release{false};
    runStuck(window.languageThread(), release);
    window.powerAction()->trigger();
    // Switching off only asks the run to stop and comes back; the waiting is left to the next
    // power-on.
    window.powerAction()->trigger();
    {
        MessageBoxAnswer ok(QMessageBox::Ok);
        QElapsedTimer timer;
        timer.start();
        // Waits for the old run up to the limit, then reports in a message box and gives up. The
        // timer covers the whole call, and 100 ms are allowed for inexact timing.
        window.powerAction()->trigger();
        EXPECT_GE(timer.elapsed(), MainWindow::threadStopWaitMs - 100);
        EXPECT_TRUE(ok.seen);
    }
    // Giving up leaves the switch off, so the user can try again later.
    EXPECT_FALSE(window.isPowered());
    EXPECT_EQ(window.powerAction()->statusTip(), "Power on");
    // The run has to end before release and the window are destroyed, since its thread still uses
    // them.
    release = true;
    ASSERT_TRUE(window.languageThread()->wait(5000));
}

TEST_F(MainWindowTest, ClosingGivesUpOnARunThatDoesNotEndAndExits)
{
    // This style starts the test binary anew for the child, instead of going on in a bare fork of
    // a process that already has threads and a Qt application.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + "/VellSim/FileSys_6.2.3");
    // The body runs in the child. Yes answers the question and Ok the report that the run did not
    // end; close() then has to end the process itself with EXIT_FAILURE and "did not stop" on
    // stderr. Coming back from close() reaches exit(0), whose code fails the test. Parent and
    // child share one home, so the settings saved there can be checked afterwards.
    EXPECT_EXIT(
        {
            MainWindow window;
            std::atomic<bool> release{false};
            runStuck(window.languageThread(), release);
            window.powerAction()->trigger();
            MessageBoxAnswer yes(QMessageBox::Yes);
            MessageBoxAnswer ok(QMessageBox::Ok);
            window.close();
            std::exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "did not stop");
    // The settings were saved before the process ended.
    EXPECT_TRUE(stored().contains(settings_sim_geometry));
}

TEST_F(MainWindowTest, AWindowThatTakesTheFocusReleasesTheModifiersTheHostLatched)
{
    // The host's keys reach the panel through the display or through a
    // panel key that Tab gave the focus to.
    for (const char* holderName : {"lcd", "f1Key"}) {
        SCOPED_TRACE(holderName);
        MainWindow window;
        window.show();
        // Brings up the on-screen keyboard as the console's own request would; its buttons show
        // which modifiers are latched.
        emit window.findChild<Console*>()->showKbd(true);
        Keyboard* keyboard = window.onScreenKeyboard();
        auto* shift = keyboard->findChild<QToolButton*>("k_shift");
        auto* control = keyboard->findChild<QToolButton*>("k_control");
        auto* a = keyboard->findChild<LetterButton*>("k_a");
        auto* holder = window.findChild<Console*>()->findChild<QWidget*>(holderName);
        // The children are looked up by object name, so a renamed widget stops the test here
        // instead of being used as a null pointer.
        ASSERT_TRUE(shift && control && a && holder);
        std::vector<unsigned short> sent;
        QObject::connect(&window, &MainWindow::keyPressed, &window,
                         [&sent](unsigned short code) { sent.push_back(code); });

        // The user gives the panel the focus, holds the host's Control,
        // latches Shift with a click and presses Ctrl+S: the settings window
        // comes up and takes the Control release.
        window.activateWindow();
        holder->setFocus(Qt::TabFocusReason);
        // Focus is granted through events, and a key event sent earlier would not match what a
        // user can do.
        ASSERT_TRUE(waitFor([holder] { return holder->hasFocus(); }));
        // As the platform delivers it, the key's event carries the state before it.
        QKeyEvent controlDown(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
        // Only the press is sent. Its release never comes, as when another window takes the focus
        // while the key is held.
        QApplication::sendEvent(holder, &controlDown);
        ASSERT_TRUE(control->isChecked());
        shift->click();
        QAction* settings = nullptr;
        // Found by its shortcut, which keeps the search independent of menu order and text.
        for (QAction* action : window.findChildren<QAction*>())
            if (action->shortcut() == QKeySequence("ctrl+S"))
                settings = action;
        ASSERT_NE(settings, nullptr);
        settings->trigger();
        // The modifiers are to be released at the loss of focus, so the checks wait until it has
        // happened.
        ASSERT_TRUE(waitFor([holder] { return !holder->hasFocus(); }));

        EXPECT_FALSE(control->isChecked()) << "latched by the host's key, whose release went elsewhere";
        EXPECT_TRUE(shift->isChecked()) << "latched by the user's click";
        // The letter key shows a capital, so the Shift latch also still works on the labels.
        EXPECT_EQ(a->text(), "A");
        const QPointF at(2, 2);
        QMouseEvent click(QEvent::MouseButtonPress, at, a->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(a, &click);
        // 0x41 is a plain capital A: Shift was applied and Control was not. The list holds every
        // code sent since the connection, so the steps before sent none.
        EXPECT_EQ(sent, (std::vector<unsigned short>{0x41}));
        window.settingsWindow()->close();
        window.close();
    }
}

TEST_F(MainWindowTest, ScreenshotOfTheRunningWindow)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + "/VellSim/FileSys_6.2.3");
    MainWindow window;
    window.show();
    window.powerAction()->trigger();
    // The device OS starts (after its 1.5 s wait for a PC on the serial port)
    // and draws its opening screen, which reaches the LCD.
    TextInfo* screen = window.languageThread()->textInfo();
    // The row is 40 columns wide, hence the two spaces at the end. The 8 seconds leave ample room
    // for the 1.5 s wait at the start.
    ASSERT_TRUE(waitFor([&] { return screen->snapshot().rowText(1) == "Editor Filer Kivor Net Run Shell Xchng  "; },
                        8000));
    // A picture as large as the widget was drawn for the present layout, not for a size the LCD
    // had before the window was shown.
    ASSERT_TRUE(waitFor([&] {
        const LCDVell* lcd = window.display();
        const QPixmap& picture = lcd->textPicture();
        return !picture.isNull() && picture.size() == lcd->size();
    }));
    // A panel key reaches the menu: an unknown key redraws the same screen.
    window.findChild<Console*>()->form().f1Key->click();
    // An empty queue means that the instrument has taken the key.
    ASSERT_TRUE(waitFor([&] { return !TheLanguageSide->_qelHasKey(); }));
    EXPECT_EQ(screen->snapshot().rowText(1), "Editor Filer Kivor Net Run Shell Xchng  ");
    // Gives the redrawn screen 300 ms to travel to the LCD before the picture is taken.
    waitFor([] { return false; }, 300);
    const QString folder = QStringLiteral(VELL_BIN_DIR) + "/../test-artifacts";
    QDir().mkpath(folder);
    // Resolves the ".." in the path, so that the line printed below shows a plain file name.
    const QString file = QDir::cleanPath(folder + "/mainwindow-offscreen.png");
    EXPECT_TRUE(window.grab().save(file));
    std::printf("screenshot: %s\n", qPrintable(file));
    window.powerAction()->trigger();
}

}  // namespace
