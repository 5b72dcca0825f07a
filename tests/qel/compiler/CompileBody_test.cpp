#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CompilerFixture.h"
#include "values/QelCharArray.h"
#include "values/UserStructDef.h"

namespace {

class CompileBody : public CompilerFixture {};

}  // namespace

TEST_F(CompileBody, TwoLiteralsAndAnOperatorAreFortyBytes)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, "{ 1 2 + }"), 0) << Errors();
    ASSERT_EQ(f.GetSize(), 40);
    EXPECT_EQ(At<ExecCode>(f, 0), ecINLINEFETCH);
    EXPECT_EQ(At<QelType>(f, 4), qtLong);
    EXPECT_EQ(At<int64_t>(f, 8), 1);
    EXPECT_EQ(At<ExecCode>(f, 16), ecINLINEFETCH);
    EXPECT_EQ(At<int64_t>(f, 24), 2);
    EXPECT_EQ(At<ExecCode>(f, 32), static_cast<ExecCode>(64));
    EXPECT_EQ(At<ExecCode>(f, 36), ecRETURN);
}

TEST_F(CompileBody, NumberAndCharacterLiterals)
{
    const struct {
        const char* word;
        QelType type;
        double value;
    } cases[] = {
        {"2.5", qtDouble, 2.5},  {"1e3", qtDouble, 1000}, {"-.5", qtDouble, -0.5},
        {"0x1E", qtLong, 30},    {"-7", qtLong, -7},      {"'A'", qtLong, 65},
        {"'AB'", qtLong, 16706}, {"'\\n'", qtLong, 10},   {"+4", qtLong, 4},
    };
    for (const auto& c : cases) {
        Fct f("f");
        ASSERT_EQ(Compile(f, c.word), 0) << c.word << Errors();
        ASSERT_EQ(f.GetSize(), 20) << c.word;
        EXPECT_EQ(At<ExecCode>(f, 0), ecINLINEFETCH);
        EXPECT_EQ(At<QelType>(f, 4), c.type) << c.word;
        if (c.type == qtLong)
            EXPECT_EQ(At<int64_t>(f, 8), static_cast<int64_t>(c.value)) << c.word;
        else
            EXPECT_DOUBLE_EQ(At<double>(f, 8), c.value) << c.word;
    }
    // "-" and "+" alone are keywords, "-x" a name.
    Fct minus("f");
    ASSERT_EQ(Compile(minus, "-"), 0);
    EXPECT_EQ(At<ExecCode>(minus, 0), static_cast<ExecCode>(65));
    Fct name("f");
    EXPECT_EQ(Compile(name, "-x"), 1);
    EXPECT_EQ(Errors(), Block("Undefined", "-x"));
}

TEST_F(CompileBody, IfElseThenOffsets)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, "1 IF 2 ELSE 3 THEN"), 0) << Errors();
    ASSERT_EQ(f.GetSize(), 68);
    EXPECT_EQ(At<ExecCode>(f, 16), ecIF);
    EXPECT_EQ(At<int16_t>(f, 20), 22);
    EXPECT_EQ(At<ExecCode>(f, 22), ecINLINEFETCH);
    EXPECT_EQ(At<ExecCode>(f, 38), ecELSE);
    EXPECT_EQ(At<int16_t>(f, 42), 16);
    EXPECT_EQ(At<ExecCode>(f, 44), ecINLINEFETCH);
    EXPECT_EQ(At<ExecCode>(f, 60), ecTHEN);
    EXPECT_EQ(At<ExecCode>(f, 64), ecRETURN);

    Fct plain("g");
    ASSERT_EQ(Compile(plain, "IF 1 THEN"), 0);
    EXPECT_EQ(At<int16_t>(plain, 4), 16);   // from byte 6 to THEN at 22
    EXPECT_EQ(At<ExecCode>(plain, 22), ecTHEN);
}

