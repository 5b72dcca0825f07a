#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "values/NumberConversion.h"
#include "values/QelArray.h"

// Conversions of numbers into array elements. Reals are truncated toward
// zero for whole-number elements (TruncToLong: a NaN or a real outside the
// 64-bit range gives 0); narrow elements keep the low bits.
namespace qel_elements {

inline float ToFloat(double d)
{
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

template <typename T> struct Traits;

template <> struct Traits<int8_t> {
    static int8_t FromLong(long v) { return LowByte(v); }
    static int8_t FromDouble(double d) { return FromLong(TruncToLong(d)); }
    static int8_t FromValue(const QelPtr& v) { return FromLong(v.LValue()); }
    static long ToLong(int8_t e) { return e; }
    static double ToDouble(int8_t e) { return e; }
};

template <> struct Traits<int16_t> {
    static int16_t FromLong(long v) { return LowShort(v); }
    static int16_t FromDouble(double d) { return FromLong(TruncToLong(d)); }
    static int16_t FromValue(const QelPtr& v) { return FromLong(v.LValue()); }
    static long ToLong(int16_t e) { return e; }
    static double ToDouble(int16_t e) { return e; }
};

template <> struct Traits<int64_t> {
    static int64_t FromLong(long v) { return v; }
    static int64_t FromDouble(double d) { return TruncToLong(d); }
    static int64_t FromValue(const QelPtr& v) { return v.LValue(); }
    static long ToLong(int64_t e) { return e; }
    static double ToDouble(int64_t e) { return static_cast<double>(e); }
};

template <> struct Traits<float> {
    static float FromLong(long v) { return static_cast<float>(v); }
    static float FromDouble(double d) { return ToFloat(d); }
    static float FromValue(const QelPtr& v) { return ToFloat(v.DValue()); }
    static long ToLong(float e) { return TruncToLong(e); }
    static double ToDouble(float e) { return e; }
};

template <> struct Traits<double> {
    static double FromLong(long v) { return static_cast<double>(v); }
    static double FromDouble(double d) { return d; }
    static double FromValue(const QelPtr& v) { return v.DValue(); }
    static long ToLong(double e) { return TruncToLong(e); }
    static double ToDouble(double e) { return e; }
};

}  // namespace qel_elements

// The storage and conversions shared by the numeric arrays: a contiguous
// vector of exactly Size() elements and a scratch fake element.
template <class Derived, typename T, QelType kCode, QelType kElement>
class QelTypedArray : public QelArray {
public:
    using Element = T;
    using Conv = qel_elements::Traits<T>;

    // An array too large to hold is made empty.
    explicit QelTypedArray(uint32_t n = 0) : data(Charged(Fits(n, sizeof(T)) ? n : 0, sizeof(T)))
    {
        size_ = static_cast<uint32_t>(data.size());
        elementSize_ = sizeof(T);
        Placed();
    }
    // A copy keeps the fields, the lock and the whole storage; its fake
    // element starts at zero.
    QelTypedArray(const QelTypedArray& other) : QelArray(other), data(ChargedCopy(other.data)) { Placed(); }

    QelType Code() const override { return kCode; }
    QelType ElementType() const override { return kElement; }
    QelPtr Clone() const override
    {
        return static_cast<ComplexObject*>(new Derived(static_cast<const Derived&>(*this)))->HandleAs(kCode);
    }
    QelPtr This() override { return HandleAs(kCode); }
    QelPtr FakeElement() override { return QelPtr(kElement, &fake); }
    void _Resize(uint32_t n) override { moved_.Resize(data, n, kMaxStorageBytes / sizeof(T), storage_); }
    void* TheData(uint32_t i) override { return data.data() + i; }

    double GetDouble(uint32_t i) const override { return i < size_ ? Conv::ToDouble(data[i]) : 0.0; }
    long GetLong(uint32_t i) const override { return i < size_ ? Conv::ToLong(data[i]) : 0; }
    int16_t AppendLong(long value) override { return Store(Conv::FromLong(value)); }
    int16_t AppendDouble(double value) override { return Store(Conv::FromDouble(value)); }
    void Set(uint32_t i, const QelPtr& value) override
    {
        if (i < size_)
            data[i] = Conv::FromValue(value);
    }

    // The elements, size_ long.
    const std::vector<T>& Elements() const { return data; }
    // Element i in the storage, as GetPtr gives it; null at or beyond the
    // size (where GetPtr gives the fake element).
    T* ElementInside(uint32_t i) { return i < size_ ? data.data() + i : nullptr; }

protected:
    int16_t Store(T element)
    {
        const long at = AppendSlot();
        if (at < 0)
            return -1;
        data[static_cast<size_t>(at)] = element;
        return 0;
    }

    std::vector<T> data;
    T fake{};
};

// Whole numbers read from text as integer literals ("0x" hex, 'c' constants).
class QelIntArray : public QelTypedArray<QelIntArray, int16_t, qtIntArray, qtInt> {
public:
    using QelTypedArray::QelTypedArray;
    int16_t Append(const char* text) override;
};

class QelLongArray : public QelTypedArray<QelLongArray, int64_t, qtLongArray, qtLong> {
public:
    using QelTypedArray::QelTypedArray;
    int16_t Append(const char* text) override;
};

class QelFloatArray : public QelTypedArray<QelFloatArray, float, qtFloatArray, qtFloat> {
public:
    using QelTypedArray::QelTypedArray;
    int16_t Append(const char* text) override;
};

class QelDoubleArray : public QelTypedArray<QelDoubleArray, double, qtDoubleArray, qtDouble> {
public:
    using QelTypedArray::QelTypedArray;
    int16_t Append(const char* text) override;
};
