/*
 * Drives formatted output into paths, and the free functions that take a path pointer, and
 * compares the returned counts with the bytes that arrive. A BufferPath stands for a plain store,
 * a RecordingPath for a destination that may refuse bytes, and a QueuePath for a path without
 * direct access. Each test builds its own paths, so no state passes between them. The last group
 * covers output_checked, which compares a format with its arguments before anything is written and
 * answers -1 when they do not fit.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"
#include "io/BufferPath.h"
#include "io/PathAccess.h"
#include "io/QueuePath.h"

namespace {

TEST(FormattedOutput, PlainTextFormatHasNoLengthLimit) {
    const std::string big(5000, 'q');
    BufferPath path(0u);
    EXPECT_EQ(output(&path, "%s", big.c_str()), 5000);
    EXPECT_EQ(path.GetFill(), 5000u);

    BufferPath upper(0u);
    const char* upperCase = "%S";   // not a wide-text format here
    EXPECT_EQ(output(&upper, upperCase, big.c_str()), 5000);

    BufferPath cut(0u);
    // One character beyond the bare "%s" brings the limit back: of the 5001 formatted bytes 999
    // are kept, and the line end is lost with the tail.
    EXPECT_EQ(output(&cut, "%s\n", big.c_str()), 999);
    EXPECT_EQ(cut.MakeString(), std::string(999, 'q'));
}

TEST(FormattedOutput, NullTextAndNullPathWriteNothing) {
    BufferPath path(0u);
    // A null text is legal here: the "%s" shortcut never hands it to printf.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-overflow"
    EXPECT_EQ(output(&path, "%s", static_cast<const char*>(nullptr)), 0);
#pragma GCC diagnostic pop
    EXPECT_EQ(output(static_cast<IOPath*>(nullptr), "%d", 5), 0);
    EXPECT_EQ(output_string(nullptr, "abc"), 0);
    EXPECT_EQ(path.GetFill(), 0u);
}

TEST(FormattedOutput, AppendsToAString) {
    std::string text = "ab";
    EXPECT_EQ(output(text, "%d", 42), 2);
    EXPECT_EQ(text, "ab42");
    EXPECT_EQ(output(text, "%s", std::string(3000, 'z').c_str()), 3000);
}

TEST(FormattedOutput, MemberWriterStopsAtTheFirstRefusal) {
    // The formatted text "12-abc" has six bytes. The path takes four and refuses 'b', and the
    // result counts the bytes taken, not the bytes formatted.
    RecordingPath path(4);
    EXPECT_EQ(path.output("%d-%s", 12, "abc"), 4);
    EXPECT_EQ(path.written, "12-a");
}

// A path whose writes print into another path, as a display write that
// serves a program's functions may.
class NestingPath : public RecordingPath {
public:
    // The inner call runs while the outer text is still being delivered, so a formatting buffer
    // shared by both calls would be overwritten here. The leading :: is needed because the member
    // output hides the free function.
    short _add_char(char b) override {
        if (b == '!')
            ::output(&inner, "%s-%d", "nested", 7);
        return RecordingPath::_add_char(b);
    }
    BufferPath inner{0u};
};

TEST(FormattedOutput, NestedWriteDoesNotDisturbTheOuterText) {
    NestingPath path;
    EXPECT_EQ(output(&path, "[%d!%s]", 1, "outer"), 9);
    EXPECT_EQ(path.written, "[1!outer]");
    EXPECT_EQ(path.inner.MakeString(), "nested-7");
}

TEST(PathAccess, NullPathDefaults) {
    IOPath* none = nullptr;
    EXPECT_EQ(PathGetChar(none), -1);
    EXPECT_EQ(PathAddChar('a', none), -1);
    EXPECT_EQ(PathUngetChar('a', none), -1);
    EXPECT_EQ(PathGetFill(none), 0u);
    EXPECT_EQ(PathGetType(none), ptKeyboard);
    EXPECT_EQ(PathReadThru(none, "x"), -1);
    EXPECT_EQ(PathFirstNonSpace(none), -1);
    EXPECT_FALSE(PathCheck(none));
    EXPECT_FALSE(PathIsValid(none));
    EXPECT_FALSE(IsTextPath(none));
    EXPECT_FALSE(PathGrow(none, 4));
    EXPECT_EQ(GetString(none), "");
    EXPECT_STREQ(NtsFromPath(none), "");
    long value = 5;
    // The result 0 is also what a successful scan gives, so with a null path only the unchanged
    // value shows that nothing was read.
    EXPECT_EQ(PathScanLong(none, 0, 10, skipAny, &value), 0);
    EXPECT_EQ(value, 5);
    std::string def = "keep";
    PathGetConvertIn(none, def);
    EXPECT_EQ(def, "keep");
    PathPos pos = GetPP(none);
    EXPECT_EQ(pos.empty + pos.fill, 0u);
    PathClose(none);
}

TEST(PathAccess, DirectAccessOnlyForTextPaths) {
    QueuePath queue;
    EXPECT_FALSE(PathGrow(&queue, 4));
    PathMemSet(&queue, 0, 'x', 3);
    EXPECT_EQ(queue.GetSize(), 0u);
    EXPECT_STREQ(NtsFromPath(&queue), "");

    BufferPath buffer(std::string("abc"));
    PathMemSet(&buffer, 1, 'x', 1);
    // Offset 3 is the end of the store, so this extends it to five bytes; the copy of length 0
    // after it changes nothing.
    PathCopyBytes(&buffer, 3, "de", 2);
    PathCopyBytes(&buffer, 0, "zz", 0);
    EXPECT_EQ(GetString(&buffer, 0, 10), "axcde");
    buffer.GetChar();
    // Direct writes do not move the fill position: it is still 3, so after one read only offsets 1
    // and 2 belong to the text, although "de" is stored behind them.
    EXPECT_STREQ(NtsFromPath(&buffer), "xc");
}

TEST(PathAccess, CheckAcceptsOnlyOpenPaths) {
    BufferPath path(std::string("abc"));
    EXPECT_TRUE(PathCheck(&path));
    path.Close();
    EXPECT_FALSE(PathCheck(&path));

    // PathClose deletes its path, so it must get one from the heap; the local path above is closed
    // through its own Close.
    auto* owned = new BufferPath(0u);
    PathClose(owned);   // deletes it
}

TEST(PathAccess, PositionsAndErrorsThroughTheLayer) {
    BufferPath path(std::string("abcdef"));
    SetPP(&path, PathPos{2, 4});
    EXPECT_EQ(GetString(&path), "cd");
    PathPos pos = GetPP(&path);
    EXPECT_EQ(pos.empty, 2u);
    EXPECT_EQ(pos.fill, 4u);
    PathSetEmpty(&path, 100, srStart, true);
    EXPECT_EQ(PathGetError(&path), peBadPosition);
    PathResetError(&path);
    EXPECT_EQ(PathGetError(&path), peNone);
    PathSetConvertOut(&path, "e");
    std::string def;
    PathGetConvertOut(&path, def);
    EXPECT_EQ(def, "e");
}

TEST(PathAccess, CopyBetweenPaths) {
    BufferPath from(std::string("hello"));
    BufferPath to(0u);
    // Start 1, count 3, and a last argument that puts the read position back, which is why the
    // full copy below begins with 'h' again.
    EXPECT_EQ(PathToPathCount(&from, &to, 1, 3, 1), 3);
    EXPECT_EQ(to.MakeString(), "ell");
    EXPECT_EQ(from.GetEmpty(), 0u);
    PathToPath(&from, &to);
    EXPECT_EQ(to.MakeString(), "ellhello");
}

}  // namespace

namespace {

TEST(CheckedOutput, ProgramFormatsAreCheckedBeforeUse) {
    BufferPath path(0u);
    // 21.25 is exact in binary, so the tie rounds to the even digit, 21.2, padded to five
    // characters: 2 + 5 + 2 = 9.
    EXPECT_EQ(output_checked(&path, "T=%5.1f C", 21.25), 9);
    EXPECT_EQ(output_checked(&path, "|%04ld", 42L), 5);
    EXPECT_EQ(output_checked(&path, "<%s>", "ok"), 4);
    EXPECT_EQ(path.MakeString(), "T= 21.2 C|0042<ok>");

    BufferPath refused(0u);
    // Refused in turn: two conversions for one argument, a conversion that stores through a
    // pointer, a width taken from the arguments, and a text conversion given a double.
    EXPECT_EQ(output_checked(&refused, "%d %d", 1L), -1);
    EXPECT_EQ(output_checked(&refused, "%n", 1L), -1);
    EXPECT_EQ(output_checked(&refused, "%*d", 1L), -1);
    EXPECT_EQ(output_checked(&refused, "%s", 1.5), -1);
    EXPECT_EQ(refused.GetFill(), 0u);

    EXPECT_EQ(output_checked(nullptr, "%d", 1L), 0);
}

TEST(CheckedOutput, AZeroCharacterIsWritten) {
    BufferPath path(0u);
    EXPECT_EQ(output_checked(&path, "a%cb", 0L), 3);
    // The explicit length 3 keeps the zero byte in the expected text; without it the literal would
    // end after 'a'.
    EXPECT_EQ(path.MakeString(), std::string("a\0b", 3));
}

}  // namespace
