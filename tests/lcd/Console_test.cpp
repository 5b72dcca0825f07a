/*
 * Sends synthetic mouse, key and focus events to a Console panel and checks what comes back: key
 * codes, shift and control reports, the keyboard toggle, lost modifiers, the beep icon and
 * colours. The fixture builds a fresh console for each test and records two of its signals in
 * codes and modifierReports. press sends a click to a child widget, while type sends a key event
 * to the console itself. Both go through sendEvent, which delivers before it returns, so the
 * vectors can be compared straight afterwards. Tests that depend on timers or window activation
 * wait through the panel_test helpers instead.
 */
#include "lcd/Console.h"
#include "ui_ConsoleForm.h"
#include "lcd/HostKeys.h"

#include "PanelTestSupport.h"
#include "TimedRuns.h"

#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <vector>

// Q_INIT_RESOURCE declares an external function, so it must be expanded outside a namespace. That
// keeps this helper above the anonymous one.
inline void initPanelResources() { Q_INIT_RESOURCE(buttons); }

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resources are registered before the console is built, so that pictures named by the form
        // can be found while it is set up.
        initPanelResources();
        console = std::make_unique<Console>();
        QObject::connect(console.get(), &Console::keyPressed, console.get(),
                         [this](unsigned short code) { codes.push_back(code); });
        // Packs both flags into one number so that a sequence compares as a plain list: shift
        // alone is 1, control alone is 2, both are 3 and neither is 0.
        QObject::connect(console.get(), &Console::shiftCtrlStateChange, console.get(),
                         [this](bool shift, bool ctrl) { modifierReports.push_back(shift + 2 * ctrl); });
    }

    // Sends the press and release straight to the widget, so the key needs no visible window or
    // real pointer. The release names its button but passes NoButton as the held buttons, as Qt
    // does once the last button is up.
    void press(QWidget* key, Qt::KeyboardModifiers modifiers, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPointF at(2, 2);
        QMouseEvent down(QEvent::MouseButtonPress, at, key->mapToGlobal(at), button, button, modifiers);
        QCoreApplication::sendEvent(key, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, at, key->mapToGlobal(at), button, Qt::NoButton, modifiers);
        QCoreApplication::sendEvent(key, &up);
    }

    // Goes to the console rather than a child, as if the panel had the focus. The kind argument
    // lets a test send releases; text stays empty for keys that produce no character.
    void type(int key, Qt::KeyboardModifiers modifiers, const QString& text = {},
              QEvent::Type kind = QEvent::KeyPress)
    {
        QKeyEvent event(kind, key, modifiers, text);
        QCoreApplication::sendEvent(console.get(), &event);
    }

    std::unique_ptr<Console> console;
    std::vector<unsigned> codes;
    std::vector<int> modifierReports;
};

const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers control = Qt::ControlModifier;
const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
const Qt::KeyboardModifiers none = Qt::NoModifier;

TEST_F(ConsoleTest, PanelKeysSendTheirCodesWithEveryModifier)
{
    const Ui_Console& ui = console->form();
    struct Row {
        QWidget* key;
        // The four columns follow the order of the presses in the loop below, since the recorded
        // codes are compared as one sequence.
        unsigned plain, withShift, withControl, withBoth;
    };
    // Most rows hold a key number in the high byte and the modifier state in the low byte, so
    // f3Key with shift gives 0x6200 + 1 = 0x6201. Escape and enter depart from this: their plain
    // codes are the bare characters 0x1B and 0x0D, shifted enter is 0x0A, and escape with control
    // is 0x1D00.
    const std::vector<Row> table = {
        {ui.leftArrowKey, 0x2500, 0x2501, 0x2502, 0x2503},
        {ui.upArrowKey, 0x2600, 0x2601, 0x2602, 0x2603},
        {ui.rightArrowKey, 0x2700, 0x2701, 0x2702, 0x2703},
        {ui.dnArrowKey, 0x2800, 0x2801, 0x2802, 0x2803},
        {ui.homeKey, 0x2400, 0x2401, 0x2402, 0x2403},
        {ui.endKey, 0x2300, 0x2301, 0x2302, 0x2303},
        {ui.pgupKey, 0x2100, 0x2101, 0x2102, 0x2103},
        {ui.pgdnKey, 0x2200, 0x2201, 0x2202, 0x2203},
        {ui.labelsKey, 0x1200, 0x1201, 0x1202, 0x1203},
        {ui.f1Key, 0x6000, 0x6001, 0x6002, 0x6003},
        {ui.f2Key, 0x6100, 0x6101, 0x6102, 0x6103},
        {ui.f3Key, 0x6200, 0x6201, 0x6202, 0x6203},
        {ui.f4Key, 0x6300, 0x6301, 0x6302, 0x6303},
        {ui.f5Key, 0x6400, 0x6401, 0x6402, 0x6403},
        {ui.escapeKey, 0x001B, 0x1B01, 0x1D00, 0x1B03},
        {ui.enterKey, 0x000D, 0x000A, 0x0D02, 0x0D03},
    };
    for (const Row& row : table) {
        // Without this, a row would also be compared with the codes of the rows before it.
        codes.clear();
        press(row.key, none);
        press(row.key, shift);
        press(row.key, control);
        press(row.key, both);
        EXPECT_EQ(codes, (std::vector<unsigned>{row.plain, row.withShift, row.withControl, row.withBoth}))
            << row.key->objectName().toStdString();
    }
}

