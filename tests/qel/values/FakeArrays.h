/*
 * Implements the QelArray interface over std::vector storage, so that tests can drive it with
 * known contents. The double and char arrays use ready_ elements out of the size_ they have room
 * for: appends fill the spare room first, then grow the storage unless locked_ is set. Reads by
 * index are bounded by size_, not ready_, and a handle to an element past it points at fake_. The
 * handle array works from its items vector instead and refuses appended numbers and text. Handles
 * to whole arrays carry the array's type code and its ComplexObject base pointer.
 */
#pragma once

// Small arrays for testing the value core through the array interface: a
// double array and an array of handles whose text form nests its elements'.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "values/QelArray.h"

class FakeDoubleArray : public QelArray {
public:
    // Takes the values as the ready part and pads with zeros up to size; a size below the number
    // of values is ignored. Two values with size 4 give ready_ 2 and size_ 4, so two appends fit
    // before the storage grows.
    explicit FakeDoubleArray(std::vector<double> values, uint32_t size = 0) : data_(std::move(values))
    {
        ready_ = static_cast<uint32_t>(data_.size());
        if (size > data_.size())
            data_.resize(size);
        size_ = static_cast<uint32_t>(data_.size());
        elementSize_ = sizeof(double);
    }
    QelType Code() const override { return qtDoubleArray; }
    // The copy is a new heap object with its own data_. The cast to ComplexObject* gives the
    // handle the same base pointer that This and HandleOf use.
    QelPtr Clone() const override { return QelPtr(qtDoubleArray, static_cast<ComplexObject*>(new FakeDoubleArray(*this))); }
    bool SetValue(const char*) override { return false; }
    bool SetValue(const std::string&) override { return false; }
    bool SetValue(const QelPtr&) override { return false; }
    std::string SValue(bool braces) const override
    {
        // Lists the ready part alone, so spare room never shows in the text.
        std::string s = braces ? "{ " : "";
        for (uint32_t i = 0; i < ready_; ++i)
            s += std::to_string(data_[i]) + " ";
        return braces ? s + " }" : s;
    }
    QelType ElementType() const override { return qtDouble; }
    void SetReady(uint32_t n) override
    {
        // Unlocked, the array grows to n and the new elements are zeros that count as ready.
        // Locked, n is cut to size_: with size_ 3, SetReady(5) leaves ready_ at 3.
        if (n > size_ && !locked_) {
            data_.resize(n);
            size_ = n;
        }
        ready_ = std::min(n, size_);
    }
    double GetDouble(uint32_t i) const override { return i < size_ ? data_[i] : 0; }
    long GetLong(uint32_t i) const override { return i < size_ ? static_cast<long>(data_[i]) : 0; }
    // An index past size_ yields a handle to fake_, so a store through it lands there and not in
    // the elements.
    QelPtr GetPtr(uint32_t i) override { return QelPtr(qtDouble, i < size_ ? &data_[i] : &fake_); }
    int16_t AppendLong(long v) override { return AppendDouble(static_cast<double>(v)); }
    int16_t AppendDouble(double v) override
    {
        // Spare room is filled even when the array is locked; the lock matters once ready_ has
        // reached size_, where -1 reports the refusal.
        if (ready_ < size_) {
            data_[ready_++] = v;
            return 0;
        }
        if (locked_)
            return -1;
        data_.push_back(v);
        size_ = ready_ = static_cast<uint32_t>(data_.size());
        return 0;
    }
    void* TheData(uint32_t i) override { return data_.data() + i; }
    bool Compare(const QelArray& other) const override
    {
        auto* o = dynamic_cast<const FakeDoubleArray*>(&other);
        // Compares the ready parts byte for byte, ignoring spare room. Hence 0.0 and -0.0 differ
        // although == calls them equal, and an array of another class is never equal.
        return o && o->ready_ == ready_ && std::memcmp(o->data_.data(), data_.data(), ready_ * sizeof(double)) == 0;
    }
    uint32_t SetAll(double v) override
    {
        const uint32_t n = ready_;
        // Rewinding ready_ makes the appends overwrite the old elements in place. As n is at most
        // size_, none of them needs to grow the storage, so this works on a locked array too.
        ready_ = 0;
        for (uint32_t i = 0; i < n; ++i)
            AppendDouble(v);
        return n;
    }
    uint32_t SetAll(long v) override { return SetAll(static_cast<double>(v)); }
    void _Resize(uint32_t n) override { data_.resize(n); }
    QelPtr This() override { return QelPtr(qtDoubleArray, static_cast<ComplexObject*>(this)); }
    QelPtr FakeElement() override { return QelPtr(qtDouble, &fake_); }
    // Text that does not start with a number is appended as 0, since atof reports no error.
    int16_t Append(const char* text) override { return AppendDouble(std::atof(text)); }
    void Set(uint32_t i, const QelPtr& v) override
    {
        // Spare elements can be set as well, but ready_ does not move, so such a value stays out
        // of SValue and Compare until SetReady or an append takes it in.
        if (i < size_)
            data_[i] = v.DValue();
    }

    std::vector<double> data_;
    double fake_ = 0;
};

