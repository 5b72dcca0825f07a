// Handles kept after their value is gone: a pointer or a stack item holding
// an array after FREE, a list after NLFREE, a local array after its call
// returned, or a function COMPILE made after FREE. Every use is refused with
// the error a missing value gets, and nothing reads or writes the memory the
// value had.
#include "RunFixture.h"

namespace {

class FreedValues : public RunFixture {
protected:
    // Runs main's body beside the declarations every case uses; the
    // run-time errors it reported.
    std::vector<std::string> RunProgram(const std::string& body)
    {
        return RunForErrors(":INT t 5 :PTR p 0 :PTR q 0 :LONG c[4] { 1 2 3 4 } :CHAR src[20] \"1 2 +\" "
                            ":FCT local { :LONG a[10] 7 a = &a &q = } "
                            ":FCT main { " + body + " }");
    }
};

}  // namespace

TEST_F(FreedValues, EveryUseOfAGoneValueIsAnError)
{
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        // Through a pointer, after FREE.
        {"5 10 MAKE DROP &p = p FREE 3 p =", "ERROR: Mismatched Arrays"},
        {"5 10 MAKE DROP &p = p FREE 0 p PICK VAL", "ERROR: Array required"},
        {"5 10 MAKE DROP &p = p FREE p c =", "ERROR: Mismatched Arrays"},
        {"5 10 MAKE DROP &p = p FREE p FREE", "ERROR: Illegal deallocation"},
        // A copy of the handle left on the stack.
        {"5 10 MAKE DROP DUP FREE 0 PICK VAL", "ERROR: Array required"},
        {"5 10 MAKE DROP DUP FREE 3 SWAP =", "ERROR: Mismatched Arrays"},
        // A handle found live a moment before FREE (APP asks at every use).
        {"5 10 MAKE DROP DUP DUP 7 SWAP APP FREE 8 SWAP APP", "ERROR: Array required"},
        {"5 10 MAKE DROP &p = 7 p APP 8 p APP p FREE 9 p APP", "ERROR: Array required"},
        // After NLFREE, through a pointer (assignment, keywords).
        {"0 NLNEW &p = p NLFREE p p =", "ERROR: Mismatched Arrays"},
        {"0 NLNEW &p = p NLFREE \"A\" &t 1 p NLADD", "ERROR: Corrupt QelNameList"},
        // A function COMPILE made, after FREE, called through a pointer.
        {"src COMPILE DROP DUP &p = FREE p CALL", "ERROR: FCT required"},
        // A local array after its call returned.
        {"local 3 q =", "ERROR: Mismatched Arrays"},
        {"local 0 q PICK VAL", "ERROR: Array required"},
    };
    for (const auto& c : cases) {
        reports.clear();
        const auto errors = RunProgram(c.body);
        ASSERT_EQ(1u, errors.size()) << c.body;
        EXPECT_EQ(c.error, errors[0]) << c.body;
    }
}

TEST_F(FreedValues, AGoneValueCopiesNothingAndPrintsAsNoValue)
{
    const auto errors = RunProgram("5 10 MAKE DROP &p = p FREE p c =");
    ASSERT_EQ(1u, errors.size());
    QelPtr c, p;
    ASSERT_TRUE(app->SearchPrivPub("c", c));
    ASSERT_TRUE(app->SearchPrivPub("p", p));
    EXPECT_EQ("1 2 3 4 ", c.SValue(false));
    EXPECT_EQ(QelPtr(qtLongArray, nullptr).SValue(false), p.SValue(false));
}

TEST_F(FreedValues, APointerToAFreedFunctionRunsNothing)
{
    // Named, a pointer runs the function it holds (here it pushes 3); once
    // the function is freed it runs nothing, as when it holds no function.
    EXPECT_TRUE(RunProgram("src COMPILE DROP DUP &p = p DROP FREE p").empty());
    EXPECT_TRUE(Numbers().empty());
}

TEST_F(FreedValues, AKeyHookOrSoftKeyThatKeptAFreedFunctionEndsTheProgram)
{
    // The function is freed after it was handed over; the key that would
    // run it ends the program with a report instead of reading its memory.
    const struct {
        short key;
        const char* body;
    } cases[] = {
        // The keyboard hook, run by any key while the program idles.
        {'A', "src COMPILE DROP DUP ONKBD FREE IDLE 7"},
        // Soft key 2 of a shown bar (f2).
        {0x6100, "1 4 1 1 0 5 MAKESOFT src COMPILE DROP DUP \"Run\" SWAP 2 ONSOFT FREE SHOWSOFT IDLE 7"},
    };
    for (const auto& c : cases) {
        reports.clear();
        thread.keyPress(c.key);
        const auto errors = RunProgram(c.body);
        ASSERT_EQ(1u, errors.size()) << c.body;
        EXPECT_EQ("ERROR: Corrupt function", errors[0]) << c.body;
        EXPECT_TRUE(Numbers().empty()) << c.body;   // 7 was never pushed
    }
}
