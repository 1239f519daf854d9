#pragma once

// Text that every front end shares; no toolkit behind it. Texts are UTF-8.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

std::string utf8(char32_t c);
// The code points of a UTF-8 text; a byte that starts no character counts
// as one of its own (U+FFFD).
std::u32string codePoints(std::string_view utf8);

// The lower case of a letter with one (Latin, Greek, Cyrillic, Armenian,
// full-width Latin), one letter for one; anything else as it is.
char32_t lowerCase(char32_t c);

// The message as the default error box shows it: with a full stop added
// where it has none.
std::string errorText(std::string_view message);

// The application's title made from a program file's path, as the platform
// makes it where a program sets none: no folder (either kind of
// separator), nothing from the first point on, the first character as it is
// and the rest in lower case.
std::string programTitle(std::string_view path);

// A character for the rules, which take 8 bits: Latin-1 passes as it is,
// anything beyond becomes a character that matches no target.
char eightBit(char32_t c);

// A service of its own, Own, unless one is given (a test's stand-in).
template <typename Own, typename Service>
std::unique_ptr<Service> ownUnless(Service *given)
{
    return given ? nullptr : std::make_unique<Own>();
}

} // namespace platform