TEST_F(ConsoleTest, OnlyLeftAndRightButtonsPressKeys)
{
    press(console->form().upArrowKey, none, Qt::RightButton);
    press(console->form().upArrowKey, none, Qt::MiddleButton);
    // Two presses leave one code, and it is the same one that a plain left press of this key
    // gives.
    EXPECT_EQ(codes, (std::vector<unsigned>{0x2600}));
}

TEST_F(ConsoleTest, KeyboardToggleShowsAndHidesWithoutAKeyCode)
{
    std::vector<bool> shown;
    QObject::connect(console.get(), &Console::showKbd, console.get(), [&](bool on) { shown.push_back(on); });
    console->form().kbdBtn->click();
    EXPECT_EQ(console->form().kbdBtn->arrowType(), Qt::UpArrow);
    console->form().kbdBtn->click();
    // A mouse press toggles the button just as click() does, which accounts for the third report,
    // true. None of the three may add a key code.
    press(console->form().kbdBtn, none);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(codes.empty());
}

TEST_F(ConsoleTest, SoftKeyClicksOnTheDisplayLeaveAsKeyCodes)
{
    LCDVell* lcd = console->theDisplay();
    // The size is fixed because the click position is in pixels. On 480 by 256, a text cell is 12
    // by 32, so y = 250 lies in the bottom row, and x = 96 falls to the second soft key.
    lcd->resize(480, 256);
    const QPointF at(96, 250);
    QMouseEvent down(QEvent::MouseButtonPress, at, lcd->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QCoreApplication::sendEvent(lcd, &down);
    // Matches f2Key pressed with shift: the modifier of the mouse event ends up in the low byte.
    EXPECT_EQ(codes, (std::vector<unsigned>{0x6101}));
}

TEST_F(ConsoleTest, HostKeysTranslateToKeyCodes)
{
    struct Row {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        unsigned code;
    };
    // Special keys are chosen by key and modifiers, whatever their text: escape is 27 in all four
    // states, unlike the panel's own escape key. Other keys send the low byte of their text, so
    // 0x20AC becomes 0xAC. With control and no text, the code is the key's low five bits: A is
    // 0x41 and gives 1, 5 is 0x35 and gives 0x15, or 21.
    const std::vector<Row> table = {
        {Qt::Key_Escape, none, "\x1b", 27},
        {Qt::Key_Escape, shift, "\x1b", 27},
        {Qt::Key_Escape, control, "", 27},
        {Qt::Key_Escape, both, "", 27},
        {Qt::Key_Backspace, none, "\b", 8},
        {Qt::Key_Backspace, shift, "\b", 0x0801},
        {Qt::Key_Backspace, both, "", 0x0803},
        {Qt::Key_Return, none, "\r", 13},
        {Qt::Key_Return, shift, "\r", 10},
        {Qt::Key_Return, control, "", 0x0D02},
        {Qt::Key_Enter, both, "", 0x0D03},
        {Qt::Key_F1, none, "", 0x6000},
        {Qt::Key_F5, both, "", 0x6403},
        {Qt::Key_Home, none, "", 0x2400},
        {Qt::Key_End, shift, "", 0x2301},
        {Qt::Key_Left, both, "", 0x2503},
        {Qt::Key_Up, control, "", 0x2602},
        {Qt::Key_Right, none, "", 0x2700},
        {Qt::Key_Down, both, "", 0x2803},
        {Qt::Key_PageUp, none, "", 0x2100},
        {Qt::Key_PageDown, shift, "", 0x2201},
        {Qt::Key_A, shift, "A", 65},
        {Qt::Key_Eacute, none, QString(QChar(0xE9)), 0xE9},
        {Qt::Key_unknown, none, QString(QChar(0x20AC)), 0xAC},   // the euro sign's low byte
        {Qt::Key_Delete, none, QString(QChar(0x7F)), 0x7F},
        {Qt::Key_A, control, "", 1},
        {Qt::Key_5, control, "", 21},
    };
    for (const Row& row : table) {
        codes.clear();
        type(row.key, row.modifiers, row.text);
        // Comparing the whole vector also catches a key that sends its code twice.
        EXPECT_EQ(codes, (std::vector<unsigned>{row.code}))
            << "key 0x" << std::hex << row.key << " modifiers " << row.modifiers.toInt();
    }
}

TEST_F(ConsoleTest, HostKeysPressedOnTheDisplayReachThePanel)
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    // The event goes to the display, not the console, so the code can arrive only if the panel
    // also handles keys pressed there.
    QCoreApplication::sendEvent(console->theDisplay(), &event);
    EXPECT_EQ(codes, (std::vector<unsigned>{0x2601}));
}

