#include "console/KBDPath.h"

#include "console/KeyInput.h"
#include "device/KeyboardFunctions.h"

// Keys are read through the key input layer (so the stop key and the hot
// keys act on the way), and written to the device's key queue as a key
// press (put_key), which wakes the language thread.

KBDPath::KBDPath() : IOPath(ptKeyboard, true)
{
    Open();
}

bool KBDPath::Open()
{
    convertIn.Define("K");
    open = true;
    return true;
}

short KBDPath::_add_char(char b)
{
    const uint8_t byte = static_cast<uint8_t>(b);
    if (!writeHalf) {
        writeHigh = static_cast<uint16_t>(byte << 8);
        writeHalf = true;
        return 0;
    }
    const int16_t key = static_cast<int16_t>(writeHigh + byte);
    if (put_key(key) == -1) {
        SetError(peWriteRefused);
        return -1;
    }
    writeHalf = false;
    return byte;
}

short KBDPath::_get_char()
{
    if (readHalf) {
        readHalf = false;
        return static_cast<short>(readKey & 0xFF);
    }
    if (!KbdReady()) {
        SetError(peNothingToRead);
        return -1;
    }
    readKey = static_cast<uint16_t>(GetKey(0, false));
    readHalf = true;
    return static_cast<short>(readKey >> 8);
}

// The low byte of a key already taken from the queue is still data waiting to
// be read: a reader that polls for data (ISEMPTY, an ON-READY group) must not
// be told the path is empty while half a key is pending, or that half would
// only arrive with the next key.
bool KBDPath::_is_empty()
{
    return !readHalf && !KbdReady();
}

void KBDPath::_reset()
{
    writeHalf = false;
    readHalf = false;
    writeHigh = 0;
    readKey = 0;
}

long KBDPath::BytesReady()
{
    return open && (readHalf || KbdReady()) ? 1 : 0;
}
