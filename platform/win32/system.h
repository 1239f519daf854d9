#pragma once

// The system's counter and the user's separators.

#include "platform/core/clock.h"
#include "platform/core/fixedpoint.h"

#include <string>

namespace platform::win32 {

// GetTickCount: milliseconds since the system started, wrapping at 2^32.
class SystemTickCounter : public TickCounter {
public:
    std::uint32_t milliseconds() override;
};

// The user's decimal and thousands separators from the regional settings.
SeparatorPair userSeparators();

// Whether a WM_SETTINGCHANGE announces a change of the regional settings.
bool isRegionalSettingsChange(const wchar_t *section);

} // namespace platform::win32
