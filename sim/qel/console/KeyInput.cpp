#include "console/KeyInput.h"

#include <cctype>
#include <cstdio>

#include "console/AlphaManager.h"
#include "console/KeyCodes.h"
#include "console/WindowContent.h"
#include "device/Battery.h"
#include "device/clock/ClockFunctions.h"
#include "device/screen/DisplayFunctions.h"
#include "device/screen/GrphFunctions.h"
#include "device/fs/HostFileSystem.h"
#include "device/KeyboardFunctions.h"
#include "device/LanguageThreadSide.h"
#include "osapi/OSServices.h"
#include "io/IOPath.h"
#include "program/XferManager.h"
#include "values/AppStop.h"

namespace {

bool suppressAltSources = false;
SoftKeyWait softKeyWait = nullptr;

constexpr int16_t kEscape = 27;

// The hot keys: shift+control on the panel's cursor block.
constexpr int16_t kHotEnd = 0x2303;
constexpr int16_t kHotHome = 0x2403;
constexpr int16_t kHotLeft = 0x2503;
constexpr int16_t kHotUp = 0x2603;
constexpr int16_t kHotRight = 0x2703;
constexpr int16_t kHotDown = 0x2803;

bool IsHotKey(int16_t key)
{
    return key >= kHotEnd && key <= kHotDown && (key & 0xFF) == 3;
}

// The keys that act wherever they stand in the queue.
bool ActsAtOnce(int16_t key)
{
    return IsStopKey(key) || IsHotKey(key);
}

void RunHotKey(int16_t key)
{
    switch (key) {
    case kHotEnd:
        if (flash_state() == 0)
            flash_unmount();
        break;
    case kHotHome:
        lcd_backlight(!lcd_backlight_state());
        break;
    case kHotLeft:
        if (GrphGetTextMode())
            GrphSetGraphicsMode(0);
        GrphSetTextMode(1);
        break;
    case kHotUp:
        lcd_contrast(lcd_getcontrast() + 4);
        break;
    case kHotRight:
        if (GrphGetGraphicsMode())
            GrphSetTextMode(0);
        GrphSetGraphicsMode(1);
        break;
    case kHotDown:
        lcd_contrast(lcd_getcontrast() - 4);
        break;
    default:
        break;
    }
}

// Marks the wait for a key on the thread object, on every way out.
class WaitingForKey {
public:
    WaitingForKey() { TheLanguageSide->_qelSetWaitingForKey(true); }
    ~WaitingForKey() { TheLanguageSide->_qelSetWaitingForKey(false); }
    WaitingForKey(const WaitingForKey&) = delete;
    WaitingForKey& operator=(const WaitingForKey&) = delete;
};

bool IsCharacterKey(short key) { return key >= 0 && key < 256; }

// The character chart: every code on the display, one row of 32 per line;
// the arrows move the selection, d/x switch the shown code between decimal
// and hexadecimal.
short AnyCharMenu()
{
    AlphaManager* console = AlphaManager::Current();
    if (!console || !console->OS())
        return -1;
    WindowCS saved;
    saved.GetContent();
    if (lcd_height() < 8 || lcd_width() < 40) {
        saved.PutContent();
        return -1;
    }
    const MRect whole = MakeMRect(1, 1, 40, 8);
    console->Window(&whole);
    console->Clear();
    for (int row = 1; row <= 8; ++row)
        for (int col = 1; col <= 32; ++col) {
            const MPoint cell{static_cast<int16_t>(row), static_cast<int16_t>(col)};
            lcd_putch_xy(&cell, static_cast<uint8_t>((row - 1) * 32 + (col - 1)));
        }
    console->Cursor(ctBlock);
    console->SetAttr(deEnhanced1);
    IOPath* display = console->OS()->GetDisplayPath();
    int row = 1;
    int col = 1;
    bool hex = true;
    short result = -1;
    for (;;) {
        const int code = (row - 1) * 32 + (col - 1);
        char text[8];
        std::snprintf(text, sizeof text, hex ? "x%02x" : "%03d", code);
        console->SetAttr(deEnhanced1);
        console->GotoXY(35, 2);
        if (display)
            display->output_string(text);
        const MPoint shown{3, 36};
        lcd_set_attrib(deNormal);
        lcd_putch_xy(&shown, static_cast<uint8_t>(code));
        console->GotoXY(col, row);
        const short key = GetKey(0, false);
        if (key == 13) {
            result = static_cast<short>(code);
            break;
        }
        if (key == kEscape)
            break;
        if (IsNonasciiKey(key)) {
            switch (GetKeyCode(key)) {
            case KeyNumber::Left: col = col == 1 ? 32 : col - 1; break;
            case KeyNumber::Right: col = col == 32 ? 1 : col + 1; break;
            case KeyNumber::Up: row = row == 1 ? 8 : row - 1; break;
            case KeyNumber::Down: row = row == 8 ? 1 : row + 1; break;
            default: break;
            }
            continue;
        }
        switch (key) {
        case 'd':
        case 'D': hex = false; break;
        case 'x':
        case 'X': hex = true; break;
        default: break;
        }
    }
    saved.PutContent();
    return result;
}

// The stop key, taken from its place in the queue: the OS ends the active
// program (StopKey throws), and the keys typed before the stop key go with
// it, so that they neither answer the "User abort... " box nor reach the
// menu after it; the keys typed after it stay. False when the OS ignored
// the key.
bool StopActiveProgram(OSServices* os, int place)
{
    if (!os)
        return false;
    try {
        return os->StopKey();
    } catch (const AppStop&) {
        TheLanguageSide->_qelDropKeys(place);
        throw;
    }
}

// KbdReady for the OS given (null: none).
short KeysReadyFor(OSServices* os)
{
    // A battery warning may go up on the display.
    BattStatusCheck();
    // The interpreter polls before every instruction: an empty queue is seen
    // without taking the thread object's lock.
    if (TheLanguageSide && TheLanguageSide->_qelKeysQueued()) {
        // The stop key and the hot keys act even behind keys that a busy
        // program has not read yet; those keys stay queued in their order,
        // unless the stop key ends the program.
        int16_t key = 0;
        for (int place; (place = TheLanguageSide->_qelTakeKey(&ActsAtOnce, key)) >= 0;) {
            if (!IsStopKey(key))
                RunHotKey(key);
            else if (!StopActiveProgram(os, place))
                TheLanguageSide->_qelInsertKey(place, kEscape);
        }
        if (TheLanguageSide->_qelKeysQueued())
            return 1;
    }
    if (suppressAltSources || !os)
        return 0;
    return os->GetXferMgr().BGXfer_ToKbd() > 0 ? 1 : 0;
}

}  // namespace

