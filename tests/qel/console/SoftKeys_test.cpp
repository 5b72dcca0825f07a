/*
 * Checks soft-key bars on a 40 by 8 display, where a bar shows five labels per level on the bottom
 * rows. Keys are queued with put_key and read back through the bar's wait calls, which act on
 * level keys and turn function keys into soft-key codes; the tests then look at the returned code
 * and at row 8. The quick bar and the yes-or-no prompt also pass over keys they do not offer.
 */
#include <string>

#include "ConsoleFixture.h"
#include "console/KeyCodes.h"
#include "console/SoftKeys.h"
#include "device/KeyboardFunctions.h"

namespace {

class SoftKeysTest : public ConsoleTest {
protected:
    uint8_t cell(int col, int r) const { return screen().charAt(col, r); }
};

}  // namespace

TEST_F(SoftKeysTest, LabelsArePaddedOrCutAndOutOfRangeLabelsAreIgnored)
{
    TSoftKeys bar;
    bar.SetLabel(1, "Edit", nullptr);
    bar.SetLabel(2, "TenLetters", nullptr);
    bar.SetLabel(0, "zero", nullptr);
    bar.SetLabel(6, "six", nullptr);
    // Each label is 7 columns wide: "Edit" gets three blanks and "TenLetters" loses its last three
    // letters.
    EXPECT_EQ(bar.GetLabel(1), "Edit   ");
    EXPECT_EQ(bar.GetLabel(2), "TenLett");
    EXPECT_EQ(bar.GetLabel(6), "");
    bar.Paint();
    // Labels in columns 2-8, 10-16, ...; separators (character 4) between.
    EXPECT_EQ(row(8), " Edit   \x04TenLett\x04       \x04       \x04       ");
    EXPECT_EQ(screen().attrAt(2, 8), 1);
    EXPECT_TRUE(bar.Visible());

    std::string form;
    bar.Write(form);
    // The nested find locates the second line feed, so only the first two lines of the form are
    // compared.
    EXPECT_EQ(form.substr(0, form.find('\n', form.find('\n') + 1) + 1), "5\t1\t7\t1\n1\t\"Edit   \"\n");
}

TEST_F(SoftKeysTest, LevelsStepWithTheLabelsKeyAndWrap)
{
    TSoftKeys bar(12, 1, true, false, true);
    // Five keys to a level: 12 keys need levels 0, 1 and 2.
    EXPECT_EQ(bar.NumLevels(), 3);
    for (int n = 1; n <= 12; ++n)
        bar.SetLabel(n, ("k" + std::to_string(n)).c_str(), nullptr);
    put_key(KeyCode::NextLabels);
    put_key(KeyCode::NextLabels);
    EXPECT_EQ(bar.WaitForAnyKey(0, false), KeyCode::NextLabels);
    EXPECT_EQ(bar.WaitForAnyKey(0, false), KeyCode::NextLabels);
    EXPECT_EQ(bar.LabelLevel(), 2);
    // The mark in column 1 is the level plus one; level 2 holds only keys 11 and 12, so three
    // labels are blank.
    EXPECT_EQ(row(8), "3k11    \x04k12    \x04       \x04       \x04       ");

    bar.Indicator(false);
    put_key(KeyCode::NextLabels);
    bar.WaitForAnyKey(0, false);
    EXPECT_EQ(bar.LabelLevel(), 0);
    put_key(KeyCode::PreviousLabels);
    bar.WaitForAnyKey(0, false);
    EXPECT_EQ(bar.LabelLevel(), 2);
    EXPECT_EQ(cell(1, 8), '+');

    // A function key at level 2 is soft key 10 + k.
    put_key(MakeKeyCode(KeyNumber::F1 + 2));
    // Two levels of five keys plus the third function key: 2 * 5 + 3 = 13.
    EXPECT_EQ(bar.WaitForAnyKey(0, false), MakeKeyCode(SoftKeyNumber(13)));

    bar.LabelLevel(-3);
    EXPECT_EQ(bar.LabelLevel(), 0);
    bar.LabelLevel(99);
    EXPECT_EQ(bar.LabelLevel(), 2);
}

TEST_F(SoftKeysTest, ACodeThatCarriesItsLevelSwitchesTheBar)
{
    TSoftKeys bar(15, 1, true, false, false);
    // Soft key 12 lies on level (12 - 1) / 5 = 2. The LevelApplied flag is used up by the switch,
    // while Shift stays in the code.
    short key = MakeKeyCode(SoftKeyNumber(12), KeyModifier::LevelApplied | KeyModifier::Shift);
    bar.AdjustIfSoft(key);
    EXPECT_EQ(bar.LabelLevel(), 2);
    EXPECT_EQ(key, MakeKeyCode(SoftKeyNumber(12), KeyModifier::Shift));
    short character = 'a';
    bar.AdjustIfSoft(character);
    EXPECT_EQ(character, 'a');
}

