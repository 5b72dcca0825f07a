/*
 * Clicks the keys of an on-screen Keyboard and checks the code each one sends and the caption it
 * shows. There are four modifier states, numbered with shift as 1 and control as 2. The fixture
 * collects codes in sent and finds keys by object name. The state is changed in two ways: setState
 * clicks the toggles as a user would, and showModState sets it from code. The last test works the
 * button classes on their own, without a keyboard.
 */
#include "lcd/Keyboard.h"
#include "lcd/LetterButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The events carry no modifiers, so the code a key sends depends on the state of the toggles
// alone.
void press(QWidget* key, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at(2, 2);
    QMouseEvent down(QEvent::MouseButtonPress, at, key->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(key, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, key->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(key, &up);
}

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // qOverload names the signature of keyPressed to connect to.
        QObject::connect(&keyboard, qOverload<unsigned short>(&Keyboard::keyPressed), &keyboard,
                         [this](unsigned short code) { sent.push_back(code); });
    }
    // findChild gives null for a name or type that does not match, and callers use the result
    // unchecked, so names must match the form exactly.
    LetterButton* key(const char* name) { return keyboard.findChild<LetterButton*>(name); }
    // Also finds the letter keys, since LetterButton is a QToolButton.
    QToolButton* toggle(const char* name) { return keyboard.findChild<QToolButton*>(name); }
    // Sets the toggles as a user's clicks do.
    void setState(bool shift, bool control)
    {
        // A click flips a latched toggle, so it is made only when the state differs from the
        // wanted one.
        if (toggle("k_shift")->isChecked() != shift)
            toggle("k_shift")->click();
        if (toggle("k_control")->isChecked() != control)
            toggle("k_control")->click();
    }
    // The codes and captions a key gives in the four modifier states.
    void expectKey(const char* name, std::vector<unsigned short> codes, std::vector<QString> captions)
    {
        for (int state = 0; state < 4; ++state) {
            // Bit 0 is shift and bit 1 is control, so the lists run plain, shift, control, both.
            setState(state & 1, state & 2);
            sent.clear();
            press(key(name));
            EXPECT_EQ(sent, std::vector<unsigned short>{codes[size_t(state)]}) << name << " state " << state;
            EXPECT_EQ(key(name)->text(), captions[size_t(state)]) << name << " state " << state;
        }
        // Puts the toggles back up, so the next steps start from the plain state.
        setState(false, false);
    }

    Keyboard keyboard;
    std::vector<unsigned short> sent;
};

TEST_F(KeyboardTest, KeysSendTheCodeAndShowTheCaptionOfTheModifierState)
{
    // Control characters are captioned with their hex value in two places, padded with a blank:
    // 0x01 gives " 1" and 0x1A gives "1a". The ampersand of k_7 appears as "&&" because a single
    // one in a button's text would mark a shortcut letter.
    expectKey("k_a", {0x61, 0x41, 0x01, 0x01}, {"a", "A", " 1", " 1"});
    expectKey("k_z", {0x7A, 0x5A, 0x1A, 0x1A}, {"z", "Z", "1a", "1a"});
    expectKey("k_Escape", {0x1B, 0x1B01, 0x1D00, 0x0000}, {"escape", "escape", "HALT", "XXXX"});
    expectKey("k_2", {0x32, 0x40, 0x40, 0x00}, {"2", "@", "@", " 0"});
    expectKey("k_enter", {0x0D, 0x0A, 0x0D02, 0x0D03}, {"enter", "newline", "enter", "enter"});
    expectKey("k_del", {0x08, 0x0801, 0x0802, 0x0803}, {"del", "delln", "delln", "delln"});
    expectKey("k_space", {0x20, 0x5C, 0x00, 0x1C}, {"space", "\\", " 0", "1c"});
    expectKey("k_7", {0x37, 0x26, 0x17, 0x06}, {"7", "&&", "17", " 6"});
}

TEST_F(KeyboardTest, TheTogglesLatchAndCodeSetStatesEmitNoClicks)
{
    setState(true, false);
    press(key("k_a"));
    press(key("k_a"), Qt::RightButton);
    press(key("k_a"), Qt::MiddleButton);
    // Three presses, two codes: the middle button sends nothing. Both codes are the shifted one,
    // so shift does not drop after a key.
    EXPECT_EQ(sent, (std::vector<unsigned short>{0x41, 0x41}));
    EXPECT_TRUE(toggle("k_shift")->isChecked());

    int clicks = 0;
    QObject::connect(toggle("k_shift"), &QToolButton::clicked, &keyboard, [&clicks] { ++clicks; });
    keyboard.showModState(true, false);
    EXPECT_EQ(key("k_a")->text(), "A");
    keyboard.showModState(false, true);
    // The toggle went on and off again from code, and neither change may look like a user's click.
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(toggle("k_shift")->isChecked());
    EXPECT_EQ(key("k_a")->text(), " 1");
    sent.clear();
    press(key("k_slash"));
    // With control on, this key has nothing to send and keeps its plain caption.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(key("k_slash")->text(), "/");
}

