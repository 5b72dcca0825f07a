#pragma once

#include <Qt>

// The modifier state the instrument's key codes carry in their low byte:
// 1 for Shift plus 2 for Control. Control is the physical Control key, which
// macOS reports as the Meta modifier; Command and Option are never read.
inline unsigned char panelModifierState(Qt::KeyboardModifiers modifiers)
{
#ifdef Q_OS_MACOS
    const Qt::KeyboardModifier control = Qt::MetaModifier;
#else
    const Qt::KeyboardModifier control = Qt::ControlModifier;
#endif
    unsigned char m = 0;
    if (modifiers & Qt::ShiftModifier)
        m |= 1;
    if (modifiers & control)
        m |= 2;
    return m;
}
