#pragma once

#include <QString>
#include <Qt>

#include <optional>

// Translation of host key presses into the instrument's 16-bit key codes.
namespace host_keys {

// True for the keys whose state the panel reports instead of sending a code:
// Shift and the physical Control key.
bool isShiftOrControl(int key);

// The key code of a host key press, or nothing for keys without one.
std::optional<unsigned short> keyCode(int key, Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace host_keys
