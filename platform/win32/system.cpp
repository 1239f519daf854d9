/*
 * Reads the tick count and the regional settings from Windows; each separator passes through
 * setting as whole code points before chooseSeparators gets the pair.
 */
#include "system.h"

#include <windows.h>

namespace platform::win32 {

namespace {

std::u32string setting(LCTYPE type)
{
    wchar_t buffer[16] = {};
    // A setting longer than the buffer counts as longer than one character.
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 16);
    if (n <= 0)
        return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? U"??" : U"";
    std::u32string out;
    for (int i = 0; i + 1 < n; ++i) {
        const wchar_t c = buffer[i];
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. As n counts
        // the terminator, i + 2 < n keeps that from being taken as the second half.
        if (c >= 0xD800 && c < 0xDC00 && i + 2 < n) {
            out += char32_t(0x10000 + ((c - 0xD800) << 10) + (buffer[i + 1] - 0xDC00));
            ++i;
        } else {
            out += char32_t(c);
        }
    }
    return out;
}

} // namespace

std::uint32_t SystemTickCounter::milliseconds()
{
    return GetTickCount();
}

SeparatorPair userSeparators()
{
    return chooseSeparators(setting(LOCALE_SDECIMAL), setting(LOCALE_STHOUSAND));
}

bool isRegionalSettingsChange(const wchar_t *section)
{
    return section && lstrcmpiW(section, L"intl") == 0;
}

} // namespace platform::win32
