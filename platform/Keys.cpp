/*
 * Translates a Qt key event into a virtual-key number and a set of shift flags, by ranges where
 * the two numberings run in parallel and by a table elsewhere. The two functions keep no state and
 * can be called in any order.
 */
#include "platform/Keys.h"

#include <QKeyEvent>

namespace plat {

std::uint16_t virtualKey(const QKeyEvent& e) {
    const int key = e.key();
    // Qt's digit codes are the ASCII ones, which the virtual keys share: 5 in the main row gives
    // 53, on the keypad 96 + 5 = 101.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint16_t>((e.modifiers() & Qt::KeypadModifier) ? 96 + (key - Qt::Key_0)
                                                                               : key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::uint16_t>(key);
    // The function keys are consecutive in both numberings, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the Shift shows in
    // shiftState.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Asterisk:
        // Outside the keypad an asterisk is a shifted character on some other key, so it has no
        // code of its own.
        return (e.modifiers() & Qt::KeypadModifier) ? 106 : 0;
    case Qt::Key_Plus:
        return (e.modifiers() & Qt::KeypadModifier) ? 107 : 187;
    case Qt::Key_Minus:
        return (e.modifiers() & Qt::KeypadModifier) ? 109 : 189;
    case Qt::Key_Period:
        return (e.modifiers() & Qt::KeypadModifier) ? 110 : 190;
    case Qt::Key_Slash:
        return (e.modifiers() & Qt::KeypadModifier) ? 111 : 191;
    case Qt::Key_NumLock:
        return 144;
    default:
        return 0;
    }
}

// The flags are separate bits and add up: Shift with Ctrl gives 1 + 4 = 5.
ShiftState shiftState(const QKeyEvent& e) {
    ShiftState s = 0;
    if (e.modifiers() & Qt::ShiftModifier)
        s |= ssShift;
    if (e.modifiers() & Qt::AltModifier)
        s |= ssAlt;
    if (e.modifiers() & Qt::ControlModifier)
        s |= ssCtrl;
    return s;
}

} // namespace plat
