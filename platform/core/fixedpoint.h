#pragma once

// Number text that every front end shares; no toolkit behind it.

#include <cstdint>
#include <string>

namespace platform {

// The decimal and thousands separators, one character each (UTF-8).
struct SeparatorPair {
    std::string decimal = ".";
    std::string thousands = ",";
};

// From the two settings as the user has them, in code points. One that is
// not exactly one character (longer, or empty) falls back to "." or ","
// respectively, or to the other of the two where the remaining setting
// already uses that one, so that the two always differ and a time reads one
// way.
SeparatorPair chooseSeparators(const std::u32string &decimal, const std::u32string &thousands);

// value / 1000 as fixed point with thousands grouping, at most 8 significant
// digits and exactly two decimals, rounded half away from zero; a minus sign
// whenever value is negative, even when the digits come out as zero.
std::string formatThousandths(std::int64_t value, const SeparatorPair &separators);

// The number text as the rules are handed it: thousandths in the
// separators in force, which the front end keeps up to date.
class NumberText {
public:
    virtual ~NumberText() = default;
    void setSeparators(const SeparatorPair &separators) { m_separators = separators; }
    std::string thousandths(std::int64_t value) { return formatThousandths(value, separators()); }

protected:
    // The pair in force; a platform that reads the user's settings only
    // when they are first needed reads them here.
    virtual const SeparatorPair &separators() { return m_separators; }

private:
    SeparatorPair m_separators;
};

} // namespace platform
