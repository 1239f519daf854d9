/*
 * Joins three roles in one object: the form that receives the window's messages, the host through
 * which the rules reach the controls, and the receiver of the field's movements. The last two are
 * private bases, so code outside the class cannot use the form as either. The members at the end
 * are constructed in the order they are declared, and later ones are built from earlier ones.
 */
#pragma once

#include "balancerules.h"
#include "field.h"
#include "platform/win32/form.h"
#include "platform/win32/ticker.h"
#include "platform/core/clock.h"
#include "platform/core/fixedpoint.h"

#include <memory>

// The balance game's window on the Windows API: the bar, the field and the
// status line, bound to the rules.
class TForm1 : public platform::win32::Form,
              private wippbalken::BalanceHost,
              private wippbalken::FieldHandlers
{
public:
    // handleMessage() compares the wParam of WM_TIMER with this id.
    static constexpr UINT_PTR Timer1Id = 1;

    // The counter and the random source default to the system's.
    explicit TForm1(platform::win32::Application &app, platform::TickCounter *clock = nullptr,
                    platform::RandomSource *random = nullptr);

    const wippbalken::BalanceRules &rules() const { return m_rules; }
    const platform::win32::Ticker &timer() const { return Timer1; }

    void FormCreate();
    void Button1Click();
    void Button3Click();
    void Button6Click();
    void Button2Click();
    void Label2MouseMove() override;
    void Label1MouseMove() override;
    void Timer1Timer();

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result) override;
    void command(int id, int code, HWND control) override;
    void pointer(HWND window, UINT message, POINT position, bool leftHeld) override;

private:
    // BalanceHost
    int barPosition() const override;
    void setBarPosition(int position) override;
    void setLeftText(const std::string &text) override;
    std::string rightText() const override;
    void setRightText(const std::string &text) override;
    void setStatusText(const std::string &text) override;
    std::string pauseCaption() const override;
    void setPauseCaption(const std::string &text) override;
    void setTickerEnabled(bool on) override;

    // position is in client coordinates of window.
    wippbalken::Spot spotAt(HWND window, POINT position) const;

    HWND Panel1, Panel2, Label1, Label2, ProgressBar1, Button3;
    platform::win32::Ticker Timer1;
    // These two hold what the form creates itself when the caller passes none. They stand above
    // the references that may refer to them.
    std::unique_ptr<platform::TickCounter> m_ownClock;
    std::unique_ptr<platform::RandomSource> m_ownRandom;
    platform::TickCounter &m_clock;
    platform::RandomSource &m_random;
    // Must stay above m_rules, whose constructor receives it.
    platform::NumberText m_numbers;
    wippbalken::BalanceRules m_rules;
    wippbalken::Field m_field;
};
