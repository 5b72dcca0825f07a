#pragma once

#include "console/KeyCodes.h"

// The keys the filer's tests press.
namespace FilerKeys {
constexpr int Esc = KeyCode::Escape;
constexpr int Enter = KeyCode::Enter;
constexpr int Up = MakeKeyCode(KeyNumber::Up);
constexpr int Down = MakeKeyCode(KeyNumber::Down);
}  // namespace FilerKeys
