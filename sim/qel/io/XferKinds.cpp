/*
 * Supplies the byte ends of the block transfer: a path or a string feeds Source and takes what
 * Dest is given, while the packet loop stays in Xfer.
 */
#include "io/XferKinds.h"

#include "io/PathAccess.h"

short PathXferSource(IOPath* path)
{
    return PathGetChar(path);
}

short PathXferDest(IOPath* path, char ch)
{
    return PathAddChar(static_cast<unsigned char>(ch), path) == -1 ? -1 : 0;
}

int32_t StringBGXfer::Send(const std::string& s)
{
    text = s;
    read_pos = 0;
    return Xfer::Send();
}

int32_t StringBGXfer::Receive(std::string& s)
{
    dest = &s;
    const int32_t r = Xfer::Receive();
    // Back to the object's own text, so no pointer to the caller's string is kept.
    dest = &text;
    return r;
}

short StringBGXfer::Source()
{
    if (read_pos >= text.size())
        return -1;
    return static_cast<unsigned char>(text[read_pos++]);
}

short StringBGXfer::Dest(char ch)
{
    dest->push_back(ch);
    return 0;
}
