/*
 * Converts between UTF-8 and code points and builds the shared text rules on top. programTitle
 * shows the path through it: cut the bytes, decode them with codePoints, change letters with
 * lowerCase and encode each again with utf8. The functions keep no state and use no locale, so a
 * given input gives the same result on every system.
 */
#include "text.h"

namespace platform {

namespace {

// Pairs of an upper-case letter at an even (or odd) code point and its
// lower case right after it.
bool pairedFrom(char32_t c, char32_t first, char32_t last)
{
    // Parity is counted from first, so a range may start at an odd code point. From 0x139, the
    // capital 0x139 matches and its lower case 0x13A does not.
    return c >= first && c <= last && (c - first) % 2 == 0;
}

} // namespace

// The size of c decides the number of bytes; the first byte carries the length mark and the
// following ones six bits each. U+20AC becomes E2 82 AC.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::u32string codePoints(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Length 0 marks a byte that cannot start a character, such as a continuation byte.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                   : (lead >> 3) == 0x1E ? 4 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // The length is checked before any following byte is read, so a sequence cut off at the
        // end never reads past the text.
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        out += whole ? c : U'\uFFFD';
        // A broken sequence gives up only its first byte, since the next one may start a good
        // character.
        i += whole ? length : 1;
    }
    return out;
}

char32_t lowerCase(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    // This capital and the next lie outside the paired ranges, as their lower case is not the code
    // point after them.
    if (c == 0x130)
        return U'i';
    if (c == 0x178)
        return 0xFF;
    // The ranges are split where the capitals change between even and odd code points: even from
    // 0x14A, odd from 0x179.
    if (pairedFrom(c, 0x100, 0x12E) || pairedFrom(c, 0x132, 0x136) || pairedFrom(c, 0x139, 0x147)
        || pairedFrom(c, 0x14A, 0x176) || pairedFrom(c, 0x179, 0x17D))
        return c + 1;
    // Greek.
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return c + 0x25;
    if (c == 0x38C)
        return 0x3CC;
    if (c == 0x38E || c == 0x38F)
        return c + 0x3F;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 0x20;
    // Cyrillic.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c == 0x4C0)
        return 0x4CF;
    if (pairedFrom(c, 0x460, 0x480) || pairedFrom(c, 0x48A, 0x4BE) || pairedFrom(c, 0x4C1, 0x4CD)
        || pairedFrom(c, 0x4D0, 0x52E))
        return c + 1;
    // Armenian.
    if (c >= 0x531 && c <= 0x556)
        return c + 0x30;
    // Latin, extended.
    if (c == 0x1E9E)
        return 0xDF;
    if (pairedFrom(c, 0x1E00, 0x1E94) || pairedFrom(c, 0x1EA0, 0x1EFE))
        return c + 1;
    // Full-width Latin.
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c + 0x20;
    return c;
}

std::string errorText(std::string_view message)
{
    std::string shown(message);
    // The test for empty must come first, because back() needs at least one character.
    if (shown.empty() || shown.back() != '.')
        shown += '.';
    return shown;
}

std::string programTitle(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The folder is already gone, so only points in the file name count. Without one, find gives
    // npos and the whole name stays.
    name = name.substr(0, name.find('.'));
    // Lower case works on whole letters, and a letter such as "Ä" takes two bytes.
    const std::u32string letters = codePoints(name);
    std::string title;
    for (std::size_t i = 0; i < letters.size(); ++i)
        title += utf8(i == 0 ? letters[i] : lowerCase(letters[i]));
    return title;
}

char eightBit(char32_t c)
{
    return c < 0x100 ? static_cast<char>(c) : '?';
}

} // namespace platform
