// Formula columns translated from compiled functions: the token bytes, the
// stores that file them and those that do not, and the cells they give.
#include "FormulaText.h"
#include "XLProgramFixture.h"
#include "program/MathModes.h"

using namespace xltest;

namespace {

// DOUBLE variables a, b (columns 0 and 1), c, d, k, LONG i and j (columns
// 2 and 3 when asked for), l, INT n, CHAR ch and a few functions built from
// a body each; the builder is the test's own.
class XLFormulas : public XLProgram {
protected:
    void Declare(const std::string& functions, bool integerColumns = false)
    {
        os->SetActiveSys(nullptr);
        Build(":DOUBLE a 3\n:DOUBLE b 4\n:DOUBLE c 0\n:DOUBLE d 0\n:DOUBLE k 10\n"
              ":LONG i 7\n:LONG j 2\n:LONG l 0\n:INT n 0\n:CHAR ch 0\n" +
              functions + "\n:FCT main { }\n");
        os->SetActiveSys(app.get());   // names of new columns come from it
        xl.AddColumn("a", Variable("a"), app.get());
        xl.AddColumn("b", Variable("b"), app.get());
        if (integerColumns) {
            xl.AddColumn("i", Variable("i"), app.get());
            xl.AddColumn("j", Variable("j"), app.get());
        }
    }
    void Translate(const char* function, const ArithmeticModes& modes = {})
    {
        xl.AddFct(Function(function), os->ActiveSys(), modes);
    }

    // The tokens filed for the variable's column, placeholders as 00 00;
    // "none" when the column has no formula.
    std::string TokensOf(const char* variable)
    {
        const int column = xl.Find(Variable(variable));
        const auto found = xl.Formulas().find(column);
        return found == xl.Formulas().end() ? "none" : Hex(found->second.Tokens());
    }

    void TearDown() override
    {
        os->SetActiveSys(nullptr);
        XLProgram::TearDown();
    }

