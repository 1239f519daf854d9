#pragma once

#include "platform/core/layoutdef.h"

#include <windows.h>

namespace platform::win32 {

// Menu ticks as the game relies on them: only the program changes them.
bool isTicked(HMENU menu, UINT id);
// Ticking a radio item (MFT_RADIOCHECK) unticks every other radio item of
// the same menu; unticking ticks nothing else. Setting the state an item
// has changes nothing.
void setTicked(HMENU menu, UINT id, bool on);

// A menu bar built from its definition.
HMENU createMenuBar(const layout::Menu *menus, std::size_t count);
// The popup that holds an item of the menu bar.
HMENU menuHolding(HMENU bar, UINT id);

} // namespace platform::win32
