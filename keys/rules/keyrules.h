#pragma once

// Rules of the key game: ten seconds of targets to type, scoring and the
// two options. Plain C++ with no window code; the main window implements
// KeyGameHost and routes its events to the handlers of KeyRules.

#include "platform/core/clock.h"

#include <array>
#include <cstdint>
#include <string>

namespace tippjagd {

// The items of the window that the rules read and write.
class KeyGameHost
{
public:
    virtual ~KeyGameHost() = default;

    // Label1: the target letter or digit, empty while no game runs.
    virtual void setTargetText(const std::string &text) = 0;
    // Label2: seconds left.
    virtual void setTimeText(const std::string &text) = 0;
    // Label3: the score.
    virtual void setPointsText(const std::string &text) = 0;
    // Button1: "Start" or "Stop".
    virtual void setButtonCaption(const std::string &text) = 0;

    // CharsMenu ticked: letters are drawn, otherwise digits.
    virtual bool lettersChosen() const = 0;
    // PunktMinusMenu ticked: a wrong character costs a point.
    virtual bool deductionChosen() const = 0;

    // Timer1, one tick a second. Switching it on starts a fresh period.
    // May throw when the system has no timer left; the rules let that
    // propagate to the platform's default handler.
    virtual void setTickerEnabled(bool on) = 0;

    // The main window asks for the keyboard focus, so the keys of a new
    // game reach the rules even when it was started from another window.
    virtual void requestFocus() = 0;
};

// Modifier keys of a key-down event. Passed along for the sake of the
// handlers' signature; the rules ignore them.
using ShiftState = unsigned;
constexpr ShiftState ssShift = 0x1;
constexpr ShiftState ssAlt = 0x2;
constexpr ShiftState ssCtrl = 0x4;

constexpr std::array<char, 26> LetterTable = {
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',
    'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z'};

// Stands in KeyChar while a digit is the target; the key-down handler
// acts only then.
constexpr char DigitMarker = ' ';

class KeyRules
{
public:
    struct State
    {
        bool Stopped = true;
        std::int32_t TimeLeft = 0;
        std::int32_t Points = 0;
        char KeyChar = '\0';
        std::int32_t KeyDigit = 0;
    };

    static constexpr const char *StartCaption = "Start";
    static constexpr const char *StopCaption = "Stop";

    // The host and the random source, which the window's creation reseeds
    // from the clock, must outlive the rules.
    KeyRules(KeyGameHost &host, platform::RandomSource &random) : m_host(host), m_random(random) {}

    // Window created.
    void FormCreate();

    // Start / stop, from the button and from "Starten" in the menu.
    void Button1Click();
    void StartMenuClick();

    // One second has passed.
    void Timer1Timer();

    // Character typed, from the window and from its button alike.
    void FormKeyPress(char key);
    void Button1KeyPress(char key);

    // Key going down (virtual key code), from the window and its button.
    void FormKeyDown(std::uint16_t key, ShiftState shift);
    void Button1KeyDown(std::uint16_t key, ShiftState shift);

    // Draws the next target and shows it.
    void NewKey();

    const State &state() const { return m_state; }

private:
    void stop();
    void showPoints();

    KeyGameHost &m_host;
    platform::RandomSource &m_random;
    State m_state;
    // The last key going down scored a digit: the character of the same
    // stroke is not judged, whatever target has been drawn since.
    bool m_strokeScored = false;
};

} // namespace tippjagd