short KbdReady()
{
    return KeysReadyFor(AlphaManager::CurrentOS());
}

short KbdPoll(OSServices& os)
{
    return KeysReadyFor(&os);
}

short GetKey(long timeout, bool stopOnEvent)
{
    // Without a thread object no key can ever come.
    if (!TheLanguageSide)
        return 0;
    OSServices* const os = AlphaManager::CurrentOS();
    if (!KeysReadyFor(os) && os)
        os->SendContext();
    GrphEndUpdate(true);
    const bool timed = timeout > 0;
    const int64_t deadline = static_cast<int64_t>(GetMsCount()) + (timed ? timeout : 0);
    {
        WaitingForKey waiting;
        while (!KeysReadyFor(os)) {
            // A nested wait (a message box of an event) clears the mark.
            TheLanguageSide->_qelSetWaitingForKey(true);
            const int served = os ? os->WaitKeyService() : (HookOS(100), 0);
            if (stopOnEvent && served > 0)
                return 0;
            if (timed && static_cast<int64_t>(GetMsCount()) >= deadline)
                return 0;
        }
    }
    const short key = get_key();
    if (os)
        os->GetXferMgr().BGXfer_FromKbd(key);
    return key;
}

short IsEscKey()
{
    OSServices* const os = AlphaManager::CurrentOS();
    if (os)
        os->HookOS_SE(0);
    if (KeysReadyFor(os) && peek_key() == kEscape) {
        GetKey(0, false);
        return 1;
    }
    return 0;
}

short FindKey(short key, const short* list)
{
    if (key == kEscape)
        return 1;
    if (!list)
        return 0;
    for (; *list; ++list) {
        const short entry = *list;
        if (entry == key)
            return 1;
        if (entry <= 126 && key >= 0 && key < 256
            && (entry == std::tolower(static_cast<unsigned char>(key))
                || entry == std::toupper(static_cast<unsigned char>(key))))
            return 1;
    }
    return 0;
}

short WaitForOkKey(const short* list, long timeout)
{
    for (;;) {
        const short key = GetKey(timeout, false);
        if (key == 0)
            return 0;
        if (FindKey(key, list))
            return key <= 126 && key >= 0 ? static_cast<short>(std::toupper(key)) : key;
    }
}

short AnyChar()
{
    int value = 0;
    for (int digits = 0; digits < 3; ++digits) {
        const short key = GetKey(0, false);
        if (!IsCharacterKey(key))
            return key;
        if (key < '0' || key > '9') {
            value = AnyCharMenu();
            break;
        }
        value = value * 10 + (key - '0');
    }
    return value < 0 || value > 255 ? -1 : static_cast<short>(value);
}

short GetKeySK(SoftKeys* bar, long timeout)
{
    if (bar && softKeyWait)
        return softKeyWait(bar, timeout);
    return GetKey(timeout, false);
}

void SetSoftKeyWait(SoftKeyWait wait) { softKeyWait = wait; }

void AltKbdSources(short on) { suppressAltSources = (on == 0); }

short PutKeycodeToKbd(IOPath* p)
{
    OSServices* os = AlphaManager::CurrentOS();
    if (!p || !os)
        return -1;
    IOPath* keyboard = os->GetKbdPath();
    while (!iskeyready()) {
        const short byte = p->GetChar();
        if (byte < 0 || !keyboard || keyboard->AddChar(byte) < 0)
            return -1;
    }
    return 0;
}