    XLBuilder xl;
};

TEST_F(XLFormulas, IfElseFormulaGivesTheTokensAndTheFormulaCell)
{
    Declare(":FCT f { a b > IF a ELSE b THEN &c = }");
    Translate("f");
    ASSERT_EQ(xl.Columns().size(), 3u);
    EXPECT_EQ(xl.Columns()[2].label, "c");
    const std::string tokens =
        "44 00 00 00 44 00 00 01 0D 19 02 07 44 00 00 00 19 08 09 44 00 00 01 19 08 02 42 03 01";
    EXPECT_EQ(TokensOf("c"), tokens);

    // In data row 5 every placeholder names row 5, relative.
    const std::string row5 =
        "44 05 C0 00 44 05 C0 01 0D 19 02 07 44 05 C0 00 19 08 09 44 05 C0 01 19 08 02 42 03 01";
    EXPECT_EQ(Hex(xl.Formulas().at(2).Formula(5)), row5);
    const std::string line = xl.GetDataLine(5);
    const std::string formulaCell =
        Bytes("06 00 2E 00 05 00 02 00 40 00 00") + Double(0) + Bytes("01 1D") + Bytes(row5);
    EXPECT_EQ(Hex(line.substr(line.size() - formulaCell.size())), Hex(formulaCell));
    // The other columns stay plain NUMBER cells.
    EXPECT_EQ(Hex(line.substr(0, 19)), Hex(Bytes("03 00 0F 00 05 00 00 00 00 00 00") + Double(3)));
}

TEST_F(XLFormulas, EachTranslatedWordGivesItsTokens)
{
    struct Case {
        const char* body;
        const char* tokens;
    } cases[] = {
        {"a b + &d =", "44 00 00 00 44 00 00 01 03 15"},
        {"a b - &d =", "44 00 00 00 44 00 00 01 04 15"},
        {"2 &d =", "1F 00 00 00 00 00 00 00 40"},
        {"2.5 &d =", "1F 00 00 00 00 00 00 04 40"},
        {"INT &d =", "1E 04 00"},
        {"PTR &d =", "1E 08 00"},
        {"a 2 / &d =", "44 00 00 00 1F 00 00 00 00 00 00 00 40 06"},
        // A divisor that is itself a product, quotient or power is
        // bracketed; by 0 the program gives the dividend:
        // IF(A*B=0, A, A/(A*B)).
        {"a a b * / &d =", "44 00 00 00 44 00 00 01 05 1F 00 00 00 00 00 00 00 00 0B 19 02 07 44 00 00 00 "
                           "19 08 14 44 00 00 00 44 00 00 00 44 00 00 01 05 15 06 19 08 02 42 03 01"},
        {"a CHS ABS EXP &d =", "44 00 00 00 13 41 18 41 15"},
        {"a SIN COS TAN ATAN &d =", "44 00 00 00 41 0F 41 10 41 11 41 12"},
        // A comparison stored gives 1 or 0, as in the program: (A<B)*1.
        {"a b < &d =", "44 00 00 00 44 00 00 01 09 15 1F 00 00 00 00 00 00 F0 3F 05"},
    };
    for (const Case& c : cases) {
        xl.Clear();
        Declare(std::string(":FCT f { ") + c.body + " }");
        Translate("f");
        EXPECT_EQ(TokensOf("d"), c.tokens) << c.body;
    }
}

// The formulas compute what the program computes where the worksheet's
// operators and functions would not: integer division and MOD truncate,
// MOD keeps the dividend's sign, a restricted operation gives the operand
// or 0 (as the program's math errors are set), 0 to any power is 0, angles
// may be degrees, == and != allow the program's tolerance, a comparison is
// 1 or 0, and a store into an integer truncates and keeps the variable's
// bits. What no formula can compute gives none.
TEST_F(XLFormulas, EachFormulaComputesAsTheProgramDoes)
{
    const ArithmeticModes radians;   // restricted operations give the operand
    ArithmeticModes degrees;         // and give 0
    degrees.radiansPerUnit = kDegreesToRadians;
    degrees.restrictedGiveZero = true;
    struct Case {
        const ArithmeticModes& modes;
        const char* body;
        const char* stored;
        const char* formula;
    } cases[] = {
        {radians, "i j /", "l", "IF(D=0,C,TRUNC(C/D))"},
        {radians, "i 2 /", "l", "TRUNC(C/2)"},
        {radians, "a b /", "d", "IF(B=0,A,A/B)"},
        {radians, "i b /", "d", "IF(B=0,C,C/B)"},
        {degrees, "a b /", "d", "IF(B=0,0,A/B)"},
        {radians, "i j MOD", "l", "IF(D=0,C,SIGN(C)*MOD(ABS(C),ABS(D)))"},
        {degrees, "i j MOD", "l", "IF(D=0,0,SIGN(C)*MOD(ABS(C),ABS(D)))"},
        {radians, "a -2 MOD", "d", "SIGN(TRUNC(A))*MOD(ABS(TRUNC(A)),2)"},
        {radians, "a 0 MOD", "d", "TRUNC(A)"},
        {radians, "a b ^", "d", "IF(A=0,0,IF(AND(A<0,OR(B<>INT(B),B<-32768,B>32767)),A,A^B))"},
        {radians, "a 2 ^", "d", "IF(A=0,0,A^2)"},
        {degrees, "a 0.5 ^", "d", "IF(A=0,0,IF(A<0,0,A^0.5))"},
        {radians, "2 a ^", "d", "2^A"},
        {radians, "a SQRT", "d", "SQRT(MAX(A,0))"},
        {radians, "2 SQRT", "d", "SQRT(2)"},
        {radians, "a LOG", "d", "IF(A>0,LN(A),0)"},
        {radians, "a LGT", "d", "IF(A>0,LOG10(A),0)"},
        {degrees, "a SIN", "d", "SIN(A*0.01745329278)"},
        {degrees, "a TAN", "d", "TAN(A*0.01745329278)"},
        {degrees, "a ATAN", "d", "ATAN(A)/0.01745329278"},
        {radians, "a b <", "d", "(A<B)*1"},
        {radians, "a b >=", "d", "(A>=B)*1"},
        {radians, "i j ==", "l", "(ABS(C-D)<=2.220446049e-16)*1"},
        {radians, "a b !=", "d", "(ABS(A-B)>2.220446049e-16)*1"},
        {radians, "a b <>", "d", "(ABS(A-B)>2.220446049e-16)*1"},
        {radians, "a b > a b < +", "d", "((A>B)*1+(A<B)*1)"},
        {radians, "a b > IF a ELSE b THEN", "d", "IF(A>B,A,B)"},
        {radians, "a b > IF a b < ELSE 2 THEN", "d", "IF(A>B,(A<B)*1,2)"},
        {radians, "a b > IF a ELSE i THEN 3 *", "d", "IF(A>B,A,C)*3"},
        // Only the value on top is stored.
        {radians, "a b", "d", "B"},
        {radians, "a", "l", "TRUNC(A)"},
        {radians, "i", "l", "C"},
        {radians, "a", "n", "(MOD((TRUNC(A)+32768),65536)-32768)"},
        {radians, "i j +", "ch", "(MOD(((C+D)+128),256)-128)"},
        // Integer or real division, as the IF chooses: none.
        {radians, "a b > IF i ELSE a THEN 2 /", "d", "none"},
        // Without ELSE the IF leaves a value only when its condition holds.
        {radians, "a IF b THEN", "d", "none"},
        // A call may leave or take values: what it works on is unknown.
        {radians, "a h +", "d", "none"},
        {radians, "a b > IF h ELSE b THEN", "d", "none"},
        // Values pushed before the IF are not its branches'.
        {radians, "a b IF 2 * ELSE 3 * THEN", "d", "none"},
    };
    for (const Case& c : cases) {
        xl.Clear();
        Declare(std::string(":FCT h { 1 }\n:FCT f { ") + c.body + " &" + c.stored + " = }", true);
        Translate("f", c.modes);
        const int column = xl.Find(Variable(c.stored));
        const auto found = xl.Formulas().find(column);
        EXPECT_EQ(found == xl.Formulas().end() ? "none" : FormulaText(found->second.Formula(0)), c.formula) << c.body;
    }
}

TEST_F(XLFormulas, EachStoreEndsOneFormulaAndTheFirstForAColumnStays)
{
    Declare(":FCT f { a b + &c = a b - &d = }\n:FCT g { a &c = }\n:FCT none { a b + DROP }");
    Translate("f");
    Translate("g");
    Translate("none");
    EXPECT_EQ(TokensOf("c"), "44 00 00 00 44 00 00 01 03 15");
    EXPECT_EQ(TokensOf("d"), "44 00 00 00 44 00 00 01 04 15");
    EXPECT_EQ(xl.Formulas().size(), 2u);
    EXPECT_EQ(Hex(xl.GetDataStatus(0)), Hex(Bytes("04 00 0A 00 00 00 00 00 00 00 00 02 69 6E") +
                                            Bytes("04 00 0A 00 00 00 01 00 00 00 00 02 69 6E") +
                                            Bytes("04 00 0B 00 00 00 02 00 00 00 00 03 6F 75 74") +
                                            Bytes("04 00 0B 00 00 00 03 00 00 00 00 03 6F 75 74")));
}

TEST_F(XLFormulas, UntranslatableWordsDropOnlyTheFormulaInHand)
{
    // A local, a keyword the worksheet has no token for, and a string, a
    // loop and a call passed over with their operands: the stores they
    // feed file nothing; the store after each is translated.
    Declare(":FCT h { 1 }\n"
            ":FCT f { ::DOUBLE x 1 x &c = a &d = }\n"
            ":FCT g { a DUP + &c = b &d = }\n"
            ":FCT s { \"text\" DROP 2 NLOOP a DROP ENDLOOP LOOP 1 BREAKIF ENDLOOP a &c = h b &d = }");
    for (const char* name : {"f", "g", "s"}) {
        xl.ClearFcts();
        Translate(name);
        EXPECT_EQ(TokensOf("c"), "none") << name;
        EXPECT_EQ(TokensOf("d"), name == std::string("f") ? "44 00 00 00" : "44 00 00 01") << name;
    }
}

TEST_F(XLFormulas, StoresInsideAnIfAreNotTranslated)
{
    struct Case {
        const char* body;
        const char* c;
        const char* d;
    } cases[] = {
        {"a IF b &c = THEN", "none", "none"},
        {"a IF b &c = ELSE a &c = THEN", "none", "none"},
        // The store after the THEN starts afresh...
        {"a IF b &c = THEN a &d =", "none", "44 00 00 00"},
        // ...unless its tokens began inside the branch.
        {"a IF b &c = a THEN &d =", "none", "none"},
        {"a IF b &c = ELSE a THEN &d =", "none", "none"},
    };
    for (const Case& c : cases) {
        xl.Clear();
        Declare(std::string(":FCT f { ") + c.body + " }");
        Translate("f");
        EXPECT_EQ(TokensOf("c"), c.c) << c.body;
        EXPECT_EQ(TokensOf("d"), c.d) << c.body;
    }
}

TEST_F(XLFormulas, ControlsAreReferredToAbsolutelyAndStoresIntoThemFileNothing)
{
    Declare(":FCT f { a k * &d = a &k = }");
    xl.AddControl(Variable("k"), 2, 0);
    Translate("f");
    EXPECT_EQ(TokensOf("d"), "44 00 00 00 44 02 00 00 05");
    EXPECT_EQ(Hex(xl.Formulas().at(2).Formula(9)), "44 09 C0 00 44 02 00 00 05");
    EXPECT_EQ(xl.Find(Variable("k")), -1);
    EXPECT_EQ(xl.Formulas().size(), 1u);
}

TEST_F(XLFormulas, FormulasBeyondTheFileFieldsBecomePlainCells)
{
    // 45 terms: 268 token bytes, more than a FORMULA record holds.
    std::string sum = "a";
    for (int i = 0; i < 44; ++i)
        sum += " a +";
    Declare(":FCT huge { " + sum + " &c = }\n:FCT f { a b + &d = }");
    Translate("huge");
    Translate("f");
    EXPECT_EQ(TokensOf("c"), "none");
    const std::string formulaD = Bytes("06 00 1B 00 FF 3F 03 00 40 00 00") + Double(0) + Bytes("01 0A") +
                                 Bytes("44 FF FF 00 44 FF FF 01 03 15");
    // Row 16383, the sheet's last, is the last that a reference reaches.
    const std::string line = xl.GetDataLine(0x3FFF);
    EXPECT_EQ(Hex(line.substr(line.size() - formulaD.size())), Hex(formulaD));
    EXPECT_EQ(xl.GetDataLine(0x4000), "");
}

TEST_F(XLFormulas, TranslatingLeavesTheFunctionsReadPositionAlone)
{
    Declare(":FCT f { a b + &c = }");
    Fct* f = Function("f");
    f->SetMarker(4);
    Translate("f");
    EXPECT_EQ(f->GetMarker(), 4);
    EXPECT_EQ(TokensOf("c"), "44 00 00 00 44 00 00 01 03 15");
}

}  // namespace
