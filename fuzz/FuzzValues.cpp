/*
 * Turns pick letters into operands on a program's stack for the fuzz targets. Each pick becomes
 * one push, and the values behind the handles are recorded in one list that the destructor
 * empties. The set must therefore outlive any use of the handles it pushed.
 */
#include "FuzzValues.h"

#include <cstring>

#include "values/MakeInfo.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/Stack.h"

namespace vell::fuzz {

ValueSet::~ValueSet()
{
    // Newest first, so the elements of a pointer array, made after it, are destroyed before the
    // array that holds them.
    for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
        it->Suicide();
}

QelPtr ValueSet::Make(QelType type, uint32_t count)
{
    const QelPtr value = QelPtr(type, nullptr).Make(MakeInfo(count));
    owned_.push_back(value);
    return value;
}

QelPtr ValueSet::Text(const std::string& text)
{
    const QelPtr value = Make(qtCharArray, 16);
    CharArrayAdapter(static_cast<QelCharArray*>(IsArray(value))).Set(text);
    return value;
}

void ValueSet::PushPicks(Stack& stack, const std::string& picks)
{
    // Picks past the limit are dropped without an error.
    const std::size_t count = picks.size() < kMaxPicks ? picks.size() : kMaxPicks;
    for (std::size_t i = 0; i < count; ++i)
        PushPick(stack, static_cast<unsigned char>(picks[i]));
}

void ValueSet::PushPick(Stack& stack, unsigned char pick)
{
    static const char kLetters[] = "licfdnresSILRDpP";
    // strchr also finds the terminating null, so a zero byte needs its own test. Other bytes wrap
    // over the 16 letters: 'z' is 122, 122 % 16 is 10, which gives 'I'.
    if (!std::strchr(kLetters, pick) || pick == 0)
        pick = static_cast<unsigned char>(kLetters[pick % (sizeof kLetters - 1)]);
    auto numbers = [this](QelType type, std::initializer_list<double> values) {
        const QelPtr array = Make(type);
        for (double v : values)
            IsArray(array)->AppendDouble(v);
        return array;
    };
    switch (pick) {
    case 'l': stack.Push(Make(qtLong)); break;
    case 'i': stack.Push(Make(qtInt)); break;
    case 'c': stack.Push(Make(qtChar)); break;
    case 'f': stack.Push(Make(qtFloat)); break;
    case 'd': stack.Push(Make(qtDouble)); break;
    // Plain numbers and the empty handle go straight onto the stack, so the set has nothing to
    // destroy for them.
    case 'n': stack.Push(-42L); break;
    case 'r': stack.Push(3.25); break;
    case 'e': stack.Push(QelPtr()); break;
    case 's': stack.Push(Text("abc")); break;
    case 'S': stack.Push(Make(qtCharArray)); break;
    case 'I': stack.Push(numbers(qtIntArray, {1, 2, 3})); break;
    case 'L': stack.Push(numbers(qtLongArray, {-5, 0, 7})); break;
    case 'R': stack.Push(numbers(qtFloatArray, {0.5, -1.25})); break;
    case 'D': stack.Push(numbers(qtDoubleArray, {1.5, -2, 1e300})); break;
    case 'p': {
        const QelPtr array = Make(qtPtrArray);
        // Each element is recorded in the set separately from the array.
        IsArray(array)->AppendPtr(Make(qtLong));
        IsArray(array)->AppendPtr(Text("txt"));
        IsArray(array)->AppendPtr(numbers(qtDoubleArray, {0.25}));
        stack.Push(array);
        break;
    }
    case 'P': {
        const QelPtr array = Make(qtPtrArray);
        IsArray(array)->AppendPtr(Make(qtInt));
        // The cycle gives code that walks elements endless nesting, which it must stop by a depth
        // limit of its own.
        IsArray(array)->AppendPtr(array);
        stack.Push(array);
        break;
    }
    }
}

}  // namespace vell::fuzz
