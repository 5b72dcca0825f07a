// The least-squares fitter: one- and two-variable fits, their failures and
// the Gauss-Jordan inversion without row exchanges.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fit/PolyFitter.h"

namespace {

struct Outcome {
    std::string error;  // empty when the fit succeeded
    std::vector<double> coeffs;
    double determinant = 0;
};

Outcome FitLine(const std::vector<double>& x, const std::vector<double>& y, int order, bool throughOrigin)
{
    PolyFitter fitter;
    Outcome out;
    out.coeffs.assign(size_t(std::max(order, 0)) + 1, -7.0);  // marks what the fit did not write
    try {
        fitter.Fit(x.data(), y.data(), long(x.size()), order, throughOrigin, out.coeffs.data());
    } catch (const FitError& failure) {
        out.error = failure.getError();
    }
    out.determinant = fitter.Determinant();
    return out;
}

// The fit as the matrix routines state it on the whole design matrix: A'A
// inverted, then (A'A)^-1 A' times y. The fitter must give the same bits.
std::vector<double> ReferenceFit(const std::vector<double>& x, const std::vector<double>& y, int order)
{
    const long n = long(x.size());
    const long m = order + 1;
    std::vector<double> a(size_t(n * m));
    std::vector<double> at(size_t(m * n));
    std::vector<double> normal(size_t(m * m));
    std::vector<double> inverse(size_t(m * m));
    std::vector<double> solution(size_t(m * n));
    std::vector<double> coeffs(static_cast<size_t>(m));
    for (long i = 0; i < n; ++i) {
        double term = 1;
        for (long j = 0; j < m; ++j) {
            a[size_t(i * m + j)] = term;
            term *= x[size_t(i)];
        }
    }
    PolyFitter::mat_tran(at.data(), a.data(), n, m);
    PolyFitter::mat_mult(normal.data(), at.data(), m, n, a.data(), m);
    PolyFitter::mat_inv(inverse.data(), normal.data(), m);
    PolyFitter::mat_mult(solution.data(), inverse.data(), m, m, at.data(), n);
    PolyFitter::mat_mult(coeffs.data(), solution.data(), m, n, y.data(), 1);
    return coeffs;
}

}  // namespace

TEST(PolyFitter, FitsLinesAndReportsWhatCannotBeFitted)
{
    const std::vector<double> x{0, 1, 2};
    const std::vector<double> y{1, 3, 5};

    Outcome line = FitLine(x, y, 1, false);
    EXPECT_EQ("", line.error);
    EXPECT_NEAR(1, line.coeffs[0], 1e-12);
    EXPECT_NEAR(2, line.coeffs[1], 1e-12);
    EXPECT_DOUBLE_EQ(6, line.determinant);

    Outcome exact = FitLine(x, y, 2, false);
    EXPECT_EQ("", exact.error);
    EXPECT_NEAR(0, exact.coeffs[2], 1e-9);

    // Too few points: nothing is written and the determinant reads 0.
    Outcome tooFew = FitLine(x, y, 3, false);
    EXPECT_EQ("Not enough points.", tooFew.error);
    EXPECT_EQ(0, tooFew.determinant);
    EXPECT_EQ(std::vector<double>(4, -7.0), tooFew.coeffs);

    // Through the origin: c0 is 0, and order k still needs k + 1 points.
    Outcome origin = FitLine({1, 2}, {2, 4}, 1, true);
    EXPECT_EQ("", origin.error);
    EXPECT_EQ(0, origin.coeffs[0]);
    EXPECT_NEAR(2, origin.coeffs[1], 1e-12);
    EXPECT_EQ("Not enough points.", FitLine({1}, {2}, 1, true).error);

    // One x twice: a zero pivot. The coefficients of the divisor-1
    // elimination are still written: the mean of y and 0.
    Outcome singular = FitLine({3, 3}, {1, 2}, 1, false);
    EXPECT_EQ("Fit Failed: determinant = 0", singular.error);
    EXPECT_EQ(0, singular.determinant);
    EXPECT_DOUBLE_EQ(1.5, singular.coeffs[0]);
    EXPECT_EQ(0, singular.coeffs[1]);

    // A NaN determinant is not zero: the fit succeeds with NaN coefficients.
    Outcome nan = FitLine({0, NAN, 2}, y, 1, false);
    EXPECT_EQ("", nan.error);
    EXPECT_TRUE(std::isnan(nan.determinant));
    EXPECT_TRUE(std::isnan(nan.coeffs[1]));
}

