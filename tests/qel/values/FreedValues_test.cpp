// Handles kept after their value is gone: a pointer or a stack item holding
// an array after FREE, a list after NLFREE, a local array after its call
// returned, or a function COMPILE made after FREE. Every use is refused with
// the error a missing value gets, and nothing reads or writes the memory the
// value had.
#include "RunFixture.h"

#include "program/DecodedCode.h"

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

    // The same for the element handles' cases: p holds an array MAKE made,
    // whose third element holds 7 (the element the cases keep), q a
    // pointer, x a LONG holding 5; kept keeps the third element of a local
    // array holding 7 in q, onStack leaves it on the stack, and bump adds 1
    // to x through the reference local it binds.
    std::vector<std::string> RunElements(const std::string& body)
    {
        return RunForErrors(":PTR p 0 :PTR q 0 :LONG x 5 :LONG la[4] { 1 2 3 4 } "
                            ":FCT kept { ::LONG a[10] {} 7 a 3 PICK = a 3 PICK &q PTRSET } "
                            ":FCT onStack { ::LONG a[10] {} 7 a 3 PICK = a 3 PICK } "
                            ":FCT bump { :LONG &e x 1 + &e = } "
                            ":FCT main { 5 10 MAKE DROP &p = 7 p 3 PICK = " + body + " }");
    }

    // A program's body, the numbers it leaves and the one error it reports
    // (none: nullptr).
    struct Case {
        const char* body;
        std::vector<long> stack;
        const char* error;
    };
    // Runs every case on both interpreter paths; the stack is not looked at
    // after the fatal error 43, which ends the program.
    template <class Run>
    void ExpectOnBothPaths(const std::vector<Case>& cases, Run run)
    {
        const bool chosen = DecodedCode::Enabled();
        for (const bool decoded : {true, false}) {
            DecodedCode::SetEnabled(decoded);
            for (const Case& c : cases) {
                reports.clear();
                const std::vector<std::string> errors = run(std::string(c.body));
                const std::string where = std::string(c.body) + (decoded ? "" : " (byte loop)");
                ASSERT_EQ(c.error ? 1u : 0u, errors.size()) << where << (errors.empty() ? "" : ": " + errors[0]);
                if (c.error) {
                    EXPECT_EQ(c.error, errors[0]) << where;
                }
                if (!c.error || std::string(c.error) != "ERROR: Value out of range") {
                    EXPECT_EQ(c.stack, Numbers()) << where;
                }
            }
        }
        DecodedCode::SetEnabled(chosen);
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
        {"5 10 MAKE DROP DUP FREE 3 PICK", "ERROR: Array required"},
        {"5 10 MAKE DROP DUP FREE 3 PICK VAL", "ERROR: Array required"},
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

TEST_F(FreedValues, AGoneStructOnTheStackIsShownWithoutReadingIt)
{
    // A call's local STRUCT left on the stack is destroyed at the return;
    // SHOW and the error report list the stack, and name the definition of a
    // STRUCT only while it lives.
    EXPECT_TRUE(RunForErrors(":STRUCT Rec { :LONG x 0 } :Rec kept {} "
                             ":FCT f { ::Rec o {} o } :FCT main { kept f }")
                    .empty());
    JStrings lines;
    app->OperandStack().Show(lines);
    ASSERT_EQ(2u, lines.Count());
    EXPECT_EQ(0u, lines.Strings(0).rfind("(STRUCT ) <", 0)) << lines.Strings(0);
    EXPECT_EQ(0u, lines.Strings(1).rfind("(STRUCT Rec) <", 0)) << lines.Strings(1);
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
        // The same with a new function made after the FREE, mostly where
        // the old one lay: it must not run in the old one's place.
        {'A', "src COMPILE DROP DUP ONKBD FREE src COMPILE DROP DROP IDLE 7"},
        {0x6100, "1 4 1 1 0 5 MAKESOFT src COMPILE DROP DUP \"Run\" SWAP 2 ONSOFT FREE src COMPILE DROP DROP "
                 "SHOWSOFT IDLE 7"},
        // An ON-READY group's function, run while the keyboard path holds
        // the key.
        {'A', "OPEN_KBD DROP &q PTRSET src COMPILE DROP DUP q ONREADY FREE src COMPILE DROP DROP IDLE 7"},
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

TEST_F(FreedValues, AnElementOfAGoneArrayIsRefusedAsTheArrayIsOnBothPaths)
{
    // An element handle kept after its array was destroyed (FREE, or a
    // call's local array at its return) loses its address as the array's
    // own handle does: it reads as 0 and a store into it is refused, in
    // every form it is kept in and through the records' fast paths. After
    // a shrink, an element past the new size is out of range, as PICK
    // past the size is. Nothing reads or writes the memory it had.
    ExpectOnBothPaths({
        // Left on the stack: VAL, = (the records' and the handlers').
        {"p 3 PICK p FREE VAL", {0}, nullptr},
        {"p 3 PICK p FREE 9 SWAP = x", {5}, "ERROR: Mismatched Arrays"},
        {"onStack VAL", {0}, nullptr},
        // Kept in a pointer: fetched, stored through, moved into a variable.
        {"p 3 PICK &q PTRSET p FREE q", {0}, nullptr},
        {"p 3 PICK &q PTRSET p FREE 9 &q = x", {5}, "ERROR: Mismatched Arrays"},
        {"p 3 PICK &q PTRSET p FREE q &x = x", {0}, nullptr},
        {"kept q", {0}, nullptr},
        {"kept 9 &q = x", {5}, "ERROR: Mismatched Arrays"},
        // Bound to a reference local: read, stored into, and in the typed
        // stores and branches and the store of a computed number.
        {"p 3 PICK :LONG &e p FREE e", {0}, nullptr},
        {"p 3 PICK :LONG &e p FREE 9 &e = x", {5}, "ERROR: Mismatched Arrays"},
        {"p 3 PICK :LONG &e p FREE e 1 + &x = x", {1}, nullptr},
        {"p 3 PICK :LONG &e p FREE x 1 + &e = x", {5}, "ERROR: Mismatched Arrays"},
        {"p 3 PICK :LONG &e p FREE e 5 < IF 1 ELSE 2 THEN", {1}, nullptr},
        {"p 3 PICK :LONG &e p FREE x x 2 * + &e = x", {5}, "ERROR: Mismatched Arrays"},
        // A function whose typed stores ran on its reference bound to a
        // variable, called again with it bound to a gone element.
        {"&x bump p 3 PICK p FREE bump x", {6}, "ERROR: Mismatched Arrays"},
        // An element of a pointer array, kept in a pointer: what it holds
        // is not followed, nor is it stored into.
        {"8 4 MAKE DROP &p = &x p 2 PICK = p 2 PICK &q PTRSET p FREE 9 &q = x", {5}, "ERROR: Mismatched Arrays"},
        {"8 4 MAKE DROP &p = &x p 2 PICK = p 2 PICK p FREE PDRF 9 SWAP = x", {5}, "ERROR: Mismatched Arrays"},
        // Past the size after a shrink: RESIZE, DELETE down to one element.
        {"la 3 PICK 1 la RESIZE VAL", {}, "ERROR: Value out of range"},
        {"la 3 PICK 1 la RESIZE 9 SWAP =", {}, "ERROR: Value out of range"},
        {"la 3 PICK &q PTRSET 2 3 la DELETE q", {}, "ERROR: Value out of range"},
        {"la 3 PICK :LONG &e 1 la RESIZE e 1 + &x =", {}, "ERROR: Value out of range"},
    }, [this](const std::string& body) { return RunElements(body); });
}

TEST_F(FreedValues, AMemberOfAGoneStructIsRefusedAsAnElementIsOnBothPaths)
{
    // The handle of a STRUCT's member (&s.m) kept after the STRUCT was
    // destroyed (a call's local at its return, an element of a STRUCT array
    // that shrank) is refused as an element of a gone array is: it reads as
    // 0 and a store into it is refused. A STRUCT array that grows moves its
    // elements, not their members, so a member's handle goes on holding.
    ExpectOnBothPaths({
        // A call's local: left on the stack, kept in a pointer, bound.
        {"local VAL", {0}, nullptr},
        {"local 9 SWAP = x", {5}, "ERROR: Mismatched Arrays"},
        {"local &q PTRSET q", {0}, nullptr},
        {"local &q PTRSET 9 &q = x", {5}, "ERROR: Mismatched Arrays"},
        {"local &q PTRSET q &x = x", {0}, nullptr},
        {"local :LONG &e e", {0}, nullptr},
        {"local :LONG &e 9 &e = x", {5}, "ERROR: Mismatched Arrays"},
        {"local :LONG &e x 1 + &e = x", {5}, "ERROR: Mismatched Arrays"},
        // A PTR member: neither followed nor stored through.
        {"localPtr 9 SWAP = x", {5}, "ERROR: Mismatched Arrays"},
        {"localPtr &q PTRSET 9 &q = x", {5}, "ERROR: Mismatched Arrays"},
        // An element of a STRUCT array that shrank under it.
        {"shrunk VAL", {0}, nullptr},
        {"shrunk 9 SWAP = x", {5}, "ERROR: Mismatched Arrays"},
        // ... and one that grew: the member is where it was.
        {"grown 20 gl RESIZE VAL", {7}, nullptr},
        {"grown 20 gl RESIZE 9 SWAP = gl 1 PICK :Rec &r r.x", {9}, nullptr},
        // While the STRUCT lives its member's handle is what it always was.
        {"&o.x 9 SWAP = o.x", {9}, nullptr},
    }, [this](const std::string& body) {
        return RunForErrors(":STRUCT Rec { :LONG x 0 :PTR p 0 } :Rec gl[2] {} :PTR q 0 :LONG x 5 "
                            ":FCT local { ::Rec o {} 7 &o.x = &o.x } "
                            ":FCT localPtr { ::Rec o {} &x &o.p PTRSET &o.p } "
                            ":FCT shrunk { gl 1 PICK :Rec &r 7 &r.x = &r.x 0 gl RESIZE } "
                            ":FCT grown { gl 1 PICK :Rec &r 7 &r.x = &r.x } "
                            ":FCT main { ::Rec o {} " + body + " }");
    });
}

TEST_F(FreedValues, AFunctionWithAnOpenCallIsNotFreedOnBothPaths)
{
    // FREE of a function that COMPILE made is refused (reported, and the
    // program goes on) while a call of it is open: the one that executes
    // the FREE, or one further up the call stack, under calls entered by
    // the records themselves. (Once its calls have ended it is freed: the
    // golden case free_running_function.)
    const char* const bodies[] = {
        // killer frees the function that called it.
        "\"killer\" COMPILE DROP &q PTRSET q 7",
        // ... or the one two calls up, through a function of the module.
        "\"middle\" COMPILE DROP &q PTRSET q 7",
        // ... or one called by the handler of CALL.
        "\"killer\" COMPILE DROP DUP &q PTRSET CALL 7",
    };
    const bool chosen = DecodedCode::Enabled();
    for (const bool decoded : {true, false}) {
        DecodedCode::SetEnabled(decoded);
        for (const char* body : bodies) {
            reports.clear();
            const auto errors = RunForErrors(":PTR q 0 :FCT killer { &q FREE } :FCT middle { killer 1 DROP } "
                                             ":FCT main { " + std::string(body) + " }");
            const std::string where = std::string(body) + (decoded ? "" : " (byte loop)");
            EXPECT_EQ(std::vector<std::string>{"ERROR: Illegal deallocation"}, errors) << where;
            EXPECT_EQ(std::vector<long>{7}, Numbers()) << where;
        }
    }
    DecodedCode::SetEnabled(chosen);
}
