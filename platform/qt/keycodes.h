#pragma once

#include <cstdint>

class QKeyEvent;

namespace platform {

// The Windows virtual key code of a key stroke: the keys of the main row
// give '0'../..'9' (48..57) whatever the layout and the modifiers, the keypad
// digits give 96..105, letters 'A'../..'Z'; 0 for keys without a code here.
std::uint16_t virtualKeyCode(const QKeyEvent &event);

// The same from the parts of a key event, for platforms and tests alike.
// nativeScanCode is the X11/Wayland key code (0 where unknown).
std::uint16_t virtualKeyCode(int qtKey, bool keypad, std::uint32_t nativeScanCode,
                             std::uint32_t nativeVirtualKey, bool nativeIsWindows);

} // namespace platform
