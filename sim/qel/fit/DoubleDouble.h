#pragma once

#include <cmath>

// A number held as the unevaluated sum of two doubles, hi + lo with |lo| at
// most half an ulp of hi: about 106 bits of mantissa. Sums of products kept
// this way lose nothing to cancellation until the very end, where they are
// rounded to one double. The operations are the classic error-free ones
// (two-sum, and two-product through a fused multiply-add).
struct DoubleDouble {
    double hi = 0;
    double lo = 0;

    double Value() const { return hi + lo; }

    // a + b exactly, as s + e.
    static DoubleDouble TwoSum(double a, double b)
    {
        const double s = a + b;
        const double bb = s - a;
        const double e = (a - (s - bb)) + (b - bb);
        return {s, e};
    }
    // a * b exactly, as p + e.
    static DoubleDouble TwoProduct(double a, double b)
    {
        const double p = a * b;
        return {p, std::fma(a, b, -p)};
    }

    friend DoubleDouble operator+(const DoubleDouble& a, const DoubleDouble& b)
    {
        DoubleDouble s = TwoSum(a.hi, b.hi);
        s.lo += a.lo + b.lo;
        return Normalised(s);
    }
    friend DoubleDouble operator-(const DoubleDouble& a) { return {-a.hi, -a.lo}; }
    friend DoubleDouble operator-(const DoubleDouble& a, const DoubleDouble& b) { return a + -b; }
    friend DoubleDouble operator*(const DoubleDouble& a, const DoubleDouble& b)
    {
        DoubleDouble p = TwoProduct(a.hi, b.hi);
        p.lo += a.hi * b.lo + a.lo * b.hi;
        return Normalised(p);
    }
    friend DoubleDouble operator/(const DoubleDouble& a, double b)
    {
        const double q1 = a.hi / b;
        const DoubleDouble p = TwoProduct(q1, b);
        DoubleDouble r = TwoSum(a.hi, -p.hi);
        r.lo += a.lo - p.lo;
        const double q2 = (r.hi + r.lo) / b;
        return Normalised({q1, q2});
    }

private:
    // The same number with lo made small against hi.
    static DoubleDouble Normalised(const DoubleDouble& x) { return TwoSum(x.hi, x.lo); }
};

// A running sum of doubles and exact products, added and taken away in any
// order; its error stays near the last bits of a DoubleDouble.
class CompensatedSum {
public:
    void Add(double x)
    {
        const DoubleDouble s = DoubleDouble::TwoSum(sum_.hi, x);
        sum_.hi = s.hi;
        sum_.lo += s.lo;
    }
    void AddProduct(double a, double b)
    {
        const DoubleDouble p = DoubleDouble::TwoProduct(a, b);
        Add(p.hi);
        Add(p.lo);
    }
    void SubtractProduct(double a, double b) { AddProduct(-a, b); }
    DoubleDouble Value() const { return DoubleDouble::TwoSum(sum_.hi, sum_.lo); }

private:
    DoubleDouble sum_;
};
