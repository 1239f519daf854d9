/*
 * Runs tables of inputs through the toolkit-free text functions and compares the exact results.
 * doctest supplies main, so this source builds into a program of its own. Most cases loop over
 * rows, and CAPTURE names the row at hand when a check fails. The separator cases chain two
 * functions: chooseSeparators makes a pair and formatThousandths prints with it.
 */
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>

#include "platform/core/fixedpoint.h"
#include "platform/core/text.h"

#include <cstdint>
#include <string>

using namespace platform;

TEST_CASE("time text: two decimals, grouped, rounded half away from zero, at most 8 digits")
{
    struct Case {
        std::int64_t ms;
        const char *text;
    };
    for (const Case &c : {Case{0, "0.00"}, Case{999, "1.00"}, Case{1005, "1.01"},
                          Case{12345, "12.35"}, Case{12344, "12.34"}, Case{60000, "60.00"},
                          Case{3600000, "3,600.00"}, Case{1234567, "1,234.57"},
                          Case{999999994, "999,999.99"}, Case{1234567891, "1,234,567.90"},
                          Case{4294967296, "4,294,967.30"}, Case{-1, "-0.00"}, Case{-3, "-0.00"},
                          Case{-5, "-0.01"}, Case{-1234567, "-1,234.57"}}) {
        CAPTURE(c.ms);
        CHECK(formatThousandths(c.ms, SeparatorPair{}) == c.text);
    }
}

// U+1D11E counts as one character although it takes four bytes in UTF-8. With ",," and "." the
// decimal falls back to ".", finds it taken and becomes ","; with "," and two spaces the thousands
// separator likewise ends up as ".".
TEST_CASE("separators from settings that are not one character each")
{
    struct Case {
        std::u32string decimal, thousands;
        const char *text; // 1 234 567 891 ms
    };
    const Case cases[] = {
        {U",", U".", "1.234.567,90"},
        {U",", U"\u202F", "1\u202F234\u202F567,90"},
        {U".", U"\U0001D11E", "1\U0001D11E234\U0001D11E567.90"},
        {U"../..", U"'", "1'234'567.90"},
        {U",,", U".", "1.234.567,90"},
        {U"", U" ", "1 234 567.90"},
        {U"", U".", "1.234.567,90"},
        {U",", U"  ", "1.234.567,90"},
        {U".", U"' ", "1,234,567.90"},
        {U".", U"", "1,234,567.90"},
        {U",", U"", "1.234.567,90"},
        {U"", U"", "1,234,567.90"},
        {U"dec", U"grp", "1,234,567.90"},
    };
    for (const Case &c : cases) {
        CAPTURE(c.text);
        const SeparatorPair s = chooseSeparators(c.decimal, c.thousands);
        CHECK(s.decimal != s.thousands);
        CHECK(formatThousandths(1234567891, s) == c.text);
        // A small negative value has no group to separate, so this shows the decimal separator
        // alone, together with the sign and the rounding of a tie.
        CHECK(formatThousandths(-5, s) == "-0" + s.decimal + "01");
    }
}

// Only a full stop counts as an ending: "Fehler!" still gets one, and an empty message becomes a
// lone ".".
TEST_CASE("the error box's text ends in a full stop")
{
    struct Case {
        const char *message, *shown;
    };
    for (const Case &c : {Case{"Nicht genügend Timer verfügbar", "Nicht genügend Timer verfügbar."},
                          Case{"Fehler.", "Fehler."}, Case{"Fehler!", "Fehler!."},
                          Case{"Wirklich?", "Wirklich?."}, Case{"", "."}}) {
        CAPTURE(c.message);
        CHECK(errorText(c.message) == c.shown);
    }
}

