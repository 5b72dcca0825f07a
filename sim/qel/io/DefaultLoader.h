#pragma once

#include <cstdint>
#include <string>

#include "io/FormatIn.h"
#include "io/ParsePath.h"
#include "values/QelPtr.h"

class IOPath;
class Stack;

// READLINE's loader: reads one whole line of a path, splits it into items
// and assigns them to the variables on the operand stack, top first. A char
// array filled first takes the whole line; numeric arrays take every
// remaining item; pointer arrays fill their elements in turn. An XML value
// takes its text as a char array would and runs it as tag text.
//
// Self-containing pointer arrays stop with run-time error 54 after 100
// nested levels.
class DefaultLoader : public ParsePath {
public:
    // Reads one line and fills the variables while items remain; each
    // filled variable is dropped, and the first that cannot be filled stays.
    void Process(Stack& stack, IOPath* path);
    // Assigns line items to one variable; false when it cannot be filled.
    bool FillThis(QelPtr item);
    // Hands a text to an XML value (type 27), which runs it as tag text that
    // queries and sets; the XML subsystem installs how.
    static void loadXML(const QelPtr& xml, const std::string& text);
    using XmlLoader = void (*)(const QelPtr& xml, const std::string& text);
    static void InstallXmlLoader(XmlLoader loader);

    // All items of the line, and the variables assigned.
    long ItemsFound() const { return static_cast<long>(Count()); }
    long ItemsAssigned() const { return assigned_; }

private:
    bool FillAt(const QelPtr& item, int depth);

    uint32_t next_ = 0;     // the next item not yet taken
    uint32_t assigned_ = 0;
};

// The body of READLINE: reads one line from the path (from the keyboard, a
// path of type 0 or none, through the line editor: an escaped edit, or no
// editor, reads nothing) and pushes the number of items found on the line,
// then the number of variables assigned.
void ReadLineFromStack(Stack& stack, IOPath* path, const LineEditor& editor);
