/*
 * Feeds key strokes to Strokes and compares the handler calls it makes with an expected list. A
 * Recorder stands in for the real handlers and turns every call into a short mark, so one string
 * shows which calls ran, in what order and for which target. The first test gives whole strokes
 * with their text, the second gives keys and characters apart. The macro has to come before the
 * doctest include, which then supplies main.
 */
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest.h>

#include "strokes.h"

#include <string>

using namespace tippjagd;

namespace {

// The handlers that ran, in order: "F" or "B" for the window or its button,
// then "v" and the key code for a key going down, or "c" and the character.
struct Recorder : KeyHandlers {
    std::string ran;
    void down(char who, std::uint16_t key, ShiftState shift)
    {
        // The blank goes between marks and not before the first, because the tests compare the
        // whole string exactly.
        ran += std::string(ran.empty() ? "" : " ") + who + 'v' + std::to_string(key);
        // The modifiers are printed as the sum of their bits: Ctrl (4) with Alt (2) gives
        // "Bv81+6". Without a modifier nothing is added.
        if (shift)
            ran += '+' + std::to_string(shift);
    }
    void press(char who, char c)
    {
        // The character goes in as its raw byte, so U+00E4 is expected as the single byte \xE4,
        // not as UTF-8.
        ran += std::string(ran.empty() ? "" : " ") + who + 'c' + c;
    }
    void FormKeyDown(std::uint16_t key, ShiftState shift) override { down('F', key, shift); }
    void FormKeyPress(char c) override { press('F', c); }
    void Button1KeyDown(std::uint16_t key, ShiftState shift) override { down('B', key, shift); }
    void Button1KeyPress(char c) override { press('B', c); }
};

constexpr std::uint16_t KeyQ = 'Q', KeyA = 'A', Key2 = '2', KeyF5 = 116, KeyDelete = 46,
                        KeyEscape = 27;

} // namespace

TEST_CASE("a stroke with its text: the key going down, then the character it starts with")
{
    struct Case {
        const char *what;
        KeyTarget target;
        std::uint16_t key;
        ShiftState shift;
        std::u32string text;
        std::string ran;
    };
    const Case cases[] = {
        {"a letter on the button", KeyTarget::Button1, KeyQ, 0, U"q", "Bv81 Bcq"},
        {"a letter on the window itself", KeyTarget::Form, KeyQ, 0, U"q", "Fv81 Fcq"},
        {"with Shift", KeyTarget::Button1, KeyQ, ssShift, U"Q", "Bv81+1 BcQ"},
        {"a key that types nothing", KeyTarget::Button1, KeyF5, 0, U"", "Bv116"},
        {"Alt makes a system key, whatever the text", KeyTarget::Button1, KeyQ, ssAlt, U"q",
         "Bv81+2"},
        {"AltGr (Ctrl+Alt) types", KeyTarget::Button1, KeyQ, ssCtrl | ssAlt, U"@", "Bv81+6 Bc@"},
        {"Ctrl types its control character", KeyTarget::Button1, KeyA, ssCtrl, U"\x01",
         "Bv65+4 Bc\x01"},
        {"Delete types nothing, whatever the text", KeyTarget::Button1, KeyDelete, 0, U"\x7f",
         "Bv46"},
        {"Escape types its character", KeyTarget::Form, KeyEscape, 0, U"\x1b", "Fv27 Fc\x1b"},
        {"a Latin-1 letter passes as it is", KeyTarget::Button1, KeyQ, 0, U"\u00E4", "Bv81 Bc\xE4"},
        {"beyond Latin-1: a character that matches no target", KeyTarget::Button1, KeyQ, 0,
         U"\u20AC", "Bv81 Bc?"},
        {"an emoji with its selector is one character", KeyTarget::Button1, KeyQ, 0,
         U"\U0001F600\uFE0F", "Bv81 Bc?"},
        {"two characters of one stroke: the first alone", KeyTarget::Button1, Key2, 0,
         U"\u00B4x", "Bv50 Bc\xB4"},
    };
    for (const Case &c : cases) {
        // Names the case in a failure report. CHECK lets the loop go on, so one run shows all
        // failing cases.
        INFO(c.what);
        // A fresh pair for every case, so no half-finished stroke can reach the next one.
        Recorder handlers;
        Strokes strokes(handlers);
        strokes.stroke(c.target, c.key, c.shift, c.text);
        CHECK(handlers.ran == c.ran);
    }
}

TEST_CASE("the key and its characters apart: each character once, a surrogate pair as one")
{
    // One Strokes serves the whole sequence, so targets and characters mix as they would in a
    // running program.
    Recorder handlers;
    Strokes strokes(handlers);
    strokes.keyDown(KeyTarget::Button1, KeyA, ssShift);
    strokes.character(KeyTarget::Button1, u'A');
    strokes.keyDown(KeyTarget::Form, KeyQ, 0);
    strokes.character(KeyTarget::Form, u'\u00E4');
    strokes.character(KeyTarget::Form, u'\u20AC');
    // U+1F600 as its two halves; the second belongs to the first.
    strokes.character(KeyTarget::Button1, char16_t(0xD83D));
    strokes.character(KeyTarget::Button1, char16_t(0xDE00));
    // A plain character straight after the pair shows that no half is left waiting to swallow or
    // change it.
    strokes.character(KeyTarget::Button1, u'x');
    CHECK(handlers.ran == "Bv65+1 BcA Fv81 Fc\xE4 Fc? Bc? Bcx");
}
