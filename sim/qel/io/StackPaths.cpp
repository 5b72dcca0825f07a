// The operand stack's text and path operands: char arrays and paths popped
// as text, as paths, or as the destination of a text.
#include "values/Stack.h"

#include "io/CArrayPath.h"
#include "io/IOPath.h"
#include "io/PathAccess.h"
#include "values/QelArray.h"
#include "values/QelCharArray.h"
#include "values/RuntimeError.h"

bool Stack::IsText() const
{
    const QelPtr top = NextNonPtrItem(false);
    if (top.type == qtCharArray)
        return true;
    // A closed path's handle left on the stack is no text.
    return top.type == qtIOPath && PathCheck(static_cast<IOPath*>(top.ptr)) && IsTextPath(static_cast<IOPath*>(top.ptr));
}

// A char array gives its ready characters and a buffer or char-array path its text through
// MakeString; other paths are read character by character until -1. A null path handle gives an
// empty text, while an operand of another type is a fatal error.
std::string Stack::PopStringFatal()
{
    const QelPtr top = NextNonPtrItem(false);
    if (QelArray* array = top.type == qtCharArray ? IsArray(top) : nullptr) {
        Pop();
        // The ready characters as they are, zero bytes included.
        const uint32_t ready = ArrGetReady(array);
        return ready ? std::string(static_cast<const char*>(ArrData(array)), ready) : std::string();
    }
    if (top.type == qtIOPath) {
        Pop();
        auto* path = static_cast<IOPath*>(top.ptr);
        if (!path)
            return {};
        if (!PathCheck(path))   // closed since its handle was pushed
            QELfatal_error(qePathCorrupt);
        const PathType kind = PathGetType(path);
        if (kind == ptCharArray || kind == ptBuffer)
            return path->MakeString();
        std::string text;
        // Held in a short, so that the end mark -1 stays apart from byte 255, which a signed char
        // would also hold as -1.
        for (short c; (c = PathGetChar(path)) != -1;)
            text += static_cast<char>(c);
        return text;
    }
    QELfatal_error(qePathOrCharArrayRequired);
}

IOPath* Stack::PopPathFatal()
{
    const QelPtr top = NextNonPtrItem(false);
    if (top.type != qtIOPath)
        QELfatal_error(qePathRequired);
    // The type is checked before this pop, so an operand of another type is still on the stack
    // when the error is raised.
    Pop();
    auto* path = static_cast<IOPath*>(top.ptr);
    if (!PathCheck(path))
        QELfatal_error(qePathCorrupt);
    return path;
}

// Takes the operand only when it is a path; anything else stays on the stack and the fallback is
// used instead. The fallback gets the same check, but it may be null, and null is then the result.
IOPath* Stack::PopPathOptional(IOPath* fallback)
{
    IOPath* path = fallback;
    if (const QelPtr top = NextNonPtrItem(false); top.type == qtIOPath) {
        Pop();
        path = static_cast<IOPath*>(top.ptr);
        if (!PathCheck(path))
            QELfatal_error(qePathCorrupt);
    } else if (path && !PathCheck(path)) {
        QELfatal_error(qePathCorrupt);
    }
    return path;
}

// A char array is opened in the caller's temp, so the returned pointer is good only while temp
// lives. With neither a char array nor a path on top, nothing is popped and the result is null.
IOPath* Stack::PopPathOrChar(CArrayPath& temp)
{
    const QelPtr top = NextNonPtrItem(false);
    if (QelArray* array = top.type == qtCharArray ? IsArray(top) : nullptr) {
        Pop();
        temp.Open(static_cast<QelCharArray*>(array));
        return &temp;
    }
    return PopPathOptional(nullptr);
}

// Returns how many characters the destination took: if it refuses the fourth, the result is 3. A
// char array is emptied first, so the text replaces its content, while a path is added to as it
// stands.
long Stack::StringToPathOrChar(IOPath* fallback, const std::string& text)
{
    const QelPtr top = NextNonPtrItem(false);
    if (QelArray* array = top.type == qtCharArray ? IsArray(top) : nullptr) {
        Pop();
        array->SetReady(0);
        long taken = 0;
        for (const char c : text) {
            // Goes through unsigned char so that byte 0xFF is appended as 255 and not as -1.
            if (array->AppendLong(static_cast<unsigned char>(c)) == -1)
                break;
            ++taken;
        }
        return taken;
    }
    IOPath* path = PopPathOptional(fallback);
    if (!path)
        return 0;
    long taken = 0;
    for (const char c : text) {
        if (path->AddChar(static_cast<unsigned char>(c)) == -1)
            break;
        ++taken;
    }
    return taken;
}
