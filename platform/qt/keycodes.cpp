#include "keycodes.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace platform {

namespace {

// X11 and Wayland key codes (evdev + 8) of the main row's 1..9, 0 and of the
// keypad digits 0..9, which name the physical key whatever the layout.
constexpr std::uint32_t MainRowOne = 10;
constexpr std::uint32_t MainRowZero = 19;
constexpr std::uint32_t KeypadByDigit[10] = {90, 87, 88, 89, 83, 84, 85, 79, 80, 81};

constexpr std::uint16_t VkNumpad0 = 96;

// XKB's keysyms of the keypad digits, which X11 and Wayland hand along as
// the native virtual key.
constexpr std::uint32_t KeysymKeypad0 = 0xffb0;
constexpr std::uint32_t KeysymKeypad9 = 0xffb9;

std::uint16_t fromScanCode(std::uint32_t code)
{
    if (code >= MainRowOne && code <= MainRowZero)
        return code == MainRowZero ? '0' : static_cast<std::uint16_t>('1' + (code - MainRowOne));
    for (std::uint16_t digit = 0; digit < 10; ++digit)
        if (KeypadByDigit[digit] == code)
            return VkNumpad0 + digit;
    return 0;
}

std::uint16_t fromQtKey(int key, bool keypad)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint16_t>((keypad ? VkNumpad0 : '0') + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<std::uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<std::uint16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return keypad ? 106 : 0;
    case Qt::Key_Plus: return keypad ? 107 : 187;
    case Qt::Key_Minus: return keypad ? 109 : 189;
    case Qt::Key_Comma: return keypad ? 110 : 188;
    case Qt::Key_Period: return keypad ? 110 : 190;
    case Qt::Key_Slash: return keypad ? 111 : 0;
    default: return 0;
    }
}

} // namespace

std::uint16_t virtualKeyCode(int qtKey, bool keypad, std::uint32_t nativeScanCode,
                             std::uint32_t nativeVirtualKey, bool nativeIsWindows)
{
    if (nativeIsWindows && nativeVirtualKey != 0 && nativeVirtualKey <= 0xFFFF)
        return static_cast<std::uint16_t>(nativeVirtualKey);
    // A keyboard with a keymap of its own (a virtual or on-screen one, as
    // Wayland lets clients bring) puts keys on any code: the keysym still
    // tells a keypad digit, and a letter is no digit key whatever its code.
    if (!nativeIsWindows && nativeVirtualKey >= KeysymKeypad0 && nativeVirtualKey <= KeysymKeypad9)
        return static_cast<std::uint16_t>(VkNumpad0 + (nativeVirtualKey - KeysymKeypad0));
    const bool letter = qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
    if (nativeScanCode != 0 && !letter) {
        if (const std::uint16_t code = fromScanCode(nativeScanCode))
            return code;
    }
    return fromQtKey(qtKey, keypad);
}

std::uint16_t virtualKeyCode(const QKeyEvent &event)
{
    const QString platformName = QGuiApplication::platformName();
    const bool windows = platformName == QLatin1String("windows");
    const bool scanCodesAreXkb = platformName == QLatin1String("xcb")
        || platformName.startsWith(QLatin1String("wayland"));
    return virtualKeyCode(event.key(), event.modifiers().testFlag(Qt::KeypadModifier),
                          scanCodesAreXkb ? event.nativeScanCode() : 0,
                          event.nativeVirtualKey(), windows);
}

} // namespace platform