TEST_F(KeyboardTest, TheBlocksSendKeyNumberAndStateAndStateThreeNamesTheHotKeys)
{
    keyboard.showModState(true, true);
    press(key("homeKey"));
    press(key("endKey"));
    press(key("upArrowKey"));
    press(key("k_f1"));
    // The high byte is the key's number and the low byte is state 3.
    EXPECT_EQ(sent, (std::vector<unsigned short>{0x2403, 0x2303, 0x2603, 0x6003}));
    EXPECT_EQ(key("homeKey")->text(), "BackLt");
    EXPECT_EQ(key("endKey")->text(), "Eject");
    EXPECT_EQ(key("leftArrowKey")->text(), "text");
    // The arrow key normally shows a picture, so its style must change for the text to be seen. It
    // changes back once the state is no longer 3.
    EXPECT_EQ(key("leftArrowKey")->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(key("k_f1")->text(), "F1");
    keyboard.showModState(true, false);
    EXPECT_EQ(key("homeKey")->text(), "home");
    EXPECT_EQ(key("leftArrowKey")->toolButtonStyle(), Qt::ToolButtonIconOnly);
    sent.clear();
    press(key("k_f5"));
    press(key("k_labels"));
    EXPECT_EQ(sent, (std::vector<unsigned short>{0x6401, 0x1201}));
}

TEST_F(KeyboardTest, ALanguageChangeAppliesTheTextsAgainForTheCurrentState)
{
    struct Case {
        bool shiftAndControl;
        std::vector<std::pair<const char*, QString>> captions;
    };
    const Case cases[] = {
        {false,
         {{"k_control", "control"}, {"k_shift", "shift"}, {"k_slash", "/"}, {"k_a", "a"}, {"k_Escape", "escape"},
          {"homeKey", "home"}, {"endKey", "end"}, {"pgupKey", "pgup"}, {"upArrowKey", "+cntrst"},
          {"k_labels", "labels"}, {"k_f5", "F5"}}},
        {true,
         {{"k_control", "control"}, {"k_a", " 1"}, {"k_Escape", "XXXX"}, {"homeKey", "BackLt"}, {"endKey", "Eject"},
          {"pgdnKey", "pgdn"}, {"k_f1", "F1"}}},
    };
    for (const Case& c : cases) {
        keyboard.showModState(c.shiftAndControl, c.shiftAndControl);
        // Spoils the title and captions first, so that they can match below only if the event
        // handler really sets them again.
        keyboard.setWindowTitle("changed");
        for (const auto& [name, caption] : c.captions)
            toggle(name)->setText("changed");
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&keyboard, &change);
        EXPECT_EQ(keyboard.windowTitle(), "Keyboard");
        for (const auto& [name, caption] : c.captions)
            EXPECT_EQ(toggle(name)->text(), caption) << name << " shift and control " << c.shiftAndControl;
    }
}

TEST(LetterButtonTest, CaptionsFollowTheCodesLowByteOrTheirList)
{
    LetterButton button;
    // One code for each state. The caption is made from the low byte, so 0x1B01 reads " 1" and not
    // an escape.
    button.setCodes(0x1B01, 0x7E, 0x20, 0x26);
    const std::vector<QString> captions = {" 1", "~", "space", "&&"};
    for (unsigned char state = 0; state < 4; ++state) {
        button.relabel(state);
        EXPECT_EQ(button.text(), captions[state]);
    }
    // States past 3 use the last code instead of reading beyond the four.
    EXPECT_EQ(button.theCode(4), 0x26);
    EXPECT_EQ(button.theCode(255), 0x26);

    FlexLabel flex;
    flex.setText("kept");
    // Without a list of labels, relabel leaves the text alone.
    flex.relabel(1);
    EXPECT_EQ(flex.text(), "kept");
    flex.setLabels({"enter", "newline", "enter", "enter"});
    flex.relabel(1);
    EXPECT_EQ(flex.text(), "newline");

    FixedLabelNonAscii fixed;
    fixed.setText("F1");
    fixed.setCodes(1, 2, 3, 4);
    fixed.relabel(2);
    EXPECT_EQ(fixed.text(), "F1");
    // The text stays fixed while the code still follows the state: state 2 picks the third code.
    EXPECT_EQ(fixed.theCode(2), 3);
}

}  // namespace
