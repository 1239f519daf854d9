#pragma once

#include <cstdint>
#include <string>

class QLocale;
class QString;

namespace platform {

// The user's decimal and thousands separators, one character each (UTF-8).
struct Separators {
    std::string decimal = ".";
    std::string thousands = ",";

    // From the two settings as the user has them. One that is not exactly
    // one character (longer, or empty) falls back to "." or "," respectively,
    // or to the other of the two where the remaining setting already uses
    // that one, so that the two always differ and a time reads one way.
    static Separators fromSettings(const QString &decimal, const QString &thousands);
    // Read from a locale, as above.
    static Separators fromLocale(const QLocale &locale);
    // The user's current regional settings.
    static Separators current();
};

// value / 1000 as fixed point with thousands grouping, at most 8 significant
// digits and exactly two decimals, rounded half away from zero; a minus sign
// whenever value is negative, even when the digits come out as zero.
std::string formatThousandths(std::int64_t value, const Separators &separators);

} // namespace platform
