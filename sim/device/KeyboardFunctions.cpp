/*
 * Turns the OS layer's key calls into calls on the thread object. Reading and putting back act on
 * the queue through TheLanguageSide, while put_key goes through keyPress of TheQELThread.
 */
#include "device/KeyboardFunctions.h"

#include "device/QelThread.h"

int16_t iskeyready()
{
    return TheLanguageSide && TheLanguageSide->_qelHasKey() ? 1 : 0;
}

int16_t get_key()
{
    int16_t code = 0;
    return TheLanguageSide && TheLanguageSide->_qelGetKey(code) ? code : int16_t(-1);
}

int16_t peek_key()
{
    int16_t code = 0;
    return TheLanguageSide && TheLanguageSide->_qelPeekKey(code) ? code : int16_t(-1);
}

int16_t put_key(int16_t code)
{
    if (!TheQELThread)
        return -1;
    TheQELThread->keyPress(static_cast<unsigned short>(code));
    // Code 0x0141 is passed on whole and gives 0x41; the masked result, 0 to 255, cannot be
    // mistaken for the -1 above.
    return static_cast<int16_t>(code & 0xFF);
}

int16_t kbd_putback(int16_t code)
{
    if (TheLanguageSide)
        TheLanguageSide->_qelUngetKey(code);
    return 0;
}

void kbd_beeper(unsigned long ms)
{
    if (TheLanguageSide)
        TheLanguageSide->_beeper(ms);
}

// Key repeat, key click and caps lock have no counterpart on the desktop.
void kbd_flush() {}
void kbd_delay(int) {}
void kbd_repeat(int) {}
int16_t kbd_click(int16_t flag) { return flag; }
void set_caps_lock(int16_t) {}
int16_t get_caps_lock() { return 0; }
