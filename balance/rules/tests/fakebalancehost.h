/*
 * Plays the window, the counter and the random source in one object, so a test sets the inputs as
 * plain fields and reads the results back from the same place. services() hands out references to
 * this object, so it must outlive the rules built on it.
 */
#pragma once

#include "balancerules.h"

#include <algorithm>
#include <deque>
#include <stdexcept>

// The display, the ticker, the counter and the random source under the
// test's control.
struct FakeBalanceHost : wippbalken::BalanceHost, platform::TickCounter, platform::RandomSource {
    int bar = 50;
    std::string left, right, status = wippbalken::BalanceRules::StartMessage;
    std::string caption = wippbalken::BalanceRules::PauseCaption;
    bool ticker = false;
    bool tickerFails = false;
    std::uint32_t now = 0;
    std::deque<int> draws; // answers of the random source, in order
    int reseeds = 0;
    platform::NumberText numbers; // the point for decimals, the comma for thousands

    wippbalken::BalanceServices services() { return {*this, *this, numbers}; }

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
        // Only a switch from off to on can fail, and the throw leaves ticker off; switching on a
        // running ticker passes.
        if (on && !ticker && tickerFails)
            throw std::runtime_error("Nicht genügend Timer verfügbar");
        ticker = on;
    }
    std::uint32_t milliseconds() override { return now; }
    void reseed() override { ++reseeds; }
    int draw(int n) override
    {
        // A draw the test did not queue fails it instead of passing on a default.
        if (draws.empty())
            throw std::logic_error("unexpected draw");
        const int r = draws.front();
        draws.pop_front();
        // The answer must lie in 0..n-1, so draw(2) accepts only 0 and 1.
        if (r < 0 || r >= n)
            throw std::logic_error("draw out of range");
        return r;
    }
};
