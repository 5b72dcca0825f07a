// The CF keywords, POLY and REGRESS in programs built from source.
#include "FitFixture.h"

#include "fit/QelCurveFitMgr.h"
#include "fit/QelPolyFct.h"
#include "values/QelArray.h"

namespace {

using CurveFitKeywords = FitFixture;

// Three points on y = 1 + 2x, a fit made by CFNEW in f and one declared.
std::string WithFit(const std::string& body)
{
    return ":DOUBLE xs[3] { 0 1 2 } :DOUBLE ys[3] { 1 3 5 } :DOUBLE d[4] { 7 } :INT i[2] { 5 6 } "
           ":POLYFCT decl { 1 2 3 } :PTR f xs :CHAR msg[40] \"\" "
           ":FCT main { 0 0 1 CFNEW &f = " +
           body + " }";
}

}  // namespace

TEST_F(CurveFitKeywords, WrongOperandsAreReportedAsTheirErrors)
{
    struct Case {
        const char* body;
        const char* error;
        std::vector<long> stack;
    };
    const Case cases[] = {
        {"5 CFVALID", "ERROR: CurveFitter required", {}},
        {"f CFFREE f CFVALID", "ERROR: CurveFitter required", {}},
        // Not fatal: CFFIT answers 0, and an array popped stays popped.
        {"xs 3 f CFFIT 9", "ERROR: Numeric Array required", {0, 9}},
        {"3 xs f CFFIT", "ERROR: Numeric Array required", {3, 0}},
        {"3 4 POLY", "ERROR: Numeric Array required", {}},
        {"d 0 SETREADY d 2 POLY", "ERROR: Array contains insufficient data", {0}},
        {"1 xs ys REGRESS", "ERROR: DOUBLE array required", {}},
        // Not fatal: 0 and the output array untouched.
        {"1 xs i d REGRESS d 1 PICK VAL", "ERROR: Array size too small", {0, 7}},
        {"2 xs ys i REGRESS i 1 PICK VAL", "ERROR: Array size too small", {0, 5}},
    };
    for (const Case& c : cases) {
        const auto errors = RunProgram(WithFit(c.body));
        ASSERT_EQ(1u, errors.size()) << c.body;
        EXPECT_EQ(c.error, errors[0]) << c.body;
        if (types.back() == rtNotFatal) {
            EXPECT_EQ(c.stack, Numbers()) << c.body;
        }
    }
}

TEST_F(CurveFitKeywords, FitsEvaluatesAndReadsTheStatistics)
{
    ASSERT_TRUE(RunProgram(WithFit("xs ys f CFFIT f CFVALID 4 f CFVAL 1 9 f CFINV 1 f CFSTATS "
                                   "0 f CFSTATS 6 f CFSTATS 5 f CFSTATS"))
                    .empty());
    const std::vector<double> r = Reals();
    ASSERT_EQ(8u, r.size());
    EXPECT_EQ(1, r[0]);
    EXPECT_EQ(1, r[1]);
    EXPECT_NEAR(9, r[2], 1e-12);
    EXPECT_NEAR(4, r[3], 1e-12);
    EXPECT_NEAR(1, r[4], 1e-12);
    EXPECT_EQ(0, r[5]);
    EXPECT_EQ(0, r[6]);
    EXPECT_NEAR(0, r[7], 1e-20);
}

TEST_F(CurveFitKeywords, CffitTakesAPowerAndAFlagWhenGiven)
{
    // One number: the power only. Two: the lower one is the flag.
    ASSERT_TRUE(RunProgram(WithFit("xs ys 2 f CFFIT DROP 0 f CFCOEFFS 2 f CFCOEFFS "
                                   "xs ys 1 1 f CFFIT DROP 0 f CFCOEFFS 1 f CFCOEFFS"))
                    .empty());
    const std::vector<double> r = Reals();
    ASSERT_EQ(4u, r.size());
    EXPECT_NEAR(1, r[0], 1e-9);
    EXPECT_NEAR(0, r[1], 1e-9);
    EXPECT_EQ(0, r[2]);  // through the origin
    EXPECT_NEAR(2.6, r[3], 1e-9);
}

