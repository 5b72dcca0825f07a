#pragma once

#include <string>

// A fit that cannot be made: carries its message from the fitter to the
// polynomial that records it. Thrown by value, caught by reference.
class FitError {
public:
    explicit FitError(std::string message) : message_(std::move(message)) {}
    std::string getError() const { return message_; }

private:
    std::string message_;
};

// Ordinary least squares for polynomials: y = f(x) of one order, optionally
// through the origin, and z = f(x, y) of orders ox and oy. The normal
// matrix is inverted by Gauss-Jordan elimination without row exchanges; its
// determinant is kept for the caller. Failures throw FitError.
//
// Matrices are dense, row-major arrays of doubles owned by the caller:
// element (i, j) of a matrix with c columns is at i * c + j.
class PolyFitter {
public:
    // The most terms (coefficients) one fit solves for. Larger systems are
    // refused: their normal equations are numerically meaningless long
    // before this, and their cost would stall the instrument.
    static constexpr int kMaxTerms = 100;

    PolyFitter() = default;
    PolyFitter(const PolyFitter&) = default;
    PolyFitter& operator=(const PolyFitter&) = default;
    virtual ~PolyFitter() = default;

    // The determinant of the normal matrix of the most recent fit; 0 after
    // a fit that lacked points.
    virtual double Determinant() const { return determinant_; }

    // Fits the n points (x[i], y[i]); coeffs receives order + 1 values, the
    // coefficient of x^i at index i (index 0 is 0 through the origin).
    virtual void Fit(const double* x, const double* y, long n, int order, bool throughOrigin, double* coeffs);
    // Fits z[i] = f(x[i], y[i]); coeffs receives (ox + 1) * (oy + 1) values,
    // the coefficient of x^a * y^b at index a * (oy + 1) + b.
    virtual void Fit2(const double* x, const double* y, const double* z, long n, int ox, int oy, double* coeffs);

    // The matrix routines (no member state is used).
    static void mat_const(double* a, long rows, long cols, double value);
    static void mat_idn(double* a, long n);
    // dest (cols x rows) becomes the transpose of source (rows x cols).
    static void mat_tran(double* dest, const double* source, long rows, long cols);
    // product (m x p) = a (m x n) * b (n x p), each element summed over k
    // ascending from 0.
    static void mat_mult(double* product, const double* a, long m, long n, const double* b, long p);
    // Writes the inverse of the n x n matrix (which is destroyed) and gives
    // the determinant as formed during the elimination; a zero pivot makes
    // it 0 and is divided by 1 instead.
    static double mat_inv(double* inverse, double* matrix, long n);

protected:
    double determinant_ = 0;

private:
    // The design row of one point: its m entries.
    using RowMaker = void (*)(const void* context, long point, double* row);
    // Steps 6 to 8 of both fits: the normal matrix, its inverse and the
    // coefficients, for n points of m terms each.
    void Solve(const void* context, RowMaker makeRow, const double* observations, long n, long m,
               double* coeffs);
};
