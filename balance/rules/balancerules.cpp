#include "balancerules.h"

namespace wippbalken {

void BalanceRules::Button1Click()
{
    m_services.random.reseed();
    m_host.setLeftText("");
    m_host.setRightText("");
    m_host.setBarPosition(50);
    StartTime = 0;
    m_host.setStatusText(MoveMessage);
    Direction = 0;
    m_host.setTickerEnabled(true);
}

void BalanceRules::Button3Click()
{
    if (m_host.pauseCaption() != PauseCaption) {
        m_host.setPauseCaption(PauseCaption);
        m_host.setTickerEnabled(true);
        Direction = m_services.random.draw(2) == 0 ? -1 : 1;
    } else {
        m_host.setPauseCaption(ResumeCaption);
        m_host.setTickerEnabled(false);
        m_host.setStatusText(PausedMessage);
    }
}

void BalanceRules::Label2MouseMove()
{
    pointerOver(-2);
}

void BalanceRules::Label1MouseMove()
{
    pointerOver(+2);
}

void BalanceRules::pointerOver(std::int32_t direction)
{
    Direction = direction;
    if (StartTime == 0)
        StartTime = m_services.clock.milliseconds();
}

void BalanceRules::Timer1Timer()
{
    // A lost game keeps its texts; its next tick stops the ticker but still
    // moves the bar.
    if (!m_host.rightText().empty())
        m_host.setTickerEnabled(false);

    m_host.setBarPosition(m_host.barPosition() + Direction);

    const int position = m_host.barPosition();
    if (position >= 100 || position <= 0) {
        m_host.setLeftText("DEA");
        m_host.setRightText("TH");
        return;
    }
    if (StartTime != 0) {
        // Modulo 2^32, so the time stays exact and runs on across the
        // counter's wrap.
        const std::uint32_t elapsed = m_services.clock.milliseconds() - StartTime;
        m_host.setStatusText(m_services.numbers.thousandths(elapsed));
    }
}

} // namespace wippbalken