TEST(PolyFitter, RefusesNegativeOrdersAndOversizedSystems)
{
    std::vector<double> many(300);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = double(i) / 300;
    EXPECT_EQ("Fit Failed", FitLine({0, 1, 2}, {1, 3, 5}, -1, false).error);
    EXPECT_EQ("Fit Failed", FitLine(many, many, PolyFitter::kMaxTerms, false).error);

    PolyFitter fitter;
    double coeffs[4] = {};
    const double v[4] = {0, 1, 0, 1};
    EXPECT_THROW(fitter.Fit2(v, v, v, 4, -1, 1, coeffs), FitError);
}

TEST(PolyFitter, GivesTheSameBitsAsTheMatrixFormOfTheSolution)
{
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 0; i < 40; ++i) {
        x.push_back(0.37 * i - 3.1);
        y.push_back(std::sin(0.37 * i) * 5 + 0.01 * i * i);
    }
    for (int order : {1, 2, 4, 6}) {
        Outcome fitted = FitLine(x, y, order, false);
        ASSERT_EQ("", fitted.error) << order;
        const std::vector<double> reference = ReferenceFit(x, y, order);
        for (size_t i = 0; i < reference.size(); ++i)
            EXPECT_EQ(reference[i], fitted.coeffs[i]) << "order " << order << " term " << i;
    }
}

TEST(PolyFitter, FitsTwoVariablesWithThePowerOfXAsTheSlowIndex)
{
    const double x[] = {0, 1, 0, 1};
    const double y[] = {0, 0, 1, 1};
    double z[4];
    for (int i = 0; i < 4; ++i)
        z[i] = 1 + 2 * x[i] + 3 * y[i] + 4 * x[i] * y[i];
    PolyFitter fitter;
    double coeffs[4] = {};
    fitter.Fit2(x, y, z, 4, 1, 1, coeffs);
    EXPECT_NEAR(1, coeffs[0], 1e-12);
    EXPECT_NEAR(3, coeffs[1], 1e-12);
    EXPECT_NEAR(2, coeffs[2], 1e-12);
    EXPECT_NEAR(4, coeffs[3], 1e-12);
    EXPECT_DOUBLE_EQ(1, fitter.Determinant());

    try {
        fitter.Fit2(x, y, z, 3, 1, 1, coeffs);
        FAIL() << "three points for four terms";
    } catch (const FitError& failure) {
        EXPECT_EQ("Not enough points.", failure.getError());
    }
    EXPECT_EQ(0, fitter.Determinant());
}

TEST(PolyFitter, InvertsWithoutRowExchanges)
{
    // Invertible with a row exchange, but the first pivot is 0.
    double matrix[4] = {0, 1, 1, 0};
    double inverse[4];
    EXPECT_EQ(0, PolyFitter::mat_inv(inverse, matrix, 2));

    double m2[4] = {4, 7, 2, 6};
    EXPECT_NEAR(10, PolyFitter::mat_inv(inverse, m2, 2), 1e-12);
    EXPECT_NEAR(0.6, inverse[0], 1e-12);
    EXPECT_NEAR(-0.7, inverse[1], 1e-12);
    EXPECT_NEAR(-0.2, inverse[2], 1e-12);
    EXPECT_NEAR(0.4, inverse[3], 1e-12);
}
