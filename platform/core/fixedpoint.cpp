#include "fixedpoint.h"

#include "text.h"

namespace platform {

SeparatorPair chooseSeparators(const std::u32string &decimal, const std::u32string &thousands)
{
    SeparatorPair s;
    const bool decimalUsable = decimal.size() == 1;
    const bool thousandsUsable = thousands.size() == 1;
    if (decimalUsable)
        s.decimal = utf8(decimal[0]);
    if (thousandsUsable)
        s.thousands = utf8(thousands[0]);
    // A stand-in must not repeat the separator that is kept: "1.234.57"
    // could be read either way.
    if (!decimalUsable && thousandsUsable && s.decimal == s.thousands)
        s.decimal = ',';
    if (!thousandsUsable && decimalUsable && s.thousands == s.decimal)
        s.thousands = '.';
    return s;
}

std::string formatThousandths(std::int64_t value, const SeparatorPair &separators)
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
