#pragma once

#include "platform/core/fixedpoint.h"

class QLocale;
class QString;

namespace platform {

// The user's decimal and thousands separators, one character each (UTF-8).
struct Separators : SeparatorPair {
    // From the two settings as the user has them; see chooseSeparators.
    static Separators fromSettings(const QString &decimal, const QString &thousands);
    // Read from a locale, as above.
    static Separators fromLocale(const QLocale &locale);
    // The user's current regional settings.
    static Separators current();
};

} // namespace platform
