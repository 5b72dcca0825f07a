#include <string>
#include <tuple>

#include "ConsoleFixture.h"
#include "console/ValuePrompts.h"
#include "device/KeyboardFunctions.h"
#include "editor/StdLineEditor.h"

namespace {

// A rectangle as top, left, bottom, right.
std::tuple<int, int, int, int> Corners(const MRect& r)
{
    return {r.top, r.left, r.bottom, r.right};
}

// The prompts edit in the system's line editor, installed as at start-up.
class ValuePromptsTest : public ConsoleTest {
protected:
    void SetUp() override { InstallLineEditor(nullptr); }
    void TearDown() override { RemoveLineEditor(); }
    static void type(const std::string& text)
    {
        for (char c : text)
            put_key(int16_t(static_cast<unsigned char>(c)));
    }
    // Shift+Delete: the line editor clears its line.
    static void clearLine() { put_key(0x0801); }
    bool screenBlank() const
    {
        for (int r = 1; r <= 8; ++r)
            if (row(r) != std::string(40, ' '))
                return false;
        return true;
    }
};

}  // namespace

TEST_F(ValuePromptsTest, NumberPromptsReadBackWhatWasTypedOrKeepTheValue)
{
    int count = 7;
    IntDialog integer;
    clearLine();
    type("abc\r");
    EXPECT_EQ(1, integer.Execute("Count", count));
    EXPECT_EQ(0, count);  // no number in the text
    type("12\x1b");
    EXPECT_EQ(0, integer.Execute("Count", count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(Corners(MRect{2, 5, 4, 30}), Corners(integer.Bounds()));

    double value = 1.5;
    DoubleDialog real;
    clearLine();
    type("2.5e3\r");
    EXPECT_EQ(1, real.Execute("Range", "%g", value));
    EXPECT_DOUBLE_EQ(2500, value);
    type("9\x1b");
    EXPECT_EQ(0, real.Execute("Range", "%g", value));
    EXPECT_DOUBLE_EQ(2500, value);
    EXPECT_TRUE(screenBlank());
}

TEST_F(ValuePromptsTest, TheNumberPromptShowsTheValueInItsFormat)
{
    double value = 0.5;
    DoubleDialog real;
    // "%n" is refused: the value shows as with "%g" and is read back as it was.
    for (const char* format : {"%.3f", "%n"}) {
        type("\r");
        EXPECT_EQ(1, real.Execute("V", format, value));
        EXPECT_DOUBLE_EQ(0.5, value);
    }
}

TEST_F(ValuePromptsTest, TheValuePromptIsSizedAndCentredForItsValue)
{
    int16_t number = 3;
    struct Case {
        int rows;
        int width;
        std::string title;
        bool numeric;
        MRect bounds;  // top, left, bottom, right
    };
    const Case cases[] = {
        {3, 0, "Value", true, {2, 10, 4, 30}},
        {1, 0, "", true, {2, 10, 4, 30}},      // 2 rows or fewer become 3
        {20, 0, "", true, {0, 10, 7, 30}},     // more than the display's 8 become 8
        {3, 5, "", false, {2, 15, 4, 25}},     // 9 columns or fewer become 10
        {3, 0, std::string(50, 't'), false, {2, 1, 4, 39}},  // 54 is cut to 38
    };
    for (const Case& c : cases) {
        PtrDialog dialog;
        dialog.rows = c.rows;
        dialog.width = c.width;
        dialog.title = c.title;
        // Escape: the value stays; only the placement is looked at.
        dialog.value = c.numeric ? QelPtr(qtInt, &number) : QelPtr(qtCharArray, nullptr);
        put_key(27);
        EXPECT_EQ(0, dialog.Execute());
        EXPECT_EQ(Corners(c.bounds), Corners(dialog.Bounds())) << c.rows << " " << c.width;
        // A long top-left label runs on through the console's wrapping,
        // past the saved window; every other prompt leaves no trace.
        if (c.title.size() < 40) {
            EXPECT_TRUE(screenBlank()) << c.rows << " " << c.width;
        }
    }
    EXPECT_EQ(3, number);
}

TEST_F(ValuePromptsTest, TheValuePromptStoresOnlyANonEmptyAcceptedText)
{
    int16_t number = 3;
    PtrDialog dialog;
    dialog.value = QelPtr(qtInt, &number);
    clearLine();
    type("42\r");
    EXPECT_EQ(1, dialog.Execute());
    EXPECT_EQ(42, number);
    clearLine();
    type("\r");  // an emptied line stores nothing
    EXPECT_EQ(0, dialog.Execute());
    EXPECT_EQ(42, number);
    dialog.format = "%5d";
    type("\r");  // shown as "   42", read back as 42
    EXPECT_EQ(1, dialog.Execute());
    EXPECT_EQ(42, number);
}
