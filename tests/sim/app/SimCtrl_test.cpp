/*
 * Drives the simulator's settings window and its pages as a user would, by setting cell text,
 * clicking buttons and emitting signals, then reads the result back from the widgets or from the
 * simulated converter. Fixture tests build one page or window on its own, while the last two build
 * the whole main window to check the connections between the parts. Stored settings are shared
 * state, so each test clears them before it makes a window. Where an update may travel through the
 * event queue, processEvents runs before the result is read.
 */
#include "sim/app/A2DStatus.h"
#include "sim/app/DigitalStatus.h"
#include "sim/app/MainWindow.h"
#include "sim/app/SimCtrl.h"

#include "device/instruments/A2dStruct.h"
#include "os/FrontEnd.h"
#include "lcd/Console.h"
#include "lcd/Keyboard.h"
#include "lcd/LetterButton.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Keeps a picture of a window beside the other test artifacts.
void keepScreenshot(QWidget& widget, const char* name)
{
    const QString folder = QStringLiteral(VELL_BIN_DIR) + "/../test-artifacts";
    // Succeeds as well when the folder already exists; a folder that could not be made shows up as
    // a failed save on the next line.
    QDir().mkpath(folder);
    // The suffix of the name picks the image format. A failed save marks the test as failed but
    // lets it run on.
    EXPECT_TRUE(widget.grab().save(QDir::cleanPath(folder + "/" + name)));
}

// The window reaches the A/D converter through the thread object, which is
// made (and never powered on) for each test.
class SimCtrlTest : public ::testing::Test {
protected:
    // Runs after the members below are built. QSettings objects for the same organization and
    // application share their data within a process, so clearing through a temporary also empties
    // the settings member.
    void SetUp() override { QSettings("Nuvaro", "simVell").clear(); }

    AnalogWorld* world() const { return thread->analogWorld(); }
    static QString cell(QTableWidget* table, int row, int col)
    {
        QTableWidgetItem* item = table->item(row, col);
        return item ? item->text() : QStringLiteral("<none>");
    }

    // Pages and windows are locals of the test bodies, so they are destroyed before this object,
    // which owns the way to the converter.
    std::unique_ptr<qel_thread> thread = std::make_unique<qel_thread>();
    QSettings settings{QStringLiteral("Nuvaro"), QStringLiteral("simVell")};
};

TEST_F(SimCtrlTest, TheAnalogInputPageStartsWithTheTypicalValuesAndSetsTheConverter)
{
    A2DStatus page;
    QTableWidget* channels = page.channelTable();
    // Row is the channel and column 3 its value for channels 0 to 11. Channels 12 to 23 repeat the
    // layout five columns to the right, so channel 13 is row 13 - 12 = 1, column 5 + 3 = 8.
    EXPECT_EQ(cell(channels, 1, 3), "5000.0");
    EXPECT_EQ(cell(channels, 2, 3), "12456.0");
    EXPECT_EQ(cell(channels, 1, 8), "  50.0");  // channel 13
    EXPECT_EQ(world()->Get(2), 12456.0);
    EXPECT_EQ(world()->Get(13), 50.0);
    EXPECT_EQ(world()->Get(18), 4950.0);
    EXPECT_EQ(cell(channels, 0, 5), "12:Block Temp");
    EXPECT_EQ(cell(channels, 11, 0), "11:H2O Smp AGC");
    EXPECT_EQ(page.statusLabel()->text(), "confused...");
    EXPECT_EQ(channels->horizontalHeaderItem(3)->text(), "Value");
    EXPECT_EQ(page.groupTable()->horizontalHeaderItem(6)->text(), "Time");

    // The quick-set menu is filled as it opens.
    emit page.quickSetMenu()->aboutToShow();
    const QList<QAction*> actions = page.quickSetMenu()->actions();
    // Fatal on purpose, since the lines below index both actions.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Zero all");
    EXPECT_EQ(actions[1]->text(), "Typical values");
    actions[0]->trigger();
    // Two blocks of 12 rows make 24 channels, and the quick-set must reach every one of them, not
    // just those with a typical value checked above.
    for (int chan = 0; chan < 24; ++chan)
        EXPECT_EQ(world()->Get(uint(chan)), 0.0) << chan;
    EXPECT_EQ(cell(channels, 2, 3), "   0.0");
    actions[1]->trigger();
    EXPECT_EQ(world()->Get(1), 5000.0);
}