TEST_F(SoftKeysTest, KeysPastSoftKey160HaveNoCode)
{
    TSoftKeys bar(200, 1, true, false, true);
    EXPECT_EQ(bar.NumLevels(), 40);
    bar.SetLabel(200, "last", nullptr);
    EXPECT_EQ(bar.GetLabel(200), "last   ");
    bar.LabelLevel(31);   // soft keys 156 to 160: key numbers 251 to 255
    short key = MakeKeyCode(KeyNumber::F1 + 4);
    bar.AdjustIfSoft(key);
    EXPECT_EQ(IsSoftkey(key), 160);
    bar.LabelLevel(32);   // soft keys 161 on
    // 32 * 5 + 1 = 161 would need key number 256, one past the last number, 255.
    key = MakeKeyCode(KeyNumber::F1);
    bar.AdjustIfSoft(key);
    EXPECT_EQ(key, KeyCode::NoKey);   // not soft key 1
}

TEST_F(SoftKeysTest, AFiveKeyBarHasNoLevelMark)
{
    TSoftKeys bar;
    put_key(KeyCode::NextLabels);
    bar.WaitForAnyKey(0, false);
    EXPECT_EQ(bar.LabelLevel(), 0);
    EXPECT_EQ(cell(1, 8), ' ');
}

TEST_F(SoftKeysTest, ATwoRowBarUsesTheTallSeparator)
{
    TSoftKeys bar(5, 2, true, false, false);
    // Two rows of 7 characters.
    EXPECT_EQ(bar.LabelSize(), 14);
    EXPECT_EQ(bar.LabelRect().top, 7);
    EXPECT_EQ(bar.LabelRect().bottom, 8);
    bar.Paint();
    EXPECT_EQ(cell(9, 7), 179);
    EXPECT_EQ(cell(9, 8), 179);
}

TEST_F(SoftKeysTest, AWindowReachingTheBarKeepsItHiddenUntilAsked)
{
    // Seven line feeds from row 1 put the text on row 8, where the bar goes.
    print("\n\n\n\n\n\n\nunder the bar");
    TSoftKeys bar;
    bar.SetLabel(1, "One", nullptr);
    // A window whose bottom row is 8 overlaps the bar; the one ending at row 7 further down does
    // not.
    EXPECT_TRUE(bar.AdjustForWindow(8));
    EXPECT_FALSE(bar.Visible());
    EXPECT_TRUE(bar.AutoBlank());
    EXPECT_FALSE(bar.AutoPaint());
    EXPECT_EQ(row(8).substr(0, 13), "under the bar");

    // The Labels key shows it; the next key gives the text back.
    put_key(KeyCode::NextLabels);
    put_key('x');
    bar.WaitForAnyKey(0, false);
    EXPECT_EQ(row(8).substr(0, 4), " One");
    EXPECT_EQ(bar.WaitForAnyKey(0, false), 'x');
    EXPECT_FALSE(bar.Visible());
    EXPECT_EQ(row(8).substr(0, 13), "under the bar");

    TSoftKeys beside;
    EXPECT_FALSE(beside.AdjustForWindow(7));
    EXPECT_TRUE(beside.Visible());
    EXPECT_TRUE(beside.AutoPaint());
    beside.RestoreBackground();
    EXPECT_EQ(row(8).substr(0, 13), "under the bar");
}

TEST_F(SoftKeysTest, AQuickBarWaitsForTheKeysItOffers)
{
    QuickSoft bar(5, 1, false);
    bar.AddSoftKey(2, " Yes", 'y');
    bar.AddSoftKey(5, " Go", 0);
    // q and n are passed over because they were not offered, and so is f1, which has no label; f5
    // has no hot key, so its soft-key code comes back, and Escape ends the wait.
    for (int key : {int('q'), int(MakeKeyCode(KeyNumber::F1 + 1)), int('n'), int('y'), int(MakeKeyCode(KeyNumber::F1)),
                    int(MakeKeyCode(KeyNumber::F1 + 4)), 27})
        put_key(int16_t(key));
    EXPECT_EQ(bar.WaitForDefinedKey(), 'Y');  // f2 gives its hot key
    EXPECT_EQ(bar.WaitForDefinedKey(), 'Y');  // typed, upper-cased
    EXPECT_EQ(bar.WaitForDefinedKey(), MakeKeyCode(SoftKeyNumber(5)));
    EXPECT_EQ(bar.WaitForDefinedKey(), 27);
    EXPECT_EQ(row(8).substr(8, 8), "\x04 Yes   ");
}

TEST_F(SoftKeysTest, YesOrNoTakesTheLettersAndTheirSoftKeys)
{
    // x and the third function key are passed over; n, f1 and Escape give the three answers.
    for (int key : {int('x'), int('n'), int(MakeKeyCode(KeyNumber::F1)), int(MakeKeyCode(KeyNumber::F1 + 2)), 27})
        put_key(int16_t(key));
    EXPECT_EQ(yes_no_soft(), 'N');
    EXPECT_EQ(yes_no_soft(), 'Y');
    EXPECT_EQ(yes_no_soft(), 27);  // soft key 3 is no answer
    EXPECT_EQ(row(8).substr(0, 9), "  Yes   \x04");
}