// Elements are handles; the text form nests each element's, as pointer
// arrays do.
class FakeHandleArray : public QelArray {
public:
    QelType Code() const override { return qtPtrArray; }
    QelPtr Clone() const override { return QelPtr(qtPtrArray, static_cast<ComplexObject*>(new FakeHandleArray(*this))); }
    bool SetValue(const char*) override { return false; }
    bool SetValue(const std::string&) override { return false; }
    bool SetValue(const QelPtr&) override { return false; }
    std::string SValue(bool braces) const override
    {
        std::string s = braces ? "{ " : "";
        // Elements are asked for braces whatever the caller chose, so nested arrays stay told
        // apart even when the outer braces are left out.
        for (const QelPtr& e : items)
            s += e.SValue(true) + " ";
        return braces ? s + " }" : s;
    }
    QelType ElementType() const override { return qtPtr; }
    void SetReady(uint32_t) override {}
    double GetDouble(uint32_t) const override { return 0; }
    long GetLong(uint32_t) const override { return 0; }
    // Returns the stored handle itself, not a handle to its slot; past the end it is a default
    // QelPtr.
    QelPtr GetPtr(uint32_t i) override { return i < items.size() ? items[i] : QelPtr(); }
    int16_t AppendLong(long) override { return -1; }
    int16_t AppendDouble(double) override { return -1; }
    void* TheData(uint32_t i) override { return items.data() + i; }
    bool Compare(const QelArray& other) const override
    {
        // Equal means the same class, the same count and each pair of handles equal in order, so
        // two empty arrays are equal.
        auto* o = dynamic_cast<const FakeHandleArray*>(&other);
        if (!o || o->items.size() != items.size())
            return false;
        for (size_t i = 0; i < items.size(); ++i)
            if (!items[i].Compare(o->items[i]))
                return false;
        return true;
    }
    uint32_t SetAll(double) override { return 0; }
    uint32_t SetAll(long) override { return 0; }
    void _Resize(uint32_t) override {}
    QelPtr This() override { return QelPtr(qtPtrArray, static_cast<ComplexObject*>(this)); }
    QelPtr FakeElement() override { return QelPtr(qtPtr, nullptr); }
    int16_t Append(const char*) override { return -1; }
    void Set(uint32_t, const QelPtr&) override {}

    std::vector<QelPtr> items;
};

// Takes the type from the virtual Code, so one helper serves every array class here. It wraps the
// given array and makes no copy.
inline QelPtr HandleOf(QelArray* array)
{
    return QelPtr(array->Code(), static_cast<ComplexObject*>(array));
}

// A char array: the text is its ready part.
class FakeCharArray : public QelArray {
public:
    // Padding up to size is zero bytes beyond ready_: "AB" with size 5 has room for three more
    // characters while Text still gives "AB".
    explicit FakeCharArray(const std::string& text, uint32_t size = 0) : data_(text.begin(), text.end())
    {
        ready_ = static_cast<uint32_t>(data_.size());
        if (size > data_.size())
            data_.resize(size);
        size_ = static_cast<uint32_t>(data_.size());
        elementSize_ = 1;
    }
    // The length comes from ready_, not from a terminating zero, so zero bytes inside the ready
    // part are kept.
    std::string Text() const { return std::string(data_.data(), ready_); }
    QelType Code() const override { return qtCharArray; }
    QelPtr Clone() const override { return QelPtr(qtCharArray, static_cast<ComplexObject*>(new FakeCharArray(*this))); }
    bool SetValue(const char*) override { return false; }
    bool SetValue(const std::string&) override { return false; }
    bool SetValue(const QelPtr&) override { return false; }
    std::string SValue(bool) const override { return Text(); }
    QelType ElementType() const override { return qtChar; }
    // Unlike the double array's, this never grows the storage, locked or not.
    void SetReady(uint32_t n) override { ready_ = std::min(n, size_); }
    double GetDouble(uint32_t i) const override { return GetLong(i); }
    // Goes through plain char, so bytes above 127 read as negative numbers where char is signed.
    long GetLong(uint32_t i) const override { return i < size_ ? data_[i] : 0; }
    QelPtr GetPtr(uint32_t i) override { return QelPtr(qtChar, i < size_ ? &data_[i] : &fake_); }
    int16_t AppendLong(long v) override
    {
        if (ready_ < size_) {
            data_[ready_++] = static_cast<char>(v);
            return 0;
        }
        if (locked_)
            return -1;
        data_.push_back(static_cast<char>(v));
        size_ = ready_ = static_cast<uint32_t>(data_.size());
        return 0;
    }
    // The fraction is cut off first: 65.9 appends character 65.
    int16_t AppendDouble(double v) override { return AppendLong(static_cast<long>(v)); }
    void* TheData(uint32_t i) override { return data_.data() + i; }
    bool Compare(const QelArray&) const override { return false; }
    uint32_t SetAll(double) override { return 0; }
    uint32_t SetAll(long) override { return 0; }
    // From here on an append to a full array returns -1, while spare room can still be filled.
    void Lock() { locked_ = true; }

    std::vector<char> data_;
    char fake_ = 0;
};