TEST_F(CurveFitKeywords, ErrorTextsFollowTheStateOfTheStatistics)
{
    // Never fitted: empty. Failed: the message. Fitted again: empty.
    ASSERT_TRUE(RunProgram(WithFit("msg f CFERR msg \"[%s]\" PRINT "
                                   "xs ys 5 f CFFIT DROP msg f CFERR msg \"[%s]\" PRINT "
                                   "xs ys 1 f CFFIT DROP msg f CFERR msg \"[%s]\" PRINT "
                                   "msg READY"))
                    .empty());
    EXPECT_EQ(std::vector<long>{0}, Numbers());
}

TEST_F(CurveFitKeywords, CoefficientsGoToDoubleArraysOrOneByOne)
{
    ASSERT_TRUE(RunProgram(WithFit("d decl CFCOEFFS d READY d 3 PICK VAL "
                                   "7 decl CFCOEFFS -1 decl CFCOEFFS i decl CFCOEFFS"))
                    .empty());
    // The int array is not taken: it stays below the 0 pushed for it.
    Stack& stack = app->OperandStack();
    EXPECT_EQ(0, stack.PopDouble());
    EXPECT_EQ(Symbol("i"), stack.PopAndResolve());
    EXPECT_EQ((std::vector<double>{3, 3, 0, 0}), Reals());
}

TEST_F(CurveFitKeywords, RegressClampsTheOrderAndFillsTheArrayAfterAFailure)
{
    // Order 0 fits a line; with the flag c0 is 0.
    ASSERT_TRUE(RunProgram(WithFit("0 xs ys d REGRESS d READY 1 xs ys d 1 REGRESS DROP d 1 PICK VAL")).empty());
    std::vector<double> r = Reals();
    ASSERT_EQ(3u, r.size());
    EXPECT_DOUBLE_EQ(6, r[0]);
    EXPECT_EQ(2, r[1]);
    EXPECT_EQ(0, r[2]);

    // One x twice: 0, and the mean of y with 0.
    ASSERT_TRUE(RunProgram(":DOUBLE x[2] { 3 3 } :DOUBLE y[2] { 1 2 } :DOUBLE d[2] { 0 } "
                           ":FCT main { 1 x y d REGRESS d 1 PICK VAL d 2 PICK VAL }")
                    .empty());
    r = Reals();
    EXPECT_EQ((std::vector<double>{0, 1.5, 0}), r);

    // Order 25 fits order 10: eleven coefficients.
    ASSERT_TRUE(RunProgram(":DOUBLE x[12] { 0 1 2 3 4 5 6 7 8 9 10 11 } :DOUBLE d[11] { 0 } "
                           ":FCT main { 25 x x d REGRESS DROP d READY }")
                    .empty());
    EXPECT_EQ(std::vector<long>{11}, Numbers());
}

TEST_F(CurveFitKeywords, FitsOfCfnewBelongToTheProgramAndDeclaredOnesStay)
{
    ASSERT_TRUE(RunProgram(WithFit("decl CFFREE 2 decl CFVAL f")).empty());
    const QelPtr made = app->OperandStack().PopAndResolve();
    EXPECT_EQ(std::vector<long>{1}, Numbers());
    QelPolyFct* fit = QelPolyFct::FromHandle(made);
    ASSERT_NE(nullptr, fit);
    EXPECT_TRUE(fit->ProgramOwned());
    EXPECT_FALSE(QelPolyFct::FromHandle(Symbol("decl"))->ProgramOwned());
    app.reset();
    EXPECT_EQ(nullptr, QelPolyFct::FromHandle(made));
}

TEST_F(CurveFitKeywords, AssignmentCopiesFitsAndConvertsArrays)
{
    ASSERT_TRUE(RunProgram(":POLYFCT a { 1 2 } :POLYFCT b :DOUBLE d[1] { 0 } :INT c[3] { 4 5 6 } "
                           ":FCT main { a d = d READY a b = 1 b CFCOEFFS c a = 2 a CFCOEFFS }")
                    .empty());
    // The array grew to take both coefficients; b took a's; a took c's.
    EXPECT_EQ((std::vector<long>{2, 2, 6}), Numbers());
    EXPECT_EQ(" 1 2", QelPolyFct::FromHandle(Symbol("b"))->SValue(false));
}
