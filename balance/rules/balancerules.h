#pragma once

// Rules of the balance game: a bar that drifts towards the half of the field
// the pointer is over, a clock, the loss at either end and the pause. Plain
// C++ with no window code; the window implements BalanceHost and routes its
// events to the handlers of BalanceRules.

#include <cstdint>
#include <string>

namespace wippbalken {

// Everything the rules read and write around them.
class BalanceHost
{
public:
    virtual ~BalanceHost() = default;

    // ProgressBar1: the bar clamps every write into 0..100 and reads back the
    // clamped value.
    virtual int barPosition() const = 0;
    virtual void setBarPosition(int position) = 0;

    // Label1 and Label2, the two halves of the field; the right one non-empty
    // means the game is lost.
    virtual void setLeftText(const std::string &text) = 0;
    virtual std::string rightText() const = 0;
    virtual void setRightText(const std::string &text) = 0;

    // Panel2, the status line.
    virtual void setStatusText(const std::string &text) = 0;

    // Button3; anything but "Pause" means the game is paused.
    virtual std::string pauseCaption() const = 0;
    virtual void setPauseCaption(const std::string &text) = 0;

    // Timer1. Switching it on may throw when the system has no timer left;
    // the rules let that end the operation.
    virtual void setTickerEnabled(bool on) = 0;

    // The system's millisecond counter, 32 bits, wrapping.
    virtual std::uint32_t tickCount() = 0;

    virtual void reseedRandom() = 0;
    // Uniform in 0..n-1.
    virtual int random(int n) = 0;

    // Elapsed milliseconds as seconds with two decimals, grouped, with the
    // user's separators.
    virtual std::string formatSeconds(std::int64_t milliseconds) = 0;
};

class BalanceRules
{
public:
    static constexpr const char *PauseCaption = "Pause";
    static constexpr const char *ResumeCaption = "Start";
    static constexpr const char *StartMessage = "Klicke 'Neu' um das Spiel zu starten.";
    static constexpr const char *MoveMessage = "Bewege die Maus über das Feld unter dieser Leiste.";
    static constexpr const char *PausedMessage = "Klicke 'Start', um das Spiel fortzusetzen.";

    // The host must outlive the rules.
    explicit BalanceRules(BalanceHost &host) : m_host(host) {}

    // New game ("Neu").
    void Button1Click();
    // Pause / resume.
    void Button3Click();
    // Pointer over the left half (delivered to Label1).
    void Label2MouseMove();
    // Pointer over the right half (delivered to Label2).
    void Label1MouseMove();
    // One tick of Timer1.
    void Timer1Timer();

    // The drift added on every tick: 0, -2, +2, +1 or -1.
    std::int32_t Direction = 0;
    // The counter's reading at the first pointer movement since the last new
    // game; 0 while the clock has not started.
    std::uint32_t StartTime = 0;

private:
    void pointerOver(std::int32_t direction);

    BalanceHost &m_host;
};

} // namespace wippbalken
