#include "keyrules.h"

#include <cstddef>

namespace tippjagd {

namespace {

constexpr std::int32_t GameSeconds = 10;
constexpr int DigitCount = 9; // 0..8: the digit 9 is never drawn
constexpr std::uint16_t FirstDigitKey = 48; // virtual key code of the main-row 0

// Only A-Z and a-z are mapped; every other 8-bit character stays as it is,
// whatever the C locale would do with it.
char toLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char toUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string decimal(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace

void KeyRules::FormCreate()
{
    m_random.reseed();
    m_host.setTargetText(std::string());
    m_host.setTimeText(std::string());
    m_host.setPointsText(std::string());
    m_state.Stopped = true;
}

void KeyRules::Button1Click()
{
    if (!m_state.Stopped) {
        stop();
        return;
    }
    // The ticker goes first: if the system has no timer left this throws,
    // and the game stays stopped with every text as it was.
    m_host.setTickerEnabled(true);
    m_state.Stopped = false;
    m_state.TimeLeft = GameSeconds;
    m_state.Points = 0;
    NewKey();
    m_host.setTimeText(decimal(m_state.TimeLeft));
    showPoints();
    m_host.requestFocus();
    m_host.setButtonCaption(StopCaption);
}

void KeyRules::StartMenuClick()
{
    Button1Click();
}

void KeyRules::Timer1Timer()
{
    --m_state.TimeLeft;
    if (m_state.TimeLeft < 1)
        stop();
    m_host.setTimeText(decimal(m_state.TimeLeft));
}

void KeyRules::FormKeyPress(char key)
{
    // While a digit is the target the key-down handler alone judges: the
    // character of the same stroke comes after it and must neither score
    // the space bar nor take back the point that the digit key just won,
    // also when the options have turned to letters meanwhile.
    const bool strokeScored = m_strokeScored;
    m_strokeScored = false;
    if (!m_state.Stopped && m_state.KeyChar != DigitMarker && !strokeScored) {
        if (toLowerAscii(key) == m_state.KeyChar) {
            ++m_state.Points;
            NewKey();
        } else if (m_host.deductionChosen() && m_state.Points > 0) {
            --m_state.Points;
        }
    }
    showPoints();
}

void KeyRules::Button1KeyPress(char key)
{
    FormKeyPress(key);
}

void KeyRules::FormKeyDown(std::uint16_t key, ShiftState /*shift*/)
{
    // Every stroke starts here; only the one that scores marks its character.
    m_strokeScored = false;
    if (m_state.KeyChar != DigitMarker || m_state.Stopped)
        return;
    // Only the main-row digit keys can match; keypad codes lie elsewhere.
    if (static_cast<std::int32_t>(key) - FirstDigitKey != m_state.KeyDigit)
        return;
    NewKey();
    ++m_state.Points;
    m_strokeScored = true;
    showPoints();
}

void KeyRules::Button1KeyDown(std::uint16_t key, ShiftState shift)
{
    FormKeyDown(key, shift);
}

void KeyRules::NewKey()
{
    m_state.KeyChar = DigitMarker;
    m_state.KeyDigit = 0;
    if (m_host.lettersChosen()) {
        const int r = m_random.draw(static_cast<int>(LetterTable.size()));
        m_state.KeyChar = LetterTable[static_cast<std::size_t>(r)];
        m_host.setTargetText(std::string(1, toUpperAscii(m_state.KeyChar)));
    } else {
        m_state.KeyDigit = m_random.draw(DigitCount);
        m_host.setTargetText(decimal(m_state.KeyDigit));
    }
}

void KeyRules::stop()
{
    m_state.Stopped = true;
    m_host.setTickerEnabled(false);
    m_host.setTargetText(std::string());
    m_host.setButtonCaption(StartCaption);
}

void KeyRules::showPoints()
{
    m_host.setPointsText(decimal(m_state.Points));
}

} // namespace tippjagd
