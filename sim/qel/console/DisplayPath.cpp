/*
 * Hands each written byte to the current console, and still counts and returns it when there is
 * none.
 */
#include "console/DisplayPath.h"

#include "console/AlphaManager.h"

DisplayPath::DisplayPath() : IOPath(ptDisplay, true) {}

short DisplayPath::_add_char(char b)
{
    const uint8_t byte = static_cast<uint8_t>(b);
    if (AlphaManager* console = AlphaManager::Current())
        console->Putch(byte);
    ++written;
    return byte;
}

short DisplayPath::_get_char()
{
    return -1;
}
