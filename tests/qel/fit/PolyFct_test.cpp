// Polynomial functions: fitting with statistics, evaluation, inversion and
// the two-variable companion.
#include <gtest/gtest.h>

#include <vector>

#include "fit/Poly2Fct.h"
#include "fit/PolyFct.h"

TEST(PolyFct, FitsWithTheStatisticsOfAStraightLine)
{
    const double x[] = {1, 2, 3, 4};
    const double y[] = {1, 3, 2, 5};
    PolyFct fit;
    fit.FitCurve(x, y, 4, 1, false);
    ASSERT_TRUE(fit.CValid());
    ASSERT_TRUE(fit.SValid());
    EXPECT_NEAR(0, fit.Coefficient(0), 1e-12);
    EXPECT_NEAR(1.1, fit.Coefficient(1), 1e-12);
    EXPECT_NEAR(2.7, fit.ResidSS(), 1e-6);
    EXPECT_NEAR(0.691429, fit.R2(), 1e-6);
    EXPECT_NEAR(1.35, fit.ErrorMeanSquare(), 1e-6);
    EXPECT_NEAR(0.519615, fit.StdErrSlope(), 1e-6);
    EXPECT_NEAR(1.423025, fit.StdErrIntercept(), 1e-6);

    // Two points: exact, and n is not above 2.
    PolyFct two(1, false);
    two.FitCurve({0, 1}, {1, 3});
    EXPECT_NEAR(1, two.R2(), 1e-12);
    EXPECT_EQ(0, two.ErrorMeanSquare());
    EXPECT_EQ(0, two.StdErrSlope());
    EXPECT_EQ(0, two.StdErrIntercept());

    // No spread in y: R2 is 0 although the fit is exact.
    PolyFct flat(1, false);
    flat.FitCurve({1, 2, 3}, {3, 3, 3});
    EXPECT_TRUE(flat.SValid());
    EXPECT_EQ(0, flat.R2());
}

TEST(PolyFct, AFailedFitLeavesItsMessageUntilTheNextFailure)
{
    PolyFct fit(3, false);
    fit.FitCurve({0, 1, 2}, {1, 3, 5});
    EXPECT_FALSE(fit.CValid());
    EXPECT_FALSE(fit.SValid());
    EXPECT_EQ("Not enough points.", fit.LastError());
    EXPECT_EQ(0, fit.Value(2));
    EXPECT_EQ(0, fit.R2());
    EXPECT_EQ(4u, fit.CCount());  // sized to the power, all zero

    const double x[] = {0, 1, 2};
    const double y[] = {1, 3, 5};
    fit.FitCurve(x, y, 3, 1, false);
    EXPECT_TRUE(fit.SValid());
    EXPECT_EQ("Not enough points.", fit.LastError());

    // A negative power fails and leaves the list as it was.
    fit.FitCurve(x, y, 3, -2, false);
    EXPECT_FALSE(fit.CValid());
    EXPECT_EQ("Fit Failed", fit.LastError());
    EXPECT_EQ(2u, fit.CCount());
}

TEST(PolyFct, EvaluatesOnlyTheTermsItHolds)
{
    PolyFct fit;
    EXPECT_EQ(0, fit.Value(2));  // nothing defined yet
    fit.Define({1, 2, 3});
    EXPECT_EQ(1, fit.Value(2));  // power 0
    fit.Define({1, 2, 3}, 2, false);
    EXPECT_EQ(17, fit.Value(2));
    EXPECT_EQ(14, fit.Slope(2));
    EXPECT_EQ(0, fit.Coefficient(5));

    // A power above the list: the missing terms count as 0.
    fit.Define({1, 2}, 6, false);
    EXPECT_EQ(5, fit.Value(2));
    EXPECT_EQ(2, fit.Slope(2));
    fit.Define({}, 3, false);
    EXPECT_EQ(0, fit.Value(2));
    EXPECT_EQ(0, fit.Slope(2));
}

TEST(PolyFct, InvertsByNewtonSteps)
{
    PolyFct line({1, 2}, false);
    EXPECT_EQ(0, line.Invert(5, nullptr));  // not valid yet
    line.Define({1, 2});
    const double zero = 0;
    const double one = 1;
    EXPECT_DOUBLE_EQ(2, line.Invert(5, &zero));
    EXPECT_DOUBLE_EQ(2, line.Invert(5, &one));
    EXPECT_DOUBLE_EQ(2, line.Invert(5, nullptr));

    PolyFct square({0, 0, 1}, false);  // power 2 from the list, not yet valid
    const double start = 3;
    EXPECT_EQ(0, square.Invert(4, &start));
    square.Define({0, 0, 1});
    EXPECT_NEAR(2, square.Invert(4, &start), 1e-6);
}

TEST(PolyFct, CopiesEverythingButTheDeterminant)
{
    PolyFct fit(1, true);
    fit.FitCurve({1, 2, 3}, {2, 4, 7});
    PolyFct copy(fit);
    EXPECT_EQ(fit.Coefficient(1), copy.Coefficient(1));
    EXPECT_TRUE(copy.SValid());
    EXPECT_TRUE(copy.ThroughOrigin());
    EXPECT_EQ(fit.R2(), copy.R2());
    EXPECT_NE(0, fit.Determinant());
    EXPECT_EQ(0, copy.Determinant());
}

TEST(Poly2Fct, EvaluatesValueAndPartialSlopes)
{
    Poly2Fct surface({1, 3, 2, 4}, 1, 1);
    EXPECT_EQ(10, surface.Value(1, 1));
    EXPECT_EQ(6, surface.SlopeX(1, 1));
    EXPECT_EQ(7, surface.SlopeY(1, 1));

    Poly2Fct fitted(1, 1);
    EXPECT_EQ(0, fitted.Value(1, 1));
    fitted.FitCurve({0, 1, 0, 1}, {0, 0, 1, 1}, {1, 3, 4, 10});
    ASSERT_TRUE(fitted.Valid());
    EXPECT_NEAR(10, fitted.Value(1, 1), 1e-12);
    EXPECT_EQ(4u, fitted.CCount());

    fitted.FitCurve({0, 1}, {0, 0}, {1, 3});
    EXPECT_FALSE(fitted.Valid());
    EXPECT_EQ(0u, fitted.CCount());

    // Fewer coefficients than the orders ask for: only those are read.
    Poly2Fct shortList(1, 1);
    shortList.Define({1, 3});
    EXPECT_EQ(4, shortList.Value(1, 1));
    EXPECT_EQ(3, shortList.SlopeY(1, 1));
    EXPECT_EQ(0, shortList.SlopeX(1, 1));
}
