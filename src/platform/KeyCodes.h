#pragma once

#include <Qt>

class QKeyEvent;

// Windows virtual-key numbers and shift states, as the editor's key handlers use them.
namespace KeyCodes {

enum Vk {
    Back = 8,
    Tab = 9,
    Return = 13,
    Shift = 16,
    Control = 17,
    Menu = 18,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Insert = 45,
    Delete = 46,
    Key0 = 48,
    KeyA = 65,
    KeyZ = 90,
    Numpad0 = 96,
    Multiply = 106,
    Add = 107,
    Separator = 108,
    Subtract = 109,
    Decimal = 110,
    Divide = 111,
    F1 = 112,
    F24 = 135,
};

// Shift state bits.
enum ShiftBits { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };

// The virtual-key number of a key event (0 when it has none).
int fromEvent(const QKeyEvent *event);
int fromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);
int shiftState(Qt::KeyboardModifiers modifiers);

} // namespace KeyCodes
