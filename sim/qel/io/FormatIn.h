#pragma once

#include <cstdint>
#include <functional>

#include "io/FormatBase.h"
#include "values/PathTypes.h"
#include "values/QelPtr.h"

class IOPath;
class Stack;

// The ENTER format interpreter: reads a format from one path and fills the
// variables on the operand stack from an input path, one variable for each
// conversion (the first conversion fills the item right below the format).
// Blanks in the format skip white space of the input, other characters
// read through their next occurrence, "%%" through the next "%", and "%x"
// pops a string and reads through it. A conversion is
// "%[*][(repeat)][width]...letter" with the letters "dxrfcs".
//
// A conversion with no variable (the stack is empty, or an element of a
// pointer array resolves to nothing) reads its whole item as it would for
// one and counts nothing; so does a discarding one ("%*"), whose repeat
// group reads on. A number on the stack is a variable of its own (an
// integer a LONG, a real a DOUBLE): it takes the value, is dropped and
// counts.
//
// Self-containing pointer arrays stop with run-time error 54 after 100
// nested levels.
class FormatIn : public FormatBase {
public:
    FormatIn(IOPath* format, IOPath* input) : format_(format), input_(input) {}

    // Reads the whole format against the stack; the number of variables
    // assigned. The end of the input does not end the format: each further
    // conversion drops its variable unassigned.
    long Enter(Stack& stack);

    // Performs literal directives and reads the next conversion: 1 when one
    // is ready, -1 when the format ended. Without a stack "%x" pops nothing.
    int16_t parse_in_format(Stack* stack);

    // One variable: pointer arrays element by element, else io_enter3; the
    // count of variables assigned, or -1 when the input ended before a
    // variable that is no pointer array. A pointer array that meets the end
    // of the input stays on the stack and counts the elements assigned.
    long io_enter2(Stack& stack, const QelPtr& item);
    // One conversion with its repeat group: 0 read, 1 nothing found, -1 end
    // of input (never -1 with a repeat group).
    int16_t io_enter3(const QelPtr& item);
    // One read: 0 read and stored, 1 nothing matching or refused, -1 end of
    // input.
    int16_t io_enter4(const QelPtr& item, SkipType skip);
    int16_t StdString(const QelPtr& item);
    // Skips blanks and tabs: 1 when more data follow on this line, 0 at a
    // line end or the end of the input.
    int16_t PositionForNextEnter();

    int16_t Letter() const { return letter_; }
    int16_t Radix() const { return radix_; }
    int16_t Width() const { return width_; }
    int16_t Repeat() const { return repeat_; }
    bool Discarding() const { return discard_ != 0; }

private:
    enum class ElementsEnd { Done, FormatEnded, InputEnded };
    // The elements of a pointer array, counting the assigned ones.
    ElementsEnd EnterElements(Stack& stack, const QelPtr& item, int depth, long& assigned);
    // Reads the input through the next occurrence of the byte (case ignored).
    void ReadThroughByte(short c);

    IOPath* format_;
    int16_t repeat_ = kNoRepeat;
    int16_t letter_ = 0;
    int16_t radix_ = 10;
    int16_t discard_ = 0;
    int16_t width_ = 0;
    IOPath* input_;
};

// The one-line edit of keyboard input: fills the empty buffer path it is
// given and says whether the user accepted the line. Keyboard input is only
// ever read through it.
using LineEditor = std::function<bool(IOPath* line)>;

// The body of ENTER and SENTER: pops the char-array format (fatal run-time
// error 6 when the top is no char array) and enters from the input. From
// the keyboard (a path of type 0, or none) the user first edits one line
// with the editor; nothing is read when it is escaped (or when there is no
// editor), and the line's error code is copied to the keyboard path. The
// number of variables assigned.
long EnterFromStack(Stack& stack, IOPath* input, const LineEditor& editor);