TEST_F(CompileBody, CountedLoopOverALocal)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, ":INT n n NLOOP n ENDLOOP"), 0) << Errors();
    ASSERT_EQ(f.GetSize(), 42);
    EXPECT_EQ(At<ExecCode>(f, 0), ecRELADDR);
    EXPECT_EQ(At<int16_t>(f, 4), 0);
    EXPECT_EQ(At<ExecCode>(f, 6), ecASSIGN);
    EXPECT_EQ(At<ExecCode>(f, 10), ecRELFETCH);
    EXPECT_EQ(At<int16_t>(f, 14), 0);
    EXPECT_EQ(At<ExecCode>(f, 16), ecNLOOP);
    EXPECT_EQ(At<int16_t>(f, 20), 0);
    EXPECT_EQ(At<int16_t>(f, 22), 14);
    EXPECT_EQ(At<ExecCode>(f, 24), ecRELFETCH);
    EXPECT_EQ(At<ExecCode>(f, 30), ecENDLOOP);
    EXPECT_EQ(At<int16_t>(f, 34), 0);
    EXPECT_EQ(At<int16_t>(f, 36), -14);
    EXPECT_EQ(At<ExecCode>(f, 38), ecRETURN);
    ASSERT_EQ(f.GetLocals(), 1);
    EXPECT_EQ(f.Locals()[0].templ.type, qtInt);
}

TEST_F(CompileBody, LoopDepthsCountEveryEnclosingLoop)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, "1 NLOOP 2 NLOOP ENDLOOP ENDLOOP"), 0) << Errors();
    // NLOOP at 16 (depth at 20), NLOOP at 40 (44), ENDLOOP at 48 (52), ENDLOOP at 56 (60).
    EXPECT_EQ(At<int16_t>(f, 20), 0);
    EXPECT_EQ(At<int16_t>(f, 44), 1);
    EXPECT_EQ(At<int16_t>(f, 52), 1);
    EXPECT_EQ(At<int16_t>(f, 60), 0);

    Fct inner("g");
    ASSERT_EQ(Compile(inner, "LOOP 1 NLOOP ENDLOOP ENDLOOP"), 0) << Errors();
    EXPECT_EQ(At<ExecCode>(inner, 24), ecNLOOP);
    EXPECT_EQ(At<int16_t>(inner, 28), 1);

    // IF and loop structures need not nest inside each other.
    Fct crossed("h");
    EXPECT_EQ(Compile(crossed, "LOOP 1 IF ENDLOOP THEN"), 0) << Errors();
}

TEST_F(CompileBody, CompileErrorsAreReportedAsOneBlock)
{
    Declare("v", qtLong);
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
        EXPECT_EQ(Errors(), c.block) << c.body;
    }
}

TEST_F(CompileBody, InfixErrorsAreTheTranslatorsOwn)
{
    Fct f("f");
    EXPECT_EQ(Compile(f, "$ x = (a $"), 1);
    EXPECT_EQ(Errors(), "Mismatched () in ' x = (a '\n");
}

TEST_F(CompileBody, LocalDeclarations)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, ":INT a :INT b ::INT n 5 :INT c[0] :INT &r"), 0) << Errors();
    ASSERT_EQ(f.GetLocals(), 5);
    // a and b take their values from the stack, n none, c from the stack,
    // r is bound by reference.
    EXPECT_EQ(At<ExecCode>(f, 0), ecRELADDR);
    EXPECT_EQ(At<int16_t>(f, 4), 0);
    EXPECT_EQ(At<ExecCode>(f, 6), ecASSIGN);
    EXPECT_EQ(At<ExecCode>(f, 10), ecRELADDR);
    EXPECT_EQ(At<int16_t>(f, 14), 1);
    EXPECT_EQ(At<ExecCode>(f, 20), ecRELADDR);
    EXPECT_EQ(At<int16_t>(f, 24), 3);
    EXPECT_EQ(At<ExecCode>(f, 30), ecRELREF);
    EXPECT_EQ(At<int16_t>(f, 34), 4);
    EXPECT_EQ(At<ExecCode>(f, 36), ecRETURN);

    const LocalObject& n = f.Locals()[2];
    ASSERT_EQ(n.templ.type, qtInt);
    ASSERT_NE(n.templ.ptr, nullptr);
    EXPECT_EQ(n.templ.LValue(), 5);
    EXPECT_TRUE(module->allocations.Remove(n.templ, false));   // the module owns it
    module->allocations.Add(n.templ);

    const LocalObject& c = f.Locals()[3];
    EXPECT_EQ(c.templ.type, qtIntArray);
    EXPECT_EQ(c.makeInfo.count, 1u);
    EXPECT_TRUE(f.Locals()[4].isReference);
}

