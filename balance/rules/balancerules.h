#pragma once

// Rules of the balance game: a bar that drifts towards the half of the field
// the pointer is over, a clock, the loss at either end and the pause. Plain
// C++ with no window code; the window implements BalanceHost and routes its
// events to the handlers of BalanceRules.

#include "platform/core/clock.h"
#include "platform/core/fixedpoint.h"

#include <cstdint>
#include <string>

namespace wippbalken {

// The items of the window that the rules read and write.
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
};

// What the rules use of the platform besides the window: the system's
// millisecond counter, the random source, and the time text in the user's
// separators.
struct BalanceServices
{
    platform::TickCounter &clock;
    platform::RandomSource &random;
    platform::NumberText &numbers;
};

class BalanceRules
{
public:
    static constexpr const char *PauseCaption = "Pause";
    static constexpr const char *ResumeCaption = "Start";
    static constexpr const char *StartMessage = "Klicke 'Neu' um das Spiel zu starten.";
    static constexpr const char *MoveMessage = "Bewege die Maus über das Feld unter dieser Leiste.";
    static constexpr const char *PausedMessage = "Klicke 'Start', um das Spiel fortzusetzen.";

    // The host and the services must outlive the rules.
    BalanceRules(BalanceHost &host, const BalanceServices &services)
        : m_host(host), m_services(services)
    {
    }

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
    BalanceServices m_services;
};

} // namespace wippbalken
