/*
 * Compiles single function bodies and checks the code they produce. The fixture's Compile fills an
 * Fct from the text, ListCode turns the bytes into readable instructions, and HandleAt reads the
 * handles embedded in them. Words resolve against the function's locals, the keywords and the
 * symbols that a test declares beforehand. Failing bodies return 1 and are judged by the exact
 * error text. Values made along the way, such as string literals, belong to the fixture's module
 * and not to the function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "compiler/CodeListing.h"
#include "values/QelCharArray.h"
#include "values/UserStructDef.h"

namespace {

class CompileBody : public CompilerFixture {};

}  // namespace

TEST_F(CompileBody, TwoLiteralsAndAnOperatorAreFortyBytes)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, "{ 1 2 + }"), 0) << Errors();
    EXPECT_EQ(ListCode(f), "INLINEFETCH LONG 1 | INLINEFETCH LONG 2 | + | RETURN");
    // 16 bytes for each LONG literal, 4 for the operator and 4 for the RETURN that the compiler
    // adds itself.
    EXPECT_EQ(f.GetSize(), 40);
}

// A decimal point or an exponent makes a DOUBLE, but in 0x1E the E is a hex digit. Characters in
// single quotes pack into one LONG with the first one highest: 'AB' is 65 * 256 + 66 = 16706.
TEST_F(CompileBody, NumberAndCharacterLiterals)
{
    const struct {
        const char* word;
        const char* listing;
    } cases[] = {
        {"2.5", "INLINEFETCH DOUBLE 2.5 | RETURN"},  {"1e3", "INLINEFETCH DOUBLE 1000 | RETURN"},
        {"-.5", "INLINEFETCH DOUBLE -0.5 | RETURN"}, {"0x1E", "INLINEFETCH LONG 30 | RETURN"},
        {"-7", "INLINEFETCH LONG -7 | RETURN"},      {"'A'", "INLINEFETCH LONG 65 | RETURN"},
        {"'AB'", "INLINEFETCH LONG 16706 | RETURN"}, {"'\\n'", "INLINEFETCH LONG 10 | RETURN"},
        {"+4", "INLINEFETCH LONG 4 | RETURN"},       {"-", "- | RETURN"},
        {"+", "+ | RETURN"},
    };
    for (const auto& c : cases) {
        // A new function for each case, so the listing holds only that word's code.
        Fct f("f");
        ASSERT_EQ(Compile(f, c.word), 0) << c.word << Errors();
        EXPECT_EQ(ListCode(f), c.listing) << c.word;
    }
    // "-" and "+" alone are keywords, "-x" a name.
    Fct name("f");
    EXPECT_EQ(Compile(name, "-x"), 1);
    EXPECT_EQ(Errors(), Block("Undefined", "-x"));
}

TEST_F(CompileBody, IfElseThenOffsets)
{
    Fct f("f");
    // Offsets count from the byte after the two-byte offset itself. The 22 of IF covers the
    // 16-byte literal and the 6 bytes of ELSE; the 16 of ELSE covers the second literal.
    ASSERT_EQ(Compile(f, "1 IF 2 ELSE 3 THEN"), 0) << Errors();
    // A false IF jumps past ELSE and its offset, ELSE to THEN.
    EXPECT_EQ(ListCode(f), "INLINEFETCH LONG 1 | IF +22 | INLINEFETCH LONG 2 | ELSE +16 | "
                           "INLINEFETCH LONG 3 | THEN | RETURN");

    Fct plain("g");
    ASSERT_EQ(Compile(plain, "IF 1 THEN"), 0);
    // Without an ELSE the offset spans only the literal, so a false IF lands on THEN.
    EXPECT_EQ(ListCode(plain), "IF +16 | INLINEFETCH LONG 1 | THEN | RETURN");
}

TEST_F(CompileBody, CountedLoopOverALocal)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, ":INT n n NLOOP n ENDLOOP"), 0) << Errors();
    // The declaration first stores the value on the stack into n. RELFETCH takes 6 bytes and
    // ENDLOOP 8, so NLOOP's 14 leads just past ENDLOOP, and ENDLOOP's -14 leads back to the start
    // of the loop body.
    EXPECT_EQ(ListCode(f), "RELADDR 0 | = | RELFETCH 0 | NLOOP 0 +14 | RELFETCH 0 | ENDLOOP 0 -14 | RETURN");
    ASSERT_EQ(f.GetLocals(), 1);
    EXPECT_EQ(f.Locals()[0].templ.type, qtInt);
}

TEST_F(CompileBody, LoopDepthsCountEveryEnclosingLoop)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, "1 NLOOP 2 NLOOP ENDLOOP ENDLOOP"), 0) << Errors();
    // The inner body is empty, so its offsets span only the 8 bytes of ENDLOOP. The outer ones
    // span the literal, the inner NLOOP and both ENDLOOPs: 16 + 8 + 8 + 8 = 40. The number before
    // each offset is the loop's depth, counted from 0.
    EXPECT_EQ(ListCode(f), "INLINEFETCH LONG 1 | NLOOP 0 +40 | INLINEFETCH LONG 2 | NLOOP 1 +8 | "
                           "ENDLOOP 1 -8 | ENDLOOP 0 -40 | RETURN");

    // LOOP jumps over its exit slot, which BREAK and the NLOOP's end use.
    Fct inner("g");
    ASSERT_EQ(Compile(inner, "LOOP 1 NLOOP ENDLOOP ENDLOOP"), 0) << Errors();
    // The first SKIP_CODE steps over the two-byte exit slot. The slot's 38 covers 16 + 8 + 8 and
    // the 6 bytes of the last SKIP_CODE, so it leads past the loop, while that SKIP_CODE goes back
    // 38 to just after the slot. The plain LOOP counts as depth 0, which gives the NLOOP inside it
    // depth 1.
    EXPECT_EQ(ListCode(inner), "SKIP_CODE +2 | exit +38 | INLINEFETCH LONG 1 | NLOOP 1 +8 | ENDLOOP 1 -8 | "
                               "SKIP_CODE -38 | RETURN");

    // IF and loop structures need not nest inside each other.
    Fct crossed("h");
    // The THEN comes after the ENDLOOP that closes the loop around its IF, and this still
    // compiles.
    EXPECT_EQ(Compile(crossed, "LOOP 1 IF ENDLOOP THEN"), 0) << Errors();
}

TEST_F(CompileBody, CompileErrorsAreReportedAsOneBlock)
{
    Declare("v", qtLong);
    // Some cases rest on less obvious rules. Local names are compared without regard to case, so A
    // clashes with a. A reference cannot take an initial text. An & needs something with an
    // address, which a keyword such as PRINT lacks.
    const struct {
        const char* body;
        std::string block;
    } cases[] = {
        {"THEN", Block("THEN without an IF")},
        {"ELSE", Block("ELSE with no IF")},
        {"ENDLOOP", Block("ENDLOOP with no LOOP")},
        {"BREAK", Block("BREAK outside of a LOOP")},
        {"1 BREAKIF", Block("BREAK outside of a LOOP")},
        {"1 IF", Block("Missing THEN")},
        {"LOOP", Block("Missing ENDLOOP")},
        {"&PRINT", Block("Undefined", "PRINT")},
        {"&", Block("Illegal use of '&'")},
        {"nothing", Block("Undefined", "nothing")},
        {":FOO x", Block("Unkown declaration", ":FOO")},
        {"::BAR x 1", Block("Unkown declaration", "::BAR")},
        {"1 {1 2}", Block("Missing type declaration in Local Array")},
        {":INT a[4 a", Block("Closing ']' missing for", "a")},
        {":INT a :LONG A", Block("Duplicate local symbol", "A")},
        {"::INT &r 5", Block("Illegal declaration for ", "r")},
        {"::INT n x", Block("Error compiling local variable", "n")},
        {"'ABCDE'", Block("Illegal", "'ABCDE'")},
        {":INT a[-2]", Block("Illegal element count for", "a")},
        {":INT a[40000]", Block("Illegal element count for", "a")},
    };
    for (const auto& c : cases) {
        Fct f("f");
        EXPECT_EQ(Compile(f, c.body), 1) << c.body;
        // The whole error text is compared, so a second block, or one left from an earlier case,
        // would fail here.
        EXPECT_EQ(Errors(), c.block) << c.body;
    }
}

TEST_F(CompileBody, InfixErrorsAreTheTranslatorsOwn)
{
    Fct f("f");
    EXPECT_EQ(Compile(f, "$ x = (a $"), 1);
    // This text has no ERROR prefix and no object or module lines. It quotes everything between
    // the dollar signs, blanks included.
    EXPECT_EQ(Errors(), "Mismatched () in ' x = (a '\n");
}

TEST_F(CompileBody, LocalDeclarations)
{
    Fct f("f");
    // A single colon takes the value from the stack at run time; a double colon takes it from the
    // text that follows, at compile time. The & makes the local a reference.
    ASSERT_EQ(Compile(f, ":INT a :INT b ::INT n 5 :INT c[0] :INT &r"), 0) << Errors();
    ASSERT_EQ(f.GetLocals(), 5);
    // a and b take their values from the stack, n none, c from the stack,
    // r is bound by reference.
    EXPECT_EQ(ListCode(f), "RELADDR 0 | = | RELADDR 1 | = | RELADDR 3 | = | RELREF 4 | RETURN");

    const LocalObject& n = f.Locals()[2];
    ASSERT_EQ(n.templ.type, qtInt);
    ASSERT_NE(n.templ.ptr, nullptr);
    // The initial value sits in the local's template, which is why no code is produced for n.
    EXPECT_EQ(n.templ.LValue(), 5);
    EXPECT_TRUE(module->allocations.Remove(n.templ, false));   // the module owns it
    module->allocations.Add(n.templ);

    const LocalObject& c = f.Locals()[3];
    EXPECT_EQ(c.templ.type, qtIntArray);
    // A count of 0 in the brackets is accepted and becomes 1, whereas a negative count is an
    // error.
    EXPECT_EQ(c.makeInfo.count, 1u);
    EXPECT_TRUE(f.Locals()[4].isReference);
}

TEST_F(CompileBody, AnonymousLocalValuesCompileToTheirAddress)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, ":INT {1 2 3}"), 0) << Errors();
    // With no name there is no local slot either: the array is built during compilation, and the
    // code only carries its handle.
    EXPECT_EQ(f.GetLocals(), 0);
    EXPECT_EQ(ListCode(f), "ADR Int[*] | RETURN");
    // The handle follows the four-byte instruction number.
    const QelPtr array = HandleAt(f, 4);
    EXPECT_EQ(array.type, qtIntArray);
    EXPECT_EQ(array.SValue(true), "{ 1 2 3  }");
}

TEST_F(CompileBody, ALocalHidesAKeyword)
{
    Fct f("f");
    // Locals are looked up before keywords, so the second print fetches the variable. The function
    // below has no such local, and there the lower-case word is the keyword.
    ASSERT_EQ(Compile(f, ":INT print print"), 0) << Errors();
    EXPECT_EQ(ListCode(f), "RELADDR 0 | = | RELFETCH 0 | RETURN");
    Fct keyword("g");
    ASSERT_EQ(Compile(keyword, "print"), 0);
    EXPECT_EQ(ListCode(keyword), "PRINT | RETURN");
}

TEST_F(CompileBody, ProgramSymbolsCompileByTheirType)
{
    const QelPtr v = Declare("v", qtLong);
    const QelPtr p = Declare("p", qtPtr);
    const QelPtr g = Declare("g", qtFct);
    const QelPtr a = Declare("a", qtIntArray, 3);
    Fct f("f");
    // The type decides the instruction: a LONG is fetched, a PTR gets a second handle slot, a
    // function is called and an array gives its address. With & the LONG gives its address too.
    ASSERT_EQ(Compile(f, "v p g a &v"), 0) << Errors();
    EXPECT_EQ(ListCode(f), "STK_FETCH Long | PTRFLAG Ptr | JUMP_EXEC <QelPtr::Make()> | ADR Int[*] | ADR Long | RETURN");
    // The handles are the symbols' own; PTRFLAG's slot starts empty.
    EXPECT_EQ(HandleAt(f, 4), v);
    EXPECT_EQ(HandleAt(f, 24), p);
    // Handles take 16 bytes. PTRFLAG starts at 20, so its symbol is at 24 and the extra slot at
    // 40; the next instruction starts at 56 and its handle at 60.
    EXPECT_EQ(HandleAt(f, 40), QelPtr());
    EXPECT_EQ(HandleAt(f, 60), g);
    EXPECT_EQ(HandleAt(f, 80), a);
    EXPECT_EQ(HandleAt(f, 100), v);

    // A symbol of this type has no instruction of its own, so using it as a word is an error.
    Enter("owned", QelPtr(qtEditInfo, nullptr));
    Fct bad("h");
    EXPECT_EQ(Compile(bad, "owned"), 1);
    EXPECT_EQ(Errors(), Block("Unknown type"));
}

TEST_F(CompileBody, AStringLiteralIsOneArrayOwnedByTheModule)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, "\"hi there\" \"hi there\""), 0) << Errors();
    const QelPtr first = HandleAt(f, 4);
    // The first ADR with its handle fills 20 bytes, and the second instruction number takes 4
    // more.
    const QelPtr second = HandleAt(f, 24);
    EXPECT_EQ(ListCode(f), "ADR \"hi there\" | ADR \"hi there\" | RETURN");
    ASSERT_EQ(first.type, qtCharArray);
    EXPECT_EQ(first.SValue(false), "hi there");
    EXPECT_NE(first, second);   // one array per word, shared by its runs
    EXPECT_TRUE(module->allocations.Remove(first, true));
}

TEST_F(CompileBody, InfixBlocksCompileLikeTheirPostfixWords)
{
    Declare("x", qtLong);
    Declare("a", qtIntArray, 4);
    Declare("i", qtLong);
    Fct infix("f");
    ASSERT_EQ(Compile(infix, "1 $ x = a[i+1] - 2 ^ 2; x = -x $ 2"), 0) << Errors();
    Fct postfix("g");
    // The translation in words: an index becomes PICK VAL, the target of an assignment moves to
    // the end as an address, a leading minus becomes CHS, and ^ binds tighter than the
    // subtraction.
    ASSERT_EQ(Compile(postfix, "1 a i 1 + PICK VAL 2 2 ^ - &x = x CHS &x = 2"), 0) << Errors();
    EXPECT_EQ(ListCode(infix), "INLINEFETCH LONG 1 | ADR Int[*] | STK_FETCH Long | INLINEFETCH LONG 1 | + | "
                               "PICK | VAL | INLINEFETCH LONG 2 | INLINEFETCH LONG 2 | ^ | - | ADR Long | = | "
                               "STK_FETCH Long | CHS | ADR Long | = | INLINEFETCH LONG 2 | RETURN");
    // Equal sizes come first, so the loop cannot read past the shorter code. The byte comparison
    // also covers the handles, which the listing shows only by type.
    ASSERT_EQ(infix.GetSize(), postfix.GetSize());
    for (std::size_t i = 0; i < infix.GetSize(); ++i)
        ASSERT_EQ(At<uint8_t>(infix, i), At<uint8_t>(postfix, i)) << "byte " << i;

    // "$0" words are ignored; "$0" also closes a block.
    Fct closed("h");
    ASSERT_EQ(Compile(closed, "$0 $ x = 1 $0 x"), 0) << Errors();
    Fct plain("k");
    ASSERT_EQ(Compile(plain, "1 &x = x"), 0);
    EXPECT_EQ(closed.GetSize(), plain.GetSize());
}

TEST_F(CompileBody, CrossReferencesAndTheRestoredState)
{
    Declare("a", qtLong);
    Declare("b", qtLong);
    // The two levels differ, so an operating system level left at the program's 3 would be
    // noticed.
    app.SetSysLevel(3);
    os->SetSysLevel(7);
    XrefInfo used;
    Fct f("f");
    ASSERT_EQ(Compile(f, "a b a", &used), 0);
    // Three words but two symbols: the repeated a is counted once.
    EXPECT_EQ(used.Count(), 2u);
    EXPECT_EQ(app.XrefMode(), 0u);
    EXPECT_EQ(os->GetSysLevel(), 7);

    // A failing compilation restores them as well.
    XrefInfo none;
    EXPECT_EQ(Compile(f, "a nothing", &none), 1);
    // The symbol found before the failing word stays recorded.
    EXPECT_EQ(none.Count(), 1u);
    EXPECT_EQ(app.XrefMode(), 0u);
    EXPECT_EQ(os->GetSysLevel(), 7);
}

TEST_F(CompileBody, StructMembersOfLocals)
{
    auto* def = new UserStructDef("Pt");
    def->elements.emplace_back(qtLong, MakeInfo(), "x", "1");
    def->elements.emplace_back(qtLong, MakeInfo(), "y", "2");
    Enter("Pt", QelPtr(qtStructDef, def));
    Fct f("f");
    ASSERT_EQ(Compile(f, ":Pt p p.y &p.x p"), 0) << Errors();
    // The operand is the local's number and the member's index, so y of local 0 is 0.1. The bare
    // name p refers to the whole STRUCT.
    EXPECT_EQ(ListCode(f), "RELADDR 0 | = | RELSTRUCT 0.1 | RELSTRUCTADDR 0.0 | RELPTR 0 | RETURN");

    Fct bad("g");
    EXPECT_EQ(Compile(bad, ":Pt p p.z"), 1);
    EXPECT_EQ(Errors(), Block(".z not part of Pt"));
}

TEST_F(CompileBody, DeeplyNestedValuesAreRefusedNotOverflowed)
{
    std::string body;
    // Each level is a function value inside the body of the one before, so compiling goes one
    // level deeper every time. The limit must cut this off before the stack runs out, and must
    // report it once rather than at each level on the way back.
    for (int i = 0; i < 500; ++i)
        body += ":FCT { ";
    for (int i = 0; i < 500; ++i)
        body += "} ";
    Fct f("f");
    EXPECT_EQ(Compile(f, body.c_str()), 1);
    EXPECT_EQ(Errors(), Block("Values nested too deeply"));

    Fct shallow("g");
    EXPECT_EQ(Compile(shallow, ":FCT { :FCT { 1 } }"), 0) << Errors();
}
