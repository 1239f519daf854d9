#pragma once

// Key strokes as the platforms deliver them, made into the rules' two
// events: the key going down, then the character the stroke types, if it
// types one, folded to the 8 bits the rules take. One stroke is judged once,
// by the character it starts with. Each front end only hands its key
// events on; this knows no toolkit.

#include "keyrules.h"

#include <cstdint>
#include <string_view>

namespace tippjagd {

// The handlers of the window and of its button; a stroke goes to the one
// that holds the focus.
class KeyHandlers
{
public:
    virtual ~KeyHandlers() = default;
    virtual void FormKeyDown(std::uint16_t key, ShiftState shift) = 0;
    virtual void FormKeyPress(char key) = 0;
    virtual void Button1KeyDown(std::uint16_t key, ShiftState shift) = 0;
    virtual void Button1KeyPress(char key) = 0;
};

enum class KeyTarget { Form, Button1 };

class Strokes
{
public:
    // The handlers must outlive this.
    explicit Strokes(KeyHandlers &handlers) : m_handlers(handlers) {}

    // A whole stroke where the platform's key event carries the text it
    // types: the key going down, then the first character of that text;
    // what follows it (a mark, a selector) belongs to that character. Alt
    // without Ctrl makes a system key, and Delete types nothing either,
    // whatever text the platform hands along; AltGr, which some systems
    // report as Ctrl+Alt, types.
    void stroke(KeyTarget target, std::uint16_t key, ShiftState shift, std::u32string_view text);

    // A platform that posts the characters of a stroke apart from its key
    // (WM_KEYDOWN, then WM_CHAR for each UTF-16 unit): the key going down,
    // and each unit. The second half of a surrogate pair belongs to the
    // character before it.
    void keyDown(KeyTarget target, std::uint16_t key, ShiftState shift);
    void character(KeyTarget target, char16_t unit);

private:
    void typed(KeyTarget target, char32_t c);

    KeyHandlers &m_handlers;
};

} // namespace tippjagd
