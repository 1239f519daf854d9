/*
 * Declares the window that stands between Qt and the game's logic. It hands itself to the rules as
 * their host and to the field as its handler; both bases are private, so other code can't drive
 * the controls through them. Tests read the rules and the ticker through the two accessors.
 */
#pragma once

#include "balancerules.h"
#include "field.h"
#include "platform/core/clock.h"
#include "platform/core/fixedpoint.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
namespace platform {
class BevelPanel;
class ClampingBar;
class Ticker;
} // namespace platform

// The balance game's window: shows the bar, the field and the status line
// and binds their events to the rules.
class TForm1 : public QWidget, private wippbalken::BalanceHost, private wippbalken::FieldHandlers
{
    Q_OBJECT
public:
    // The counter and the random source default to the system's.
    explicit TForm1(platform::TickCounter *clock = nullptr,
                    platform::RandomSource *random = nullptr, QWidget *parent = nullptr);
    ~TForm1() override;

    const wippbalken::BalanceRules &rules() const { return m_rules; }
    platform::Ticker *timer() const { return Timer1; }

public slots:
    void FormCreate();
    void Button1Click();
    void Button3Click();
    void Button6Click();
    void Button2Click();
    void Label2MouseMove() override;
    void Label1MouseMove() override;
    void Timer1Timer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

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

    wippbalken::Spot spotAt(const QPointF &globalPos) const;

    // Children of the window, which Qt deletes with it; set in the constructor once the form is
    // built.
    platform::BevelPanel *Panel2;
    platform::ClampingBar *ProgressBar1;
    QLabel *Label1;
    QLabel *Label2;
    QPushButton *Button3;
    platform::Ticker *Timer1;
    // Filled when the constructor is given no source of its own; the references below then refer
    // to these.
    std::unique_ptr<platform::TickCounter> m_ownClock;
    std::unique_ptr<platform::RandomSource> m_ownRandom;
    // A clock or random source passed in must outlive the window.
    platform::TickCounter &m_clock;
    platform::RandomSource &m_random;
    platform::NumberText m_numbers;
    // Declared after the three members it is built from, since members are initialised in the
    // order of declaration.
    wippbalken::BalanceRules m_rules;
    wippbalken::Field m_field;
};
