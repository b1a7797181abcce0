#pragma once
// Qt key events as the virtual-key codes and shift state that key-down handlers take, the key
// codes by name, menu shortcut numbers, and which keys are accelerators.

#include <cstdint>

class QKeyEvent;

namespace plat {

enum ShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using ShiftState = unsigned;

// Virtual-key codes; letters and digits are their capital ASCII codes ('A', '0').
constexpr std::uint16_t vkBack = 8, vkTab = 9, vkClear = 12, vkReturn = 13, vkShift = 16, vkControl = 17,
                        vkMenu = 18, vkPause = 19, vkCapital = 20, vkEscape = 27, vkSpace = 32, vkPrior = 33,
                        vkNext = 34, vkEnd = 35, vkHome = 36, vkLeft = 37, vkUp = 38, vkRight = 39,
                        vkDown = 40, vkInsert = 45, vkDelete = 46, vkNumpad0 = 96, vkNumpad2 = 98,
                        vkNumpad4 = 100, vkNumpad6 = 102, vkNumpad8 = 104, vkMultiply = 106, vkAdd = 107,
                        vkSubtract = 109, vkDecimal = 110, vkDivide = 111, vkF1 = 112, vkF2 = 113,
                        vkNumLock = 144, vkOemPlus = 187, vkOemMinus = 189, vkOemPeriod = 190, vkOem2 = 191;

// The virtual-key code of a key event; the keypad's digits with the numeric lock on give
// vkNumpad0..9, with it off the arrow and paging keys. 0 for keys without one.
std::uint16_t virtualKey(const QKeyEvent& e);
ShiftState shiftState(const QKeyEvent& e);

// A menu shortcut number: the key's virtual-key code plus a bit for each shift key.
using TShortCut = int;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
constexpr TShortCut ShortCut(std::uint16_t key, ShiftState shift) {
    return key | ((shift & ssShift) ? scShift : 0) | ((shift & ssCtrl) ? scCtrl : 0) |
           ((shift & ssAlt) ? scAlt : 0);
}

// Alt, without Ctrl or Meta, with one printable character: a button's or a menu's accelerator,
// never text.
bool isAcceleratorKey(const QKeyEvent& e);

} // namespace plat