TEST_F(SimCtrlTest, ATypedValueReachesTheConverterAndOtherCellsSetNoChannel)
{
    A2DStatus page;
    QTableWidget* channels = page.channelTable();
    // Text that is no number leaves the converter at 0 for the channel, while the cell keeps what
    // was typed.
    channels->item(5, 3)->setText("abc");
    EXPECT_EQ(world()->Get(5), 0.0);
    EXPECT_EQ(cell(channels, 5, 3), "abc");
    // Exponent notation is accepted: 1e3 arrives as 1000.
    channels->item(7, 3)->setText("1e3");
    EXPECT_EQ(world()->Get(7), 1000.0);

    // A cell without a channel (a name, a group, a ground) leaves channel 0.
    world()->Set(0, 42.0);
    channels->item(0, 0)->setText("renamed");
    channels->item(3, 1)->setText("1");
    // If either edit were taken for channel 0, the 42 would have been replaced, by 1 in the case
    // of the group cell.
    EXPECT_EQ(world()->Get(0), 42.0);
}

TEST_F(SimCtrlTest, AProgramsSetUpFillsTheGroupAndChannelCells)
{
    A2DStatus page;
    world()->Set(0, 42.0);
    auto* setup = new a2d_struct;
    // Group 1 gets 0.5 and 10, which appear in columns 2 and 1 of its row in the group table; the
    // row number is the group number.
    ASSERT_TRUE(world()->DefineGroup(setup, 1, 0.5, 1, 0, 10));
    // Channel 3 joins group 1, and the final 2 appears beside the group in column 2. Channel 5 is
    // left out below, so its group cell must stay empty.
    ASSERT_TRUE(world()->DefineChannel(setup, 3, 1, 2));
    ASSERT_TRUE(world()->DefineChannel(setup, 4, 1, 2));
    world()->Setup(setup);
    // Lets queued updates reach the page before its cells are read.
    QCoreApplication::processEvents();

    QTableWidget* channels = page.channelTable();
    EXPECT_EQ(cell(channels, 3, 1), "1");
    EXPECT_EQ(cell(channels, 3, 2), "2");
    EXPECT_EQ(cell(channels, 4, 1), "1");
    EXPECT_EQ(cell(channels, 4, 2), "2");
    EXPECT_EQ(cell(channels, 5, 1), "");
    EXPECT_EQ(cell(page.groupTable(), 1, 1), "10");
    EXPECT_EQ(cell(page.groupTable(), 1, 2), "0.5");
    // Filling cells from a set-up must not be mistaken for typing: channel 0 keeps its marker
    // value and channel 3 its input.
    EXPECT_EQ(world()->Get(0), 42.0);
    EXPECT_EQ(world()->Get(3), 1000.0);
    EXPECT_EQ(page.statusLabel()->text(), "Defined");

    // Emitted by hand in place of a real measurement. The group picks row 1 and the other four
    // arguments fill columns 3 to 6 in order; row 0 must stay empty.
    emit world()->groupNewReading(1, 3, 0, 7, 12.25);
    EXPECT_EQ(cell(page.groupTable(), 1, 3), "3");
    EXPECT_EQ(cell(page.groupTable(), 1, 4), "0");
    EXPECT_EQ(cell(page.groupTable(), 1, 5), "7");
    EXPECT_EQ(cell(page.groupTable(), 1, 6), "12.25");
    EXPECT_EQ(cell(page.groupTable(), 0, 3), "");
    emit world()->stateChanged(2);
    EXPECT_EQ(page.statusLabel()->text(), "Running");
    // State 5 has no text of its own here, so the label keeps the previous one.
    emit world()->stateChanged(5);
    EXPECT_EQ(page.statusLabel()->text(), "Running");
    world()->Close(setup);
}

TEST_F(SimCtrlTest, TheBatteryButtonsEmitTheirStateOnEveryClick)
{
    SimCtrl window(&settings);
    std::vector<int> states;
    QObject::connect(&window, &SimCtrl::batteryState, &window, [&states](int state) { states.push_back(state); });
    auto* page = window.analogInputPage();
    page->findChild<QRadioButton*>("battCritBtn")->click();
    page->findChild<QRadioButton*>("battOKBtn")->click();
    // The second click on a button that is already checked must still emit, which a signal tied to
    // a change of the checked state would not do.
    page->findChild<QRadioButton*>("battOKBtn")->click();
    ASSERT_EQ(states.size(), 3);
    EXPECT_EQ(states, (std::vector<int>{2, 0, 0}));
}

