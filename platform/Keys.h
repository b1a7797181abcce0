#pragma once
// Qt key events as the virtual-key codes and shift state that key-down handlers take.

#include <cstdint>

class QKeyEvent;

namespace plat {

enum ShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using ShiftState = unsigned;

// The virtual-key code of a key event; the keypad's digits with the numeric lock on give
// 96..105 (VK_NUMPAD0..9), with it off the arrow and paging keys. 0 for keys without one.
std::uint16_t virtualKey(const QKeyEvent& e);
ShiftState shiftState(const QKeyEvent& e);

} // namespace plat