// Points in folder names must not cut the title, and a file name that starts with a point leaves
// nothing. "tIPPJAGD" shows that the first letter is kept and not raised.
TEST_CASE("the title from the program file's name")
{
    struct Case {
        const char *path, *title;
    };
    const Case cases[] = {
        {"/usr/games/tippjagd", "tippjagd"},
        {"C:\\Spiele\\TIPPJAGD.EXE", "Tippjagd"},
        {"/bin/tIPPJAGD", "tippjagd"},
        {"/opt/Tipp.Jagd.bin", "Tipp"},
        {"/home/a.b/Spiel", "Spiel"},
        {"D:/x.y/Tipp.Jagd.exe", "Tipp"},
        {"/x/ÄRGER.exe", "Ärger"},
        {"\\\\server\\share\\ÜBUNG.exe", "Übung"},
        {"/x/ŁÓDŹ", "Łódź"},
        {"/x/ΣΠΊΤΙ", "Σπίτι"},
        {"/x/ДОМ.exe", "Дом"},
        {"/x/.versteckt", ""},
        {"Fingerjagd", "Fingerjagd"},
        {"", ""},
    };
    for (const Case &c : cases) {
        CAPTURE(c.path);
        CHECK(programTitle(c.path) == c.title);
    }
}

// Many rows sit at the edge of a range: '@' and '[' enclose A to Z, while the multiplication sign
// and U+03A2 lie inside blocks of capitals without being letters.
TEST_CASE("lower case: one letter for one, everything else as it is")
{
    struct Case {
        char32_t upper, lower;
    };
    for (const Case &c : {Case{U'A', U'a'}, Case{U'Z', U'z'}, Case{U'a', U'a'}, Case{U'@', U'@'},
                          Case{U'[', U'['}, Case{U'Ä', U'ä'}, Case{U'Þ', U'þ'}, Case{U'×', U'×'},
                          Case{U'ß', U'ß'}, Case{U'Ā', U'ā'}, Case{U'ā', U'ā'}, Case{U'Ĺ', U'ĺ'},
                          Case{U'ĺ', U'ĺ'}, Case{U'Ÿ', U'ÿ'}, Case{U'Ž', U'ž'}, Case{U'İ', U'i'},
                          Case{U'Ω', U'ω'}, Case{U'\u03A2', U'\u03A2'}, Case{U'Ά', U'ά'},
                          Case{U'Ё', U'ё'}, Case{U'Я', U'я'}, Case{U'Ѣ', U'ѣ'}, Case{U'Ӂ', U'ӂ'},
                          Case{U'Ա', U'ա'}, Case{U'Ạ', U'ạ'}, Case{U'ẞ', U'ß'}, Case{U'Ａ', U'ａ'},
                          Case{U'1', U'1'}, Case{U'\U0001F600', U'\U0001F600'}}) {
        CAPTURE(std::uint32_t(c.upper));
        CHECK(lowerCase(c.upper) == c.lower);
    }
}

// After a broken sequence, decoding resumes at the very next byte. So E2 82 followed by x gives
// two replacement characters, one for each byte, and the x survives.
TEST_CASE("UTF-8 both ways, broken bytes as replacement characters")
{
    const std::u32string text = U"aÄ€\U0001F600";
    std::string bytes;
    for (char32_t c : text)
        bytes += utf8(c);
    CHECK(bytes == "aÄ€\U0001F600");
    CHECK(codePoints(bytes) == text);
    CHECK(codePoints("a\xC3") == U"a\uFFFD");
    CHECK(codePoints("\x80x") == U"\uFFFDx");
    CHECK(codePoints("\xE2\x82x") == U"\uFFFD\uFFFDx");
}

// U+00FF is the last character that passes and U+0100 the first that turns into '?'.
TEST_CASE("8-bit characters for the rules")
{
    CHECK(eightBit(U'q') == 'q');
    CHECK(eightBit(U'\u00E4') == '\xE4');
    CHECK(eightBit(U'\u00FF') == '\xFF');
    CHECK(eightBit(U'\u0100') == '?');
    CHECK(eightBit(U'\u20AC') == '?');
    CHECK(eightBit(U'\U0001F600') == '?');
}