TEST_F(SimCtrlTest, TheAnalogOutputTablePlacesEachChannelAndIgnoresOthers)
{
    SimCtrl window(&settings);
    EXPECT_EQ(window.windowTitle(), "Simulation Settings");
    EXPECT_EQ(window.size(), QSize(635, 371));
    QTableWidget* table = window.analogOutputTable();
    ASSERT_EQ(table->rowCount(), 10);
    ASSERT_EQ(table->columnCount(), 5);
    EXPECT_EQ(cell(table, 0, 0), "0:Flow Control");
    EXPECT_EQ(cell(table, 4, 0), "4:Cooler Set Pt ");
    EXPECT_EQ(cell(table, 9, 3), "19:(RMX Far Red)");
    // Channel n goes to row n % 10, with its value in column 1 below channel 10 and in column 4
    // from there on. So 10 lands at (0, 4) and 9 at (9, 1), the two sides of the split; -1 and 20
    // are the first numbers outside the range.
    window.updateAnalogOut(10, "10.5");
    window.updateAnalogOut(9, "9.5");
    window.updateAnalogOut(-1, "bad");
    window.updateAnalogOut(20, "bad");
    EXPECT_EQ(cell(table, 0, 4), "10.5");
    EXPECT_EQ(cell(table, 9, 1), "9.5");
    // Sweeps the value columns and the empty middle column, so that a value written to a wrong
    // cell is caught as well.
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(cell(table, row, 2), "");
        for (int col : {1, 4}) {
            if (!(row == 0 && col == 4) && !(row == 9 && col == 1)) {
                EXPECT_EQ(cell(table, row, col), "") << row << "," << col;
            }
        }
    }
}

TEST_F(SimCtrlTest, AnInputPinClickAsksForAToggleAndWaitsForTheReport)
{
    SimCtrl window(&settings);
    std::vector<std::pair<int, int>> toggles;
    QObject::connect(&window, &SimCtrl::digitalInputToggled, &window,
                     [&toggles](int port, int pin) { toggles.emplace_back(port, pin); });
    DigitalStatus* input = window.port(1);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->title(), "Port 1 (input)");
    EXPECT_EQ(input->nameLabel(5)->text(), "5:Log Btn");
    // The digit is a link whose target is the pin number, which is how a click tells which pin was
    // meant.
    const QString before = input->valueLabel(5)->text();
    EXPECT_EQ(before, "<html><p><a href=\"5\"><u>0</u></a></p></html>");
    emit input->valueLabel(5)->linkActivated("5");
    EXPECT_EQ(toggles, (std::vector<std::pair<int, int>>{{1, 5}}));
    // The click only sends the request. The label keeps its old digit until updateDigital reports
    // the pin's new state.
    EXPECT_EQ(input->valueLabel(5)->text(), before);

    window.updateDigital(1, 5, true);
    EXPECT_EQ(input->valueLabel(5)->text(), "<html><p><a href=\"5\"><u>1</u></a></p></html>");
    // Output ports show plain digits; pins and ports beyond the panels are ignored.
    window.updateDigital(0, 2, true);
    EXPECT_EQ(window.port(0)->valueLabel(2)->text(), "1");
    EXPECT_EQ(window.port(0)->nameLabel(0)->text(), "0:CO2 Mixer");
    window.updateDigital(5, 0, true);
    window.updateDigital(2, 4, true);
    window.updateDigital(3, 4, true);
    // Pin 4 must not spill over into its neighbour, pin 3.
    EXPECT_EQ(window.port(3)->valueLabel(3)->text(), "0");
    EXPECT_EQ(window.port(2)->valueLabel(4), nullptr);
}

TEST_F(SimCtrlTest, SetLabelsNamesOnlyThePinsItHasNamesFor)
{
    DigitalStatus panel(4, 2, "Port 4 (output)", 8);
    // The flag puts the pin number before the name. With three names for four pins, pin 3 shows
    // its number and no name.
    panel.setLabels({"a", "b", "c"}, true);
    EXPECT_EQ(panel.nameLabel(2)->text(), "2:c");
    EXPECT_EQ(panel.nameLabel(3)->text(), "3:");
    panel.setLabels({"x"}, false);
    EXPECT_EQ(panel.nameLabel(0)->text(), "x");
}

TEST_F(SimCtrlTest, TheGeometryIsStoredOnlyWhileTheWindowIsShown)
{
    {
        SimCtrl window(&settings);
        // The window has not been shown yet, so this call must write nothing.
        window.saveLocation();
        EXPECT_FALSE(settings.contains("simctrl/geometry"));
        window.show();
        // Differs from the default 635 x 371, so the size checked at the end can only come from
        // the stored geometry.
        window.resize(700, 400);
        window.close();
        EXPECT_TRUE(settings.contains("simctrl/geometry"));
    }
    SimCtrl again(&settings);
    EXPECT_EQ(again.size(), QSize(700, 400));
}

}  // namespace

