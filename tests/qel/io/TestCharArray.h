#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "values/QelArray.h"

// A plain char array for path tests, following the array rules the path
// relies on: appends go at the ready count and grow a full unlocked array by
// one element, a locked array never changes its size, and raising the ready
// count past the size grows the array. It implements every operation that
// any form of the array base may leave abstract, without relying on which.
class TestCharArray : public QelArray {
public:
    explicit TestCharArray(uint32_t capacity, const std::string& text = {}, bool locked = false) {
        storage_.assign(std::max<size_t>(capacity, text.size()), '\0');
        std::memcpy(storage_.data(), text.data(), text.size());
        size_ = static_cast<uint32_t>(storage_.size());
        ready_ = static_cast<uint32_t>(text.size());
        locked_ = locked;
        elementSize_ = 1;
    }

    std::string ReadyText() const { return std::string(storage_.data(), ready_); }

    // The array base.
    QelType ElementType() const { return qtChar; }
    void SetReady(uint32_t n) {
        if (n > size_)
            Resize(n);
        ready_ = std::min(n, size_);
    }
    void Resize(uint32_t n) {
        if (locked_)
            return;
        _Resize(n);
        ready_ = std::min(ready_, n);
        size_ = n;
    }
    void _Resize(uint32_t n) { storage_.resize(n, '\0'); }
    double GetDouble(uint32_t i) const { return static_cast<double>(GetLong(i)); }
    long GetLong(uint32_t i) const { return i < size_ ? static_cast<signed char>(storage_[i]) : 0; }
    QelPtr GetPtr(uint32_t i) { return i < size_ ? QelPtr(qtChar, &storage_[i]) : FakeElement(); }
    QelPtr This() { return QelPtr(qtCharArray, static_cast<ComplexObject*>(this)); }
    QelPtr FakeElement() { return QelPtr(qtChar, &fake_); }
    int16_t AppendLong(long value) {
        if (ready_ == size_) {
            if (locked_)
                return -1;
            Resize(size_ + 1);
        }
        storage_[ready_++] = static_cast<char>(value & 0xFF);
        return 0;
    }
    int16_t AppendDouble(double value) { return AppendLong(static_cast<long>(value)); }
    int16_t Append(const char* text) {
        for (; text && *text; ++text)
            if (AppendLong(*text) != 0)
                return -1;
        return 0;
    }
    void* TheData(uint32_t i) { return storage_.data() + i; }
    void Set(uint32_t i, const QelPtr& value) {
        if (i < size_)
            storage_[i] = static_cast<char>(value.LValue());
    }
    bool Compare(const QelArray& other) const { return &other == this; }
    uint32_t SetAll(double) { return 0; }
    uint32_t SetAll(long) { return 0; }

    // The compound-value interface.
    QelType Code() const { return qtCharArray; }
    QelPtr Clone() const { return QelPtr(); }
    bool SetValue(const char*) { return false; }
    bool SetValue(const std::string&) { return false; }
    bool SetValue(const QelPtr&) { return false; }
    std::string SValue(bool) const { return ReadyText(); }

private:
    std::vector<char> storage_;
    char fake_ = 0;
};
