#include "numberformat.h"

#include <QLocale>
#include <QString>

namespace platform {

namespace {

bool isOneCharacter(const QString &text)
{
    // A surrogate pair is one character too.
    return text.size() == 1 || (text.size() == 2 && text.at(0).isHighSurrogate());
}

} // namespace

Separators Separators::fromSettings(const QString &decimal, const QString &thousands)
{
    Separators s;
    const bool decimalUsable = isOneCharacter(decimal);
    const bool thousandsUsable = isOneCharacter(thousands);
    if (decimalUsable)
        s.decimal = decimal.toStdString();
    if (thousandsUsable)
        s.thousands = thousands.toStdString();
    // A stand-in must not repeat the separator that is kept: "1.234.57"
    // could be read either way.
    if (!decimalUsable && thousandsUsable && s.decimal == s.thousands)
        s.decimal = ",";
    if (!thousandsUsable && decimalUsable && s.thousands == s.decimal)
        s.thousands = ".";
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

std::string formatThousandths(std::int64_t value, const Separators &separators)
{
    const bool negative = value < 0;
    // Magnitude in thousandths, kept unsigned so INT64_MIN is safe.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value)
                                       : static_cast<std::uint64_t>(value);

    // Hundredths keep 8 significant digits below 1 000 000; tenths from there
    // on, and whole units once the integer part alone has 8 digits or more.
    std::uint64_t step = 10; // in thousandths
    if (magnitude >= 1000000000ull) {
        step = 100;
        for (std::uint64_t limit = 10000000000ull; magnitude >= limit && step < 1000000000000000000ull;
             limit *= 10)
            step *= 10;
    }
    std::uint64_t rounded = magnitude / step;
    if (magnitude % step >= step / 2)
        ++rounded;
    rounded *= step / 10; // back to hundredths

    const std::uint64_t whole = rounded / 100;
    const unsigned cents = static_cast<unsigned>(rounded % 100);

    std::string digits = std::to_string(whole);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separators.thousands;
        grouped += digits[i];
    }

    std::string out = negative ? "-" : "";
    out += grouped;
    out += separators.decimal;
    out += static_cast<char>('0' + cents / 10);
    out += static_cast<char>('0' + cents % 10);
    return out;
}

} // namespace platform
