/*
 * Sends each key event to the handlers of the window or of its button. Whole strokes and single
 * UTF-16 units arrive by different ways but meet in one place, where the character is folded to 8
 * bits.
 */
#include "strokes.h"

#include "platform/core/text.h"

namespace tippjagd {

namespace {

constexpr std::uint16_t DeleteKey = 46; // VK_DELETE

} // namespace

void Strokes::stroke(KeyTarget target, std::uint16_t key, ShiftState shift,
                     std::u32string_view text)
{
    // The key goes down first: the rules set or clear their scored mark there, before the
    // character is judged.
    keyDown(target, key, shift);
    const bool systemKey = (shift & ssAlt) && !(shift & ssCtrl);
    if (systemKey || key == DeleteKey || text.empty())
        return;
    typed(target, text.front());
}

void Strokes::keyDown(KeyTarget target, std::uint16_t key, ShiftState shift)
{
    if (target == KeyTarget::Button1)
        m_handlers.Button1KeyDown(key, shift);
    else
        m_handlers.FormKeyDown(key, shift);
}

void Strokes::character(KeyTarget target, char16_t unit)
{
    if (unit >= 0xDC00 && unit < 0xE000)
        return;
    typed(target, unit);
}

void Strokes::typed(KeyTarget target, char32_t c)
{
    const char key = platform::eightBit(c);
    if (target == KeyTarget::Button1)
        m_handlers.Button1KeyPress(key);
    else
        m_handlers.FormKeyPress(key);
}

} // namespace tippjagd
