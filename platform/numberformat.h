#pragma once

#include <cstdint>
#include <string>

class QLocale;

namespace platform {

// The user's decimal and thousands separators, one character each (UTF-8).
struct Separators {
    std::string decimal = ".";
    std::string thousands = ",";

    // Read from a locale; a separator that is not exactly one character
    // falls back to "." or "," respectively.
    static Separators fromLocale(const QLocale &locale);
    // The user's current regional settings.
    static Separators current();
};

// value / 1000 as fixed point with thousands grouping, at most 8 significant
// digits and exactly two decimals, rounded half away from zero; a minus sign
// whenever value is negative, even when the digits come out as zero.
std::string formatThousandths(std::int64_t value, const Separators &separators);

} // namespace platform
