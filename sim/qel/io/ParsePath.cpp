/*
 * Feeds a line parser from an I/O path, remembering the last character so it can be pushed back.
 */
#include "io/ParsePath.h"

#include "io/PathAccess.h"

int16_t ParsePath::NextChar()
{
    lastChar = PathGetChar(path);
    return lastChar;
}

void ParsePath::Unget()
{
    // A negative lastChar means no character was read, so there is nothing to push back.
    if (lastChar >= 0)
        PathUngetChar(lastChar, path);
}

bool ParsePath::NextLine(IOPath* source)
{
    path = source;
    lastChar = -1;
    return DoNextLine();
}