TEST_F(ConsoleTest, KeysWithoutACodeSendNothing)
{
    // F6 lies past the panel's five function keys. The other three are modifiers, which have no
    // code of their own.
    type(Qt::Key_F6, none);
    type(Qt::Key_Shift, shift);
    type(Qt::Key_Control, control);
    type(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_TRUE(codes.empty());
}

TEST_F(ConsoleTest, ShiftAndControlReportTheirState)
{
    // As the platform delivers them, a modifier key's own event carries the
    // state before it; the event reports the state after it.
    type(Qt::Key_Shift, none);
    // Shift is already held in the event's state and control is added, so the report is 1 + 2 = 3.
    type(Qt::Key_Control, shift);
    // The state still names both, but shift is the key being released, which leaves control alone:
    // 2.
    type(Qt::Key_Shift, both, {}, QEvent::KeyRelease);
    type(Qt::Key_Control, control, {}, QEvent::KeyRelease);
    // Neither the release of a letter nor Alt may add a report, so six events leave four entries.
    type(Qt::Key_A, shift, "A", QEvent::KeyRelease);
    type(Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(modifierReports, (std::vector<int>{1, 3, 2, 0}));
}

TEST_F(ConsoleTest, BeeperShowsTheIconForItsTime)
{
    QLabel* icon = console->form().beepLabel;
    // The console is never shown here, so isVisible() would be false throughout. isHidden()
    // reflects the label's own hide and show calls.
    EXPECT_TRUE(icon->isHidden());
    // Even a beep of no length shows the icon at first. It is hidden only after the wait below.
    console->startBeeper(0);
    EXPECT_FALSE(icon->isHidden());
    panel_test::settle(20);
    EXPECT_TRUE(icon->isHidden());

    // The first timer that runs out hides the icon: 300 ms after the first
    // beep, where a second beep that restarted it would keep it 300 ms after
    // itself. A busy machine can only make the hiding late, so that bound is
    // judged over up to three runs.
    const auto run = [&] {
        QElapsedTimer clock;
        clock.start();
        console->startBeeper(300);
        panel_test::settle(150);
        const qint64 second = clock.elapsed();
        console->startBeeper(300);
        // This wait fails the test at once if the icon never hides. The lateness below is returned
        // as a result instead, so that another run can still pass.
        EXPECT_TRUE(panel_test::waitFor([icon] { return icon->isHidden(); }));
        const qint64 hidden = clock.elapsed();
        // With the second beep at 150 ms, a hide at about 300 ms passes, while a restarted timer
        // could not hide the icon before 450 ms.
        if (hidden >= second + 300)
            return ::testing::AssertionFailure()
                   << "beeps at 0 and " << second << " ms, the icon hidden at " << hidden << " ms";
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(withinBoundsInOneOf(3, run));
}

TEST_F(ConsoleTest, VeryLongBeepsAreClampedNotWrapped)
{
    // 2^32 ms would wrap to 0 as a 32-bit interval and end at once.
    console->startBeeper(1ul << 32);
    panel_test::settle(50);
    EXPECT_FALSE(console->form().beepLabel->isHidden());
    // One more than the largest signed 32-bit value, so an unclamped conversion to int would turn
    // negative.
    console->startBeeper(1ul << 31);
    panel_test::settle(50);
    EXPECT_FALSE(console->form().beepLabel->isHidden());
}

TEST_F(ConsoleTest, KeysAreStyledByTheirClass)
{
    const Ui_Console& ui = console->form();
    const QColor red(228, 0, 0);
    const QColor lightGrey(192, 192, 192);
    // Qt applies style sheet colours to a widget's palette when it is polished, which normally
    // happens on first show. These keys are never shown, so it is forced here.
    for (QWidget* key : std::initializer_list<QWidget*>{ui.f1Key, ui.upArrowKey, ui.escapeKey, ui.homeKey})
        key->ensurePolished();
    EXPECT_EQ(ui.f1Key->palette().color(QPalette::ButtonText), lightGrey);
    EXPECT_EQ(ui.f1Key->palette().color(QPalette::Button), red);
    EXPECT_EQ(ui.upArrowKey->palette().color(QPalette::ButtonText), red);
    EXPECT_EQ(ui.escapeKey->palette().color(QPalette::ButtonText), lightGrey);
    EXPECT_EQ(ui.homeKey->palette().color(QPalette::ButtonText), lightGrey);
}

TEST_F(ConsoleTest, FocusRingFollowsTheDisplaysFocus)
{
    const Ui_Console& ui = console->form();
    EXPECT_EQ(ui.frame->palette().color(QPalette::WindowText), QColor(224, 224, 224));
    // Emits the display's signal by hand, so the test needs neither an active window nor real
    // focus.
    emit ui.lcd->drawFocusRing(true);
    EXPECT_EQ(ui.frame->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    ui.lcd->setColors(Qt::black, Qt::yellow, Qt::red);
    // New colours set while the ring is on must not replace the ring's colour. The yellow appears
    // once the ring goes off.
    EXPECT_EQ(ui.frame->palette().color(QPalette::WindowText), QColor(0, 255, 255));
    emit ui.lcd->drawFocusRing(false);
    EXPECT_EQ(ui.frame->palette().color(QPalette::WindowText), QColor(Qt::yellow));
}

TEST_F(ConsoleTest, TheHostsModifiersAreLostWhenTheKeysNoLongerComeToThePanel)
{
    // The panel in a window beside a widget of the window's own.
    QWidget window;
    // The window owns both children and deletes them when it goes out of scope.
    auto* panel = new Console(&window);
    auto* beside = new QWidget(&window);
    beside->setFocusPolicy(Qt::StrongFocus);
    int lost = 0;
    QObject::connect(panel, &Console::hostModifiersLost, panel, [&lost] { ++lost; });
    QWidget* f1 = panel->form().f1Key;
    QWidget* lcd = panel->theDisplay();
    window.show();
    window.activateWindow();
    // Focus changes take effect only in the active window, so nothing below would mean anything
    // before this holds.
    ASSERT_TRUE(panel_test::waitFor([&window] { return window.isActiveWindow(); }));
    f1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(f1->hasFocus());

    // Between a panel key and the display the keys still come to the panel.
    lcd->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(lcd->hasFocus());
    f1->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(f1->hasFocus());
    EXPECT_EQ(lost, 0);
    // A menu takes the keys while the focus stays put.
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    // Sent by hand, so f1 keeps the actual focus. That lets the next step take the focus away from
    // it for real.
    QCoreApplication::sendEvent(f1, &toMenu);
    EXPECT_EQ(lost, 1);
    // A widget outside the panel takes the focus from a panel key.
    beside->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(lost, 2);
    // Another window becomes the active one while a panel key has the focus.
    f1->setFocus(Qt::TabFocusReason);
    // Read after f1 has the focus again, so that what follows is put down to the window switch
    // alone. Any increase is enough; the exact count is left open.
    const int before = lost;
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(panel_test::waitFor([&window] { return !window.isActiveWindow(); }));
    EXPECT_GT(lost, before);
}

TEST_F(ConsoleTest, ArrowKeysShowTheirPictures)
{
    // Checks that pictures are present, not what they show.
    EXPECT_FALSE(console->form().upArrowKey->icon().isNull());
    EXPECT_FALSE(console->form().beepLabel->pixmap().isNull());
}

}  // namespace
