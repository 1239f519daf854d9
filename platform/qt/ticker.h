#pragma once

#include <QObject>

namespace platform {

// A periodic event source on the GUI thread, switched on and off by the
// game rules. Switching it on starts a fresh period (the first tick comes one
// full interval later); switching it to the state it already has does
// nothing. Like a message timer, it never runs faster than every 10 ms.
class Ticker : public QObject {
    Q_OBJECT
public:
    static constexpr int MinimumInterval = 10;

    explicit Ticker(int intervalMs = 1000, QObject *parent = nullptr);
    ~Ticker() override;

    int interval() const { return m_interval; }
    // The period the ticker really runs at.
    int effectiveInterval() const;
    bool isEnabled() const { return m_timerId != 0; }

    // Throws platform::Error(NoTimerLeft) when no timer
    // can be had; the ticker then stays off, so a later switch-on retries.
    void setEnabled(bool on);

    // The system hands out a limited number of timers; -1 means no limit of
    // our own. Lets a run be made to see the system out of timers.
    static void setTimerLimit(int limit);
    static int timersInUse();

signals:
    void ticked();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    int m_interval;
    int m_timerId = 0;
};

} // namespace platform
