/*
 * Translates Qt key codes and modifiers into Windows virtual-key numbers and a shift-state bit
 * set. Letters, digits and function keys map by offset within their contiguous ranges; every other
 * key goes through a switch, which returns 0 for keys without a number.
 */
#include "platform/KeyCodes.h"

#include <QKeyEvent>

namespace KeyCodes {

int fromQtKey(int key, Qt::KeyboardModifiers mods)
{
    const bool keypad = mods & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return KeyA + (key - Qt::Key_A);
    // The keypad modifier selects the numpad block: keypad 5 gives 96 + 5 = 101, while the main
    // row's 5 gives 48 + 5 = 53.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? Numpad0 : Key0) + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return Back;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Key_Backtab; both are the same Tab key.
    case Qt::Key_Backtab: return Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return Return;
    case Qt::Key_Shift: return Shift;
    case Qt::Key_Control: return Control;
    case Qt::Key_Alt: return Menu;
    case Qt::Key_Escape: return Escape;
    case Qt::Key_Space: return Space;
    case Qt::Key_PageUp: return PageUp;
    case Qt::Key_PageDown: return PageDown;
    case Qt::Key_End: return End;
    case Qt::Key_Home: return Home;
    case Qt::Key_Left: return Left;
    case Qt::Key_Up: return Up;
    case Qt::Key_Right: return Right;
    case Qt::Key_Down: return Down;
    case Qt::Key_Insert: return Insert;
    case Qt::Key_Delete: return Delete;
    // The operator keys have numbers only on the keypad; the main keyboard's give 0.
    case Qt::Key_Asterisk: return keypad ? Multiply : 0;
    case Qt::Key_Plus: return keypad ? Add : 0;
    case Qt::Key_Comma: return keypad ? Separator : 0;
    case Qt::Key_Minus: return keypad ? Subtract : 0;
    case Qt::Key_Period: return keypad ? Decimal : 0;
    case Qt::Key_Slash: return keypad ? Divide : 0;
    default: return 0;
    }
}

int fromEvent(const QKeyEvent *e)
{
    return fromQtKey(e->key(), e->modifiers());
}

int shiftState(Qt::KeyboardModifiers mods)
{
    int s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ShiftMask;
    if (mods & Qt::ControlModifier)
        s |= CtrlMask;
    if (mods & Qt::AltModifier)
        s |= AltMask;
    return s;
}

} // namespace KeyCodes