TEST_F(CompileBody, AnonymousLocalValuesCompileToTheirAddress)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, ":INT {1 2 3}"), 0) << Errors();
    EXPECT_EQ(f.GetLocals(), 0);
    EXPECT_EQ(At<ExecCode>(f, 0), ecADR);
    const QelPtr array = HandleAt(f, 4);
    EXPECT_EQ(array.type, qtIntArray);
    EXPECT_EQ(array.SValue(true), "{ 1 2 3  }");
}

TEST_F(CompileBody, ALocalHidesAKeyword)
{
    Fct f("f");
    ASSERT_EQ(Compile(f, ":INT print print"), 0) << Errors();
    EXPECT_EQ(At<ExecCode>(f, 10), ecRELFETCH);
    Fct keyword("g");
    ASSERT_EQ(Compile(keyword, "print"), 0);
    EXPECT_EQ(At<ExecCode>(keyword, 0), static_cast<ExecCode>(131));
}

TEST_F(CompileBody, ProgramSymbolsCompileByTheirType)
{
    const QelPtr v = Declare("v", qtLong);
    const QelPtr p = Declare("p", qtPtr);
    const QelPtr g = Declare("g", qtFct);
    const QelPtr a = Declare("a", qtIntArray, 3);
    Fct f("f");
    ASSERT_EQ(Compile(f, "v p g a &v"), 0) << Errors();
    EXPECT_EQ(At<ExecCode>(f, 0), ecSTK_FETCH);
    EXPECT_EQ(HandleAt(f, 4), v);
    EXPECT_EQ(At<ExecCode>(f, 20), ecPTRFLAG);
    EXPECT_EQ(HandleAt(f, 24), p);
    EXPECT_EQ(HandleAt(f, 40), QelPtr());   // the slot
    EXPECT_EQ(At<ExecCode>(f, 56), ecJUMP_EXEC);
    EXPECT_EQ(HandleAt(f, 60), g);
    EXPECT_EQ(At<ExecCode>(f, 76), ecADR);
    EXPECT_EQ(HandleAt(f, 80), a);
    EXPECT_EQ(At<ExecCode>(f, 96), ecADR);
    EXPECT_EQ(HandleAt(f, 100), v);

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
    const QelPtr second = HandleAt(f, 24);
    EXPECT_EQ(At<ExecCode>(f, 0), ecADR);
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
    ASSERT_EQ(Compile(postfix, "1 a i 1 + PICK VAL 2 2 ^ - &x = x CHS &x = 2"), 0) << Errors();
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
    app.SetSysLevel(3);
    os->SetSysLevel(7);
    XrefInfo used;
    Fct f("f");
    ASSERT_EQ(Compile(f, "a b a", &used), 0);
    EXPECT_EQ(used.Count(), 2u);
    EXPECT_EQ(app.XrefMode(), 0u);
    EXPECT_EQ(os->GetSysLevel(), 7);

    // A failing compilation restores them as well.
    XrefInfo none;
    EXPECT_EQ(Compile(f, "a nothing", &none), 1);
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
    EXPECT_EQ(At<ExecCode>(f, 10), ecRELSTRUCT);
    EXPECT_EQ(At<int16_t>(f, 16), 1);
    EXPECT_EQ(At<ExecCode>(f, 34), ecRELSTRUCTADDR);
    EXPECT_EQ(At<int16_t>(f, 40), 0);
    EXPECT_EQ(At<ExecCode>(f, 42), ecRELPTR);

    Fct bad("g");
    EXPECT_EQ(Compile(bad, ":Pt p p.z"), 1);
    EXPECT_EQ(Errors(), Block(".z not part of Pt"));
}

TEST_F(CompileBody, DeeplyNestedValuesAreRefusedNotOverflowed)
{
    std::string body;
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
