// The curve fit as a language value: text forms, the report, arrays, copies
// and the truth IF sees.
#include <gtest/gtest.h>

#include <memory>

#include "fit/QelPolyFct.h"
#include "io/BufferPath.h"
#include "values/MakeInfo.h"
#include "values/QelTypedArrays.h"
#include "values/Stack.h"

namespace {

// Prints into a memory path and returns its text, so a test can compare the whole report, line
// ends included.
std::string Report(const QelPolyFct& fit)
{
    BufferPath out(0u);
    fit.Print(&out);
    return out.MakeString();
}

}  // namespace

TEST(QelPolyFct, TextFormsReadBackThroughTheNumberScanner)
{
    QelPolyFct fit;
    // The braces bring a space each and every number its own leading space, so an empty list
    // leaves two spaces. Read back, it counts as valid coefficients, zero of them.
    EXPECT_EQ("{  }", fit.SValue(true));
    EXPECT_TRUE(fit.SetValue(fit.SValue(true)));
    EXPECT_TRUE(fit.CValid());
    EXPECT_EQ(0u, fit.CCount());

    // The comma and the x only separate numbers, and 4e1 is read as 40.
    EXPECT_TRUE(fit.SetValue("{ 1, 2.5 x 4e1 }"));
    EXPECT_EQ("{  1 2.5 40 }", fit.SValue(true));
    EXPECT_EQ(" 1 2.5 40", fit.SValue(false));
    EXPECT_FALSE(fit.SValid());
    EXPECT_EQ(0, fit.Power());  // the power stays

    QelPolyFct copy;
    EXPECT_TRUE(copy.SetValue(fit.SValue(true)));
    EXPECT_EQ(fit.SValue(false), copy.SValue(false));
}

TEST(QelPolyFct, ReportsTheCurveItsTermsAndItsStatistics)
{
    QelPolyFct line(1, false);
    // The points lie exactly on 1 + 2.5x, so Define repeats the fitted coefficients and only the
    // statistics can differ.
    line.FitCurve({0, 1, 2, 3}, {1, 3.5, 6, 8.5});
    line.Define({1, 2.5});  // the statistics of the fit are gone
    EXPECT_EQ("CurveType= Poly(1)\nf(x) = +1 +2.5x \nNo fit stats\n", Report(line));

    // Defined from text: every term of the list, whatever the power.
    QelPolyFct declared;
    declared.SetValue("{ 1 2 3 }");
    EXPECT_EQ("CurveType= Poly(0)\nf(x) = +1 +2x +3x^2 \nNo fit stats\n", Report(declared));

    QelPolyFct fitted(1, false);
    // The residuals -0.1, 0.8, -1.3 and 0.6 give SSR 2.7; over 4 - 2 degrees of freedom MSE is
    // 1.35, and R2 is 1 - 2.7/8.75.
    fitted.FitCurve({1, 2, 3, 4}, {2, 4, 3, 6});
    EXPECT_EQ("CurveType= Poly(1)\nf(x) = +1 +1.1x \nR2= 0.691429\nMSE= 1.35\nSES= 0.519615\nSEI= 1.42302\nSSR= 2.7\n",
              Report(fitted));

    QelPolyFct origin(2, true);
    origin.FitCurve({1, 2, 3}, {1, 4, 9});
    // Position 0 means the report starts with this text; the fitted terms after +0 are not
    // compared.
    EXPECT_EQ(0, Report(origin).find("CurveType= Poly(2) Constrained to (0,0)\nf(x) = +0 "));
}

TEST(QelPolyFct, ArraysGiveAndTakeTheCoefficients)
{
    QelPolyFct fit;
    // The 3 is room, not a count: the array holds no elements, and unlike the empty text it leaves
    // the fit undefined.
    QelDoubleArray empty(3);
    EXPECT_FALSE(fit.DefineFromArray(&empty));
    EXPECT_FALSE(fit.CValid());

    QelIntArray ints(3);
    ints.AppendLong(4);
    ints.AppendLong(5);
    EXPECT_TRUE(fit.SetValue(QelPtr(qtIntArray, static_cast<ComplexObject*>(&ints))));
    EXPECT_EQ(" 4 5", fit.SValue(false));

    // A locked array keeps what fits.
    QelDoubleArray locked(1);
    locked.Lock();
    fit.LoadArray(&locked);
    EXPECT_EQ(1u, locked.Ready());
    EXPECT_EQ(4, locked.GetDouble(0));

    EXPECT_FALSE(fit.SetValue(QelPtr(qtLong, nullptr)));
}

TEST(QelPolyFct, CopiesAreIndependentAndFreedHandlesAreKnown)
{
    QelPtr handle = QelPtr(qtCurveFit, nullptr).Make(MakeInfo());
    QelPolyFct* fit = QelPolyFct::FromHandle(handle);
    ASSERT_NE(nullptr, fit);
    fit->SetValue("{ 1 2 }");

    QelPtr copy = handle.Clone();
    EXPECT_NE(copy.ptr, handle.ptr);
    EXPECT_TRUE(copy.SetValue("{ 9 }"));
    EXPECT_EQ(" 1 2", fit->SValue(false));
    EXPECT_EQ("{ CurveFit }", copy.SValue(false));  // the handle's text is the type's name
    // Assigning between handles copies the coefficients into the fit already there, so the pointer
    // taken earlier sees the 9.
    EXPECT_TRUE(handle.SetValue(copy));
    EXPECT_EQ(" 9", fit->SValue(false));

    copy.Suicide();
    EXPECT_EQ(nullptr, QelPolyFct::FromHandle(copy));
    EXPECT_FALSE(handle.SetValue(copy));  // a freed fit is refused
    handle.Suicide();
}

TEST(QelPolyFct, IsTrueForIfOnlyWhenFitted)
{
    auto fit = std::make_unique<QelPolyFct>(1, false);
    Stack stack;
    const auto truth = [&] {
        stack.Push(fit->Handle());
        return stack.IF();
    };
    EXPECT_FALSE(truth());
    fit->Define({1, 2});
    EXPECT_FALSE(truth());  // coefficients only
    // These points give 1 and 2 again, so the answer changes through the fitting, not the
    // coefficients.
    fit->FitCurve({0, 1, 2}, {1, 3, 5});
    EXPECT_TRUE(truth());
    // The handle is taken while the fit lives; after the reset it must read as false.
    const QelPtr stale = fit->Handle();
    fit.reset();
    stack.Push(stale);
    EXPECT_FALSE(stack.IF());
}
