#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "io/FormatBase.h"
#include "values/QelPtr.h"

class IOPath;
class QelArray;
class Stack;

// The PRINT conversion letters.
extern const char* OK_FORMATS;

// The PRINT format interpreter: reads a format from one path and writes
// text to another through its write filters, taking one operand-stack item
// for each conversion (the first conversion takes the item right below the
// format). Each conversion's directive is applied through CheckedFormat, so a
// format from a program reads exactly one value and never writes through it.
//
// Self-containing pointer arrays stop with run-time error 54 after 100
// nested levels.
class FormatOut : public FormatBase {
public:
    // Either path may be null: no format reads as an ended format, and no
    // output refuses everything.
    FormatOut(IOPath* format, IOPath* output) : format_(format), output_(output) {}

    // Prints the format against the stack items until the format ends or
    // the output refuses a literal or a 'c' character. Printed items are
    // dropped; items beyond the conversions stay.
    void Print(Stack& stack);
    // One item in its default form (no format), not dropped.
    void PrintDefault(const QelPtr& item);
    // Sets the current conversion directly, without reading a format.
    void BuildFormatOut(const std::string& directive, int16_t letter, int16_t repeat, int16_t separator);

    // Copies literal text and reads the next conversion: 1 when one is
    // ready (letter 0 after an overlong directive, written as literal text), -1
    // when the format ended or the output refused.
    int16_t parse_out_format();

    // One item: by kind (pointer arrays element by element), by type, as one
    // scalar, as one numeric array. 0 or 1 done, -1 output refused or format
    // ended.
    int16_t io_print2(Stack& stack, const QelPtr& item);
    int16_t io_print3(const QelPtr& item);
    int16_t io_print4(const QelPtr& item);
    int16_t mat_xxx_print(QelArray* array);

    // The automatic text of a real for the letter s.
    static std::string formatfloat(double value);
    // Strips the leading zeros of the exponent after the first 'E'.
    static void shorten_exp(std::string& text);

    int16_t Letter() const { return letter_; }
    int16_t Repeat() const { return repeat_; }
    int16_t Separator() const { return separator_; }
    const std::string& Directive() const { return directive_; }

    static constexpr int kMaxSpecLength = 19;   // characters between "%" and the letter

private:
    int16_t PrintElements(const QelPtr& item, int depth);
    int16_t NextSpec();
    void PrintDefaultAt(const QelPtr& item, int depth);
    // The text of an item for the letter s; false when it has none.
    bool TextFor(const QelPtr& item, std::string& text) const;
    void Write(std::string_view text);

    IOPath* format_;
    int16_t repeat_ = kNoRepeat;
    std::string directive_;
    int16_t letter_ = 0;
    int16_t separator_ = -1;
    IOPath* output_;
};

// One value formatted with a PRINT format, for other subsystems: a format
// with no conversion gives its literal text; a second conversion finds no
// item.
std::string FormattedOut(const QelPtr& item, const std::string& format);

// The body of PRINT and SPRINT: a char array on top of the stack is popped
// and taken as the format for the items below it; otherwise the top item
// alone is printed in its default form and dropped.
void PrintFromStack(Stack& stack, IOPath* output);
