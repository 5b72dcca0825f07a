#pragma once

#include <string>

#include "values/QelTypedArrays.h"

// The char array, which is also the language's string. With braces it prints
// as quoted text with backslash escapes, and it reads that form back.
class QelCharArray final : public QelTypedArray<QelCharArray, int8_t, qtCharArray, qtChar> {
public:
    using QelTypedArray::QelTypedArray;
    // Size and ready_ count are the text's length; zero bytes are kept.
    explicit QelCharArray(const std::string& text);

    // The ready_ bytes, zero bytes included.
    std::string MakeString() const;

    bool SetValue(const char* text) override;
    bool SetValue(const std::string& text) override;
    bool SetValue(const QelPtr& source) override;
    std::string SValue(bool braces) const override;
    // Each byte up to the text's zero byte.
    int16_t Append(const char* text) override;
    int16_t AppendPtr(const QelPtr& value) override;
    // Appends the bytes as AppendLong appends each, zero bytes included; the
    // number taken (fewer when a locked array is full or the largest
    // storage is reached). The storage grows once for all of them.
    size_t AppendBytes(const char* bytes, size_t count);

    // A brace list of numbers gives one character per number; any other
    // text is assigned as SetValue(string) does.
    bool Initialize(const std::string& text);
};

// String access to a char array, or to none.
class CharArrayAdapter {
public:
    explicit CharArrayAdapter(QelCharArray* array = nullptr) : array(array) {}
    std::string Get() const;
    // Replaces the text; -1 when a locked_ array could not take all of it.
    int16_t Set(const std::string& text);

private:
    QelCharArray* array;
};
