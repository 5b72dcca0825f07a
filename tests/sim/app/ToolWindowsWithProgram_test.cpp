// The tool windows and the on-screen keyboard at work with a QEL program
// running in the main window's instrument: what the user does in a window
// reaches the program, and what the program does shows in the window.
#include "sim/app/CommWidget.h"
#include "ui_CommWidgetForm.h"
#include "sim/app/DigitalStatus.h"
#include "sim/app/A2DStatus.h"
#include "sim/app/GraphMonitor.h"
#include "sim/app/MainWindow.h"
#include "sim/app/SimCtrl.h"

#include "device/QelThread.h"
#include "device/screen/TextInfo.h"
#include "os/FrontEnd.h"
#include "lcd/Console.h"
#include "lcd/Keyboard.h"
#include "lcd/LCDVell.h"
#include "lcd/LetterButton.h"

#include "PseudoTerminal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Polls the condition with short pauses and handles events in between, since the windows under
// test live in this thread and cannot update while it blocks. The condition is tested before the
// time, so one that already holds returns at once, without handling events.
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

void keepScreenshot(QWidget& widget, const char* name)
{
    // The pictures go to a folder beside VELL_BIN_DIR; mkpath also succeeds when the folder is
    // there already.
    const QString folder = QStringLiteral(VELL_BIN_DIR) + "/../test-artifacts";
    QDir().mkpath(folder);
    EXPECT_TRUE(widget.grab().save(QDir::cleanPath(folder + "/" + name)));
}

