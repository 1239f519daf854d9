/*
 * Turns Qt's separator strings into code points and lets chooseSeparators decide; current() goes
 * through fromLocale() and that through fromSettings(), so one rule serves all three.
 */
#include "numberformat.h"

#include <QLocale>
#include <QString>

namespace platform {

namespace {

std::u32string codePoints(const QString &text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

} // namespace

Separators Separators::fromSettings(const QString &decimal, const QString &thousands)
{
    Separators s;
    // Assigns just the base part, which holds the whole result.
    static_cast<SeparatorPair &>(s) = chooseSeparators(codePoints(decimal), codePoints(thousands));
    return s;
}

Separators Separators::fromLocale(const QLocale &locale)
{
    return fromSettings(locale.decimalPoint(), locale.groupSeparator());
}

Separators Separators::current()
{
    return fromLocale(QLocale());
}

} // namespace platform