// The main window wires the settings window to the simulators.
TEST(SimCtrlInMainWindow, TheWindowShowsTheSimulatorsAndDrivesTheInputs)
{
    QSettings("Nuvaro", "simVell").clear();
    // Has to follow the clear, which would remove it, and come before the main window is made.
    QSettings("Nuvaro", "simVell").setValue("help/newsSource", QString());
    MainWindow window;
    SimCtrl* settingsWindow = window.settingsWindow();
    ASSERT_NE(settingsWindow, nullptr);
    EXPECT_FALSE(settingsWindow->isVisible());
    QAction* show = nullptr;
    // Finds the action by its visible text, so renaming the menu entry breaks the test at the
    // assertion below.
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == "Settings")
            show = action;
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isEnabled());
    show->trigger();
    EXPECT_TRUE(settingsWindow->isVisible());

    QTableWidget* outputs = settingsWindow->analogOutputTable();
    EXPECT_EQ(outputs->item(5, 1)->text(), "0");
    // The request for 6000 shows as 5000, so an upper limit is applied on the way from the
    // simulator to the table.
    window.languageThread()->dacWorld()->Set(5, 6000.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(outputs->item(5, 1)->text(), "5000");

    DigitalStatus* port1 = settingsWindow->port(1);
    // Pin 4 already reads 1, which shows that the panel takes over the simulator's starting state.
    EXPECT_EQ(port1->valueLabel(4)->text(), "<html><p><a href=\"4\"><u>1</u></a></p></html>");
    EXPECT_EQ(port1->valueLabel(5)->text(), "<html><p><a href=\"5\"><u>0</u></a></p></html>");
    // Follows the full circle: the link asks for a toggle, the digital simulator changes the pin,
    // and its report updates the label.
    emit port1->valueLabel(5)->linkActivated("5");
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.languageThread()->digitalWorld()->GetPin(1, 5));
    EXPECT_EQ(port1->valueLabel(5)->text(), "<html><p><a href=\"5\"><u>1</u></a></p></html>");

    // The page's typed values are the converter's inputs.
    settingsWindow->analogInputPage()->channelTable()->item(7, 3)->setText("123.5");
    EXPECT_EQ(window.languageThread()->analogWorld()->Get(7), 123.5);
    keepScreenshot(*settingsWindow, "simctrl-offscreen.png");
    settingsWindow->close();
}

// The on-screen keyboard under the panel: hidden at first, shown by the
// panel's toggle (which grows the window by its height), its keys leaving
// through the window's key signal, its toggles following the host's
// modifier keys.
TEST(KeyboardInMainWindow, ThePanelToggleShowsItAndItsKeysLeaveThroughTheWindow)
{
    QSettings("Nuvaro", "simVell").clear();
    QSettings("Nuvaro", "simVell").setValue("help/newsSource", QString());
    MainWindow window;
    // A child of a hidden window never counts as visible, so the keyboard's own state can be
    // checked only once the window is shown.
    window.show();
    Keyboard* keyboard = window.onScreenKeyboard();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_FALSE(keyboard->isVisible());
    // isVisibleTo asks whether the block would appear if the keyboard were shown; isVisible would
    // be false here in any case.
    EXPECT_FALSE(keyboard->findChild<QWidget*>("navblock")->isVisibleTo(keyboard));
    EXPECT_FALSE(keyboard->findChild<QWidget*>("fctblock")->isVisibleTo(keyboard));

    std::vector<unsigned short> sent;
    QObject::connect(&window, &MainWindow::keyPressed, &window,
                     [&sent](unsigned short code) { sent.push_back(code); });
    auto* console = window.findChild<Console*>();
    ASSERT_NE(console, nullptr);
    const int before = window.geometry().height();
    emit console->showKbd(true);
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_EQ(window.geometry().height(), before + keyboard->sizeHint().height());

    // With shift reported as down, the "a" key must send 0x41, the code of capital A, instead of
    // 0x61.
    emit console->shiftCtrlStateChange(true, false);
    auto* a = keyboard->findChild<LetterButton*>("k_a");
    const QPointF at(2, 2);
    QMouseEvent down(QEvent::MouseButtonPress, at, a->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    // sendEvent delivers at once, so the event can live on the stack. No release is sent: the
    // press alone must give exactly one code.
    QApplication::sendEvent(a, &down);
    EXPECT_EQ(sent, (std::vector<unsigned short>{0x41}));
    keepScreenshot(window, "keyboard-offscreen.png");

    emit console->showKbd(false);
    EXPECT_FALSE(keyboard->isVisible());
    window.close();
}
