#pragma once

#include <vector>

#include "values/QelArray.h"

// An array of value handles. It refers to other values and reads and writes
// through them; destroying it leaves those values alone.
class QelPtrArray : public QelArray {
public:
    // An array too large to hold is made empty.
    explicit QelPtrArray(uint32_t n = 0) : data(Charged(Fits(n, sizeof(QelPtr)) ? n : 0, sizeof(QelPtr)))
    {
        size_ = static_cast<uint32_t>(data.size());
        elementSize_ = sizeof(QelPtr);
        Placed();
    }
    QelPtrArray(const QelPtrArray& other) : QelArray(other), data(ChargedCopy(other.data)) { Placed(); }

    QelType Code() const override { return qtPtrArray; }
    QelType ElementType() const override { return qtPtr; }
    QelPtr Clone() const override;
    QelPtr This() override { return HandleAs(qtPtrArray); }
    // A pointer handle with no storage: resolving it leaves it as it is.
    QelPtr FakeElement() override { return QelPtr(qtPtr, nullptr); }
    void _Resize(uint32_t n) override
    {
        moved_.Resize(data, n, kMaxStorageBytes / sizeof(QelPtr), storage_);
    }
    void* TheData(uint32_t i) override { return data.data() + i; }

    // Reads the tokens of the text into the values that the ready_ elements
    // refer to; false when the array has no ready_ element.
    bool SetValue(const char* text) override;
    bool SetValue(const std::string& text) override;
    using QelArray::SetValue;

    double GetDouble(uint32_t i) const override { return i < size_ ? data[i].DValue() : 0.0; }
    long GetLong(uint32_t i) const override { return i < size_ ? data[i].LValue() : 0; }
    // Text and numbers are refused; a handle is stored as it is.
    int16_t Append(const char*) override { return -1; }
    int16_t AppendLong(long) override { return -1; }
    int16_t AppendDouble(double) override { return -1; }
    int16_t AppendPtr(const QelPtr& value) override;
    void Set(uint32_t i, const QelPtr& value) override
    {
        if (i < size_)
            data[i] = value;
    }

    long Find(const QelArray& other) override;
    long Find(const QelPtr& value) override;
    // Handles compare by identity (type and address).
    bool Compare(const QelArray& other) const override;

    // Stored element i followed through nested Ptr arrays by the subscripts;
    // the fake element when any step is out of range.
    QelPtr GetPtrFromSubs(uint32_t i, const std::vector<long>& subscripts);

    // The stored handle i, an empty handle outside the storage.
    QelPtr Stored(uint32_t i) const { return i < size_ ? data[i] : QelPtr(); }

private:
    // Element i followed to the value it designates.
    QelPtr ResolvedElement(uint32_t i) const;

    std::vector<QelPtr> data;
};
