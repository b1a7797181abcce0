/*
 * Translates Qt key events into the numeric codes and shift bits that key handlers take, and picks
 * out accelerator keystrokes. The functions keep no state and read only the event, so they can be
 * called in any order. The form's event filter relies on the accelerator test before it reads the
 * event's first character.
 */
#include "platform/Keys.h"

#include <QKeyEvent>

namespace plat {

std::uint16_t virtualKey(const QKeyEvent& e) {
    const int key = e.key();
    // Qt numbers digits and capital letters by their ASCII codes, so these pass through unchanged;
    // keypad 7 becomes 96 + 7 = 103.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint16_t>((e.modifiers() & Qt::KeypadModifier) ? vkNumpad0 + (key - Qt::Key_0)
                                                                               : key);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::uint16_t>(key);
    // Both numberings run without gaps, so the offset carries over: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(vkF1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return vkBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the Shift itself shows up in shiftState.
    case Qt::Key_Backtab:
        return vkTab;
    case Qt::Key_Clear:
        return vkClear;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vkReturn;
    case Qt::Key_Shift:
        return vkShift;
    case Qt::Key_Control:
        return vkControl;
    case Qt::Key_Alt:
        return vkMenu;
    case Qt::Key_Pause:
        return vkPause;
    case Qt::Key_CapsLock:
        return vkCapital;
    case Qt::Key_Escape:
        return vkEscape;
    case Qt::Key_Space:
        return vkSpace;
    case Qt::Key_PageUp:
        return vkPrior;
    case Qt::Key_PageDown:
        return vkNext;
    case Qt::Key_End:
        return vkEnd;
    case Qt::Key_Home:
        return vkHome;
    case Qt::Key_Left:
        return vkLeft;
    case Qt::Key_Up:
        return vkUp;
    case Qt::Key_Right:
        return vkRight;
    case Qt::Key_Down:
        return vkDown;
    case Qt::Key_Insert:
        return vkInsert;
    case Qt::Key_Delete:
        return vkDelete;
    // From here to the slash, the keypad modifier alone tells apart two keys that share one Qt
    // code.
    case Qt::Key_Asterisk:
        return (e.modifiers() & Qt::KeypadModifier) ? vkMultiply : 0;
    case Qt::Key_Plus:
        return (e.modifiers() & Qt::KeypadModifier) ? vkAdd : vkOemPlus;
    case Qt::Key_Minus:
        return (e.modifiers() & Qt::KeypadModifier) ? vkSubtract : vkOemMinus;
    case Qt::Key_Period:
        return (e.modifiers() & Qt::KeypadModifier) ? vkDecimal : vkOemPeriod;
    case Qt::Key_Slash:
        return (e.modifiers() & Qt::KeypadModifier) ? vkDivide : vkOem2;
    case Qt::Key_NumLock:
        return vkNumLock;
    default:
        return 0;
    }
}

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

bool isAcceleratorKey(const QKeyEvent& e) {
    // Shift and the keypad flag are masked out, so Alt+Shift+F still qualifies, while Ctrl+Alt+F
    // fails the equality.
    const auto mods = e.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    // The size test must precede at(0), since keys such as Alt+F4 may carry empty text.
    return mods == Qt::AltModifier && e.text().size() == 1 && e.text().at(0).isPrint();
}

} // namespace plat
