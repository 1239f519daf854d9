#pragma once

#include "balancerules.h"
#include "platform/core/fixedpoint.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

// The display, ticker, counter and random source under the test's control.
struct FakeBalanceHost : wippbalken::BalanceHost {
    int bar = 50;
    std::string left, right, status = wippbalken::BalanceRules::StartMessage;
    std::string caption = wippbalken::BalanceRules::PauseCaption;
    bool ticker = false;
    bool tickerFails = false;
    std::uint32_t now = 0;
    std::deque<int> draws; // answers of random(), in order
    int reseeds = 0;

    int barPosition() const override { return bar; }
    void setBarPosition(int p) override { bar = std::clamp(p, 0, 100); }
    void setLeftText(const std::string &t) override { left = t; }
    std::string rightText() const override { return right; }
    void setRightText(const std::string &t) override { right = t; }
    void setStatusText(const std::string &t) override { status = t; }
    std::string pauseCaption() const override { return caption; }
    void setPauseCaption(const std::string &t) override { caption = t; }
    void setTickerEnabled(bool on) override
    {
        if (on && !ticker && tickerFails)
            throw std::runtime_error("Nicht genügend Timer verfügbar");
        ticker = on;
    }
    std::uint32_t tickCount() override { return now; }
    void reseedRandom() override { ++reseeds; }
    int random(int n) override
    {
        if (draws.empty())
            throw std::logic_error("unexpected draw");
        const int r = draws.front();
        draws.pop_front();
        if (r < 0 || r >= n)
            throw std::logic_error("draw out of range");
        return r;
    }
    std::string formatSeconds(std::int64_t ms) override
    {
        return platform::formatThousandths(ms, platform::SeparatorPair{});
    }
};