// Compares the whole text; the first match wins, and the result is null when no action has the
// text.
QAction* action(MainWindow& window, const QString& text)
{
    for (QAction* candidate : window.findChildren<QAction*>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}

// A main window whose instrument runs the given program as /Sys/autost,
// without the power-on wait for a PC on the serial port.
class RunningProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings and the VellSim documents folder are emptied before the main window is
        // made, so that nothing left by an earlier test reaches it.
        QSettings("Nuvaro", "simVell").clear();
        QSettings("Nuvaro", "simVell").setValue("help/newsSource", QString());
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/VellSim").removeRecursively();
        window = std::make_unique<MainWindow>();
        // The session is replaced while the power is off, before run() starts the instrument with
        // it.
        window->languageThread()->setSession(DeviceOSSession(false));
    }
    void TearDown() override
    {
        // The power action toggles: triggered with the power off, it would start the instrument
        // again.
        if (window->isPowered())
            window->powerAction()->trigger();
        // The language thread has to end before the fixture destroys the window it belongs to. The
        // programs here wait in GETKEY at their end, so turning the power off is what stops them.
        ASSERT_TRUE(waitFor([this] { return !window->languageThread()->isRunning(); }));
    }

    void run(const char* program)
    {
        const QString sys = window->fileSystemFolder() + "/Sys";
        QDir().mkpath(sys);
        QFile file(sys + "/autost");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(program);
        // Closed before the power goes on, so that the whole program is on disk when the
        // instrument looks for it.
        file.close();
        window->powerAction()->trigger();
        ASSERT_TRUE(window->isPowered());
    }
    std::string row(int number) const { return window->languageThread()->textInfo()->snapshot().rowText(number); }
    // Waits until the text screen's row starts with the text.
    bool rowShows(int number, const std::string& text)
    {
        // Compares as many characters as the text has: a longer row can match, a shorter one
        // cannot. The row is read anew at each poll.
        return waitFor([&] { return row(number).compare(0, text.size(), text) == 0; });
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(RunningProgram, AKeyClickedOnTheOnScreenKeyboardReachesGetkey)
{
    // The first three GETKEY leave their codes on the stack for PRINT. The last one keeps the
    // program waiting, so its output stays on the screen for the checks.
    run(":FCT main { \"ready\\n\" PRINT GETKEY GETKEY GETKEY \"keys %d %d %d\\n\" PRINT GETKEY DROP }");
    ASSERT_TRUE(rowShows(1, "ready"));
    window->show();
    emit window->findChild<Console*>()->showKbd(true);
    Keyboard* keyboard = window->onScreenKeyboard();
    // An ASSERT in here leaves the lambda, not the test.
    auto click = [keyboard](const char* name) {
        auto* key = keyboard->findChild<LetterButton*>(name);
        ASSERT_NE(key, nullptr) << name;
        const QPointF at(2, 2);
        // A press without a release: the key has to count as soon as the button goes down.
        QMouseEvent press(QEvent::MouseButtonPress, at, key->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(key, &press);
    };
    // The codes expected from the three clicks are 97 for 'a', 90 for the shifted 'Z', and 26 for
    // 'z' with Ctrl, its place in the alphabet.
    click("k_a");
    // The host's Shift key, reported by the panel, latches the keyboard's.
    emit window->findChild<Console*>()->shiftCtrlStateChange(true, false);
    click("k_z");
    emit window->findChild<Console*>()->shiftCtrlStateChange(false, true);
    click("k_z");
    // The program pops the last key first.
    ASSERT_TRUE(rowShows(2, "keys 26 90 97")) << row(2);
    // The picture keeps the LCD as the render thread paints it.
    const LCDVell* lcd = window->display();
    // The result is not asserted, because just the picture depends on it.
    waitFor([lcd] { return !lcd->textPicture().isNull() && lcd->textPicture().size() == lcd->size(); });
    // The condition never holds, so this handles events for 300 ms and then goes on.
    waitFor([] { return false; }, 300);
    keepScreenshot(*window, "keyboard-running-offscreen.png");
}

TEST_F(RunningProgram, AValueTypedOnTheAnalogInputPageIsWhatTheProgramReads)
{
    // Row 7 is channel 7 and column 3 holds its value. It is set before the start, so the
    // program's reading already finds it.
    window->settingsWindow()->analogInputPage()->channelTable()->item(7, 3)->setText("123.5");
    // The program gives the address of f to the channel definition, waits for AIREADY before it
    // fetches, and then prints f.
    run(":FLOAT f 0\n:PTR s s\n"
        ":FCT main {\n"
        "  AIOPEN DROP &s PTRSET 10 0 1 0.02 0 s AIGDEF DROP\n"
        "  &f 0 0 0 7 s AICDEF DROP s AIPREP DROP AISTART DROP LOOP 0 AIREADY + BREAKIF 20 SLEEP ENDLOOP AISTOP 1 0 AIGET DROP\n"
        "  f \"channel 7: %.1f units\\n\" PRINT GETKEY DROP\n"
        "}\n");
    // The whole line, up to its last word.
    ASSERT_TRUE(waitFor([this] { return row(1).find(" units") != std::string::npos; })) << row(1);
    // The converter adds up to half a unit of noise to every reading.
    EXPECT_NEAR(std::stod(row(1).substr(11)), 123.5, 0.5) << row(1);
}

TEST_F(RunningProgram, AProgramsOutputsAndTheClickedInputPinShowInTheSettingsWindow)
{
    // A pin code has the port in its high byte and the pin in its low byte: 0x0002 is port 0 pin
    // 2, 0x0105 is port 1 pin 5. The loop ends when that input reads nonzero.
    run(":FCT main {\n"
        "  6000.0 5 AOSET 1 0x0002 DIOSET\n"
        "  0x0105 DIOGET \"pin 1.5 is %d\\n\" PRINT\n"
        "  LOOP 0x0105 DIOGET BREAKIF 20 SLEEP ENDLOOP\n"
        "  0x0105 DIOGET \"pin 1.5 now %d\\n\" PRINT GETKEY DROP\n"
        "}\n");
    // Waiting for this line makes sure that the program has read 0 before the click changes the
    // pin.
    ASSERT_TRUE(rowShows(1, "pin 1.5 is 0")) << row(1);
    action(*window, "Settings")->trigger();
    SimCtrl* settings = window->settingsWindow();
    // The program asks for 6000 on channel 5, and the table has to show it limited to 5000.
    ASSERT_TRUE(waitFor([&] { return settings->analogOutputTable()->item(5, 1)->text() == "5000"; }))
        << settings->analogOutputTable()->item(5, 1)->text().toStdString();
    ASSERT_TRUE(waitFor([&] { return settings->port(0)->valueLabel(2)->text() == "1"; }));

    // Stands in for a click on the label's link, whose target is the pin number.
    emit settings->port(1)->valueLabel(5)->linkActivated("5");
    ASSERT_TRUE(rowShows(2, "pin 1.5 now 1")) << row(2);
    // An input pin's value stays a link, so it can be clicked again; the output pin above is plain
    // text.
    ASSERT_TRUE(waitFor([&] {
        return settings->port(1)->valueLabel(5)->text() == "<html><p><a href=\"5\"><u>1</u></a></p></html>";
    }));
    settings->findChild<QTabWidget*>()->setCurrentIndex(2);
    keepScreenshot(*settings, "simctrl-running-offscreen.png");
}

TEST_F(RunningProgram, TheGraphicsWindowShowsWhatTheProgramDrawsOnAnyPort)
{
    action(*window, "Graphs")->trigger();
    GraphMonitor* graphs = window->graphicsWindow();
    EXPECT_TRUE(graphs->isVisible());
    run(":FCT main { 7 GSETPORT GINIT GCLEAR 0 0 GMOVE 239 63 GDRAW \"drawn\\n\" PRINT GETKEY DROP }");
    ASSERT_TRUE(rowShows(1, "drawn"));
    // Graphics rows count upward: the line runs from the bottom left to the
    // top right of port 7, which the LCD does not show.
    const QColor blue(0, 0, 255), grey(224, 224, 224);
    // The line's end, (239, 63), is pixel (239, 0) of the image, whose rows count downward. The
    // wait is needed because "drawn" on the text screen does not say that the window has its image
    // yet.
    ASSERT_TRUE(waitFor([&] {
        const QImage& image = graphs->display(7)->currentImage();
        return !image.isNull() && image.pixelColor(239, 0) == blue;
    }));
    const QImage& image = graphs->display(7)->currentImage();
    // The line's start, (0, 0), is pixel (0, 63). The other two corners keep the background
    // colour, so a line drawn upside down would fail.
    EXPECT_EQ(image.pixelColor(0, 63), blue);
    EXPECT_EQ(image.pixelColor(0, 0), grey);
    EXPECT_EQ(image.pixelColor(239, 63), grey);
    // A null image here shows that the drawing did not spill over to the neighbouring port.
    EXPECT_TRUE(graphs->display(6)->currentImage().isNull());
    graphs->resize(700, 400);
    keepScreenshot(*graphs, "graphics-running-offscreen.png");
}

// Reads the program's COMM input, as codes, once something has arrived.
const char* const commReader = ":FCT main {\n"
                               "  \"ready\\n\" PRINT\n"
                               "  LOOP COMM ISEMPTY NOT BREAKIF 20 SLEEP ENDLOOP 50 SLEEP\n"
                               "  LOOP COMM ISEMPTY BREAKIF COMM GETCH \"%d \" PRINT ENDLOOP\n"
                               "  \"out\\r\" COMM PRINT GETKEY DROP\n"
                               "}\n";

TEST_F(RunningProgram, TextSentFromTheSerialWindowIsReadFromCommAndItsOutputLogged)
{
    // After the first input the program sleeps once more, so that the rest can arrive, and then
    // reads until COMM is empty. Text that came later would not be printed.
    run(commReader);
    ASSERT_TRUE(rowShows(1, "ready"));
    action(*window, "RS-232")->trigger();
    CommWidget* serial = window->serialWindow();
    EXPECT_TRUE(serial->isVisible());
    Ui_CommWidget& form = serial->form();
    form.inputEdit->setPlainText("AB\nC");
    form.sendButton->click();
    // The codes of A, B, line feed and C: the line break in the edit is sent as 10.
    ASSERT_TRUE(rowShows(2, "65 66 10 67 ")) << row(2);
    // The program ends its output with a carriage return, which must not show in the log's text.
    ASSERT_TRUE(waitFor([&] { return form.outputEdit->toPlainText() == "out"; }))
        << form.outputEdit->toPlainText().toStdString();
    keepScreenshot(*serial, "rs232-running-offscreen.png");
}

TEST_F(RunningProgram, TheSerialWindowBridgesToAHostPortAndBack)
{
    // Stands in for a serial port of the host: the window opens the slave side by name while the
    // test reads and writes the other end.
    PseudoTerminal pty;
    ASSERT_TRUE(pty.ok());
    CommWidget* serial = window->serialWindow();
    Ui_CommWidget& form = serial->form();

    // A port that cannot be opened is reported, and the choice stays.
    form.serialPortBox->addItem("/nonexistent/serial-port");
    // addItem appends, so the new port is the last item.
    form.serialPortBox->setCurrentIndex(form.serialPortBox->count() - 1);
    form.realPortBtn->click();
    EXPECT_TRUE(form.portStatusLabel->text().startsWith("Cannot open port: ")) << form.portStatusLabel->text().toStdString();
    EXPECT_TRUE(form.realPortBtn->isChecked());

    form.serialPortBox->addItem(QString::fromStdString(pty.slaveName()));
    form.serialPortBox->setCurrentIndex(form.serialPortBox->count() - 1);
    // The button is still checked from the failed try, so this click toggles nothing, yet the
    // newly chosen port has to be open after it.
    form.realPortBtn->click();
    EXPECT_EQ(form.portStatusLabel->text(), "Active");

    run(commReader);
    ASSERT_TRUE(rowShows(1, "ready"));
    pty.write("hi");
    ASSERT_TRUE(rowShows(2, "104 105 ")) << row(2);
    // What the program sends goes out of the host port and into the log.
    std::string received;
    // Takes what is there until readByte gives a negative value, then lets the window work before
    // the next poll. The bytes add up in received, so "out" may arrive in pieces.
    ASSERT_TRUE(waitFor([&] {
        for (int byte = pty.readByte(0); byte >= 0; byte = pty.readByte(0))
            received += char(byte);
        return received.find("out") != std::string::npos;
    })) << received;
    ASSERT_TRUE(waitFor([&] { return form.outputEdit->toPlainText() == "out"; }));

    // Going back to the simulated port has to end the bridge in the running program's COMM as
    // well, not just change the label.
    form.simPortBtn->click();
    EXPECT_EQ(form.portStatusLabel->text(), "Inactive");
    EXPECT_FALSE(window->languageThread()->commWorld()->IsBridged());
}

}  // namespace
