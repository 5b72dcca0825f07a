#include "fit/PolyFitter.h"

#include <vector>

namespace {

const char* const kNotEnoughPoints = "Not enough points.";
const char* const kSingular = "Fit Failed: determinant = 0";
const char* const kFailed = "Fit Failed";

struct OneVariable {
    const double* x;
    bool throughOrigin;
    long m;
};

// [p, p x, p x^2, ...] with p = x through the origin, else 1.
void OneVariableRow(const void* context, long point, double* row)
{
    const auto& c = *static_cast<const OneVariable*>(context);
    const double x = c.x[point];
    double term = c.throughOrigin ? x : 1.0;
    for (long j = 0; j < c.m; ++j) {
        row[j] = term;
        term *= x;
    }
}

struct TwoVariables {
    const double* x;
    const double* y;
    int ox;
    int oy;
};

// x^a y^b for a = 0 .. ox (outer), b = 0 .. oy (inner).
void TwoVariableRow(const void* context, long point, double* row)
{
    const auto& c = *static_cast<const TwoVariables*>(context);
    long j = 0;
    double xPower = 1.0;
    for (int a = 0; a <= c.ox; ++a) {
        double yPower = 1.0;
        for (int b = 0; b <= c.oy; ++b) {
            row[j++] = xPower * yPower;
            yPower *= c.y[point];
        }
        xPower *= c.x[point];
    }
}

}  // namespace

void PolyFitter::mat_const(double* a, long rows, long cols, double value)
{
    for (long i = 0; i < rows * cols; ++i)
        a[i] = value;
}

void PolyFitter::mat_idn(double* a, long n)
{
    mat_const(a, n, n, 0.0);
    for (long i = 0; i < n; ++i)
        a[i * n + i] = 1.0;
}

void PolyFitter::mat_tran(double* dest, const double* source, long rows, long cols)
{
    for (long i = 0; i < rows; ++i)
        for (long j = 0; j < cols; ++j)
            dest[j * rows + i] = source[i * cols + j];
}

void PolyFitter::mat_mult(double* product, const double* a, long m, long n, const double* b, long p)
{
    for (long i = 0; i < m; ++i)
        for (long j = 0; j < p; ++j) {
            double sum = 0.0;
            for (long k = 0; k < n; ++k)
                sum += a[i * n + k] * b[k * p + j];
            product[i * p + j] = sum;
        }
}

double PolyFitter::mat_inv(double* inverse, double* matrix, long n)
{
    mat_idn(inverse, n);
    double determinant = 1.0;
    for (long i = 0; i < n; ++i) {
        const double pivot = matrix[i * n + i];
        determinant *= pivot;
        // No row exchanges: a zero pivot is divided by 1 and the caller
        // judges the result by the determinant alone.
        const double divisor = pivot == 0.0 ? 1.0 : pivot;
        for (long c = 0; c < n; ++c) {
            matrix[i * n + c] /= divisor;
            inverse[i * n + c] /= divisor;
        }
        for (long j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const double d = matrix[j * n + i];
            for (long c = 0; c < n; ++c) {
                matrix[j * n + c] -= d * matrix[i * n + c];
                inverse[j * n + c] -= d * inverse[i * n + c];
            }
        }
    }
    return determinant;
}

void PolyFitter::Fit(const double* x, const double* y, long n, int order, bool throughOrigin, double* coeffs)
{
    determinant_ = 0;
    if (order < 0)
        throw FitError(kFailed);
    if (n <= order)
        throw FitError(kNotEnoughPoints);
    const long m = throughOrigin ? order : order + 1;
    if (m > kMaxTerms)
        throw FitError(kFailed);
    if (throughOrigin)
        coeffs[0] = 0.0;
    const OneVariable context{x, throughOrigin, m};
    Solve(&context, &OneVariableRow, y, n, m, throughOrigin ? coeffs + 1 : coeffs);
}

void PolyFitter::Fit2(const double* x, const double* y, const double* z, long n, int ox, int oy, double* coeffs)
{
    determinant_ = 0;
    if (ox < 0 || oy < 0)
        throw FitError(kFailed);
    const long m = (long(ox) + 1) * (long(oy) + 1);
    if (n < m)
        throw FitError(kNotEnoughPoints);
    if (m > kMaxTerms)
        throw FitError(kFailed);
    const TwoVariables context{x, y, ox, oy};
    Solve(&context, &TwoVariableRow, z, n, m, coeffs);
}

// The normal matrix A'A, its inverse and the coefficients (A'A)^-1 A' y,
// formed with the same operations in the same order as the matrix routines
// would on the full design matrix A: every element of A'A is summed over
// the points in ascending order, every element of the solution operator
// (A'A)^-1 A' over the terms, and every coefficient over the points. The
// design rows are made again for each pass instead of being held, so the
// scratch grows with the terms only, never with the points.
void PolyFitter::Solve(const void* context, RowMaker makeRow, const double* observations, long n, long m,
                       double* coeffs)
{
    std::vector<double> normal(size_t(m * m), 0.0);
    std::vector<double> inverse(size_t(m * m), 0.0);
    std::vector<double> row(size_t(m), 0.0);
    try {
        for (long k = 0; k < n; ++k) {
            makeRow(context, k, row.data());
            for (long i = 0; i < m; ++i)
                for (long j = 0; j < m; ++j)
                    normal[size_t(i * m + j)] += row[size_t(i)] * row[size_t(j)];
        }
        determinant_ = mat_inv(inverse.data(), normal.data(), m);

        for (long j = 0; j < m; ++j)
            coeffs[j] = 0.0;
        for (long k = 0; k < n; ++k) {
            makeRow(context, k, row.data());
            for (long j = 0; j < m; ++j) {
                double operatorElement = 0.0;
                for (long l = 0; l < m; ++l)
                    operatorElement += inverse[size_t(j * m + l)] * row[size_t(l)];
                coeffs[j] += operatorElement * observations[k];
            }
        }
        // The coefficients stay in the output: callers read them after a
        // singular fit too.
        if (determinant_ == 0.0)
            throw FitError(kSingular);
    } catch (const FitError&) {
        throw;
    } catch (...) {
        throw FitError(kFailed);
    }
}
