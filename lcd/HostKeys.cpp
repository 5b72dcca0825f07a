/*
 * Tries the named keys first, then the typed text, and last the bare key value, so the order of
 * the tests decides the code.
 */
#include "HostKeys.h"

#include "PanelModifiers.h"

namespace host_keys {

bool isShiftOrControl(int key)
{
#ifdef Q_OS_MACOS
    return key == Qt::Key_Shift || key == Qt::Key_Meta;
#else
    return key == Qt::Key_Shift || key == Qt::Key_Control;
#endif
}

std::optional<unsigned short> keyCode(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    const unsigned m = panelModifierState(modifiers);
    const bool shift = m & 1;
    const bool control = m & 2;
    // Key number in the high byte, modifier state in the low one: Shift+F2 gives 97 * 256 + 1 =
    // 24833.
    auto keyNumber = [m](unsigned number) { return static_cast<unsigned short>(number * 256 + m); };

    if (key >= Qt::Key_F1 && key <= Qt::Key_F5)
        return keyNumber(96 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return (shift || control) ? keyNumber(8) : 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Control is tested before shift, so both together give 0x0D03 and not the newline 10.
        if (control)
            return keyNumber(13);
        return shift ? 10 : 13;
    case Qt::Key_Home: return keyNumber(36);
    case Qt::Key_End: return keyNumber(35);
    case Qt::Key_Left: return keyNumber(37);
    case Qt::Key_Up: return keyNumber(38);
    case Qt::Key_Right: return keyNumber(39);
    case Qt::Key_Down: return keyNumber(40);
    case Qt::Key_PageUp: return keyNumber(33);
    case Qt::Key_PageDown: return keyNumber(34);
    default: break;
    }
    if (isShiftOrControl(key))
        return std::nullopt;
    // Only the low byte of the first character is kept: U+20AC becomes 0xAC.
    if (!text.isEmpty())
        return static_cast<unsigned short>(text.at(0).unicode() & 0xFF);
    // Without text, A to Z give 1 to 26.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<unsigned short>(key - 64);
    // Likewise 0 gives 48 - 32 = 16, and 9 gives 25.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<unsigned short>(key - 32);
    return std::nullopt;
}

}  // namespace host_keys
