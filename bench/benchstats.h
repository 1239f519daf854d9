#pragma once

// Small helpers shared by the benchmarks: order statistics and the table
// rows they print.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

inline double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The value below which the given share of the samples lies (nearest rank).
inline double percentile(std::vector<double> v, double share)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(std::max(1.0, share * double(v.size()) + 0.5));
    return v[std::min(rank, v.size()) - 1];
}

inline double median(const std::vector<double> &v)
{
    return percentile(v, 0.5);
}

inline double maximum(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// How many times each measurement is repeated; BENCH_RUNS overrides.
inline int runs(int fallback)
{
    const char *given = std::getenv("BENCH_RUNS");
    const int n = given ? std::atoi(given) : 0;
    return n > 0 ? n : fallback;
}

inline std::string format(const char *pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// One row of the table: the figure, what was measured, the goal, and
// whether the goal was met ("-" where a figure has no goal of its own).
inline void row(const std::string &figure, const std::string &measured, const std::string &goal,
                const char *met)
{
    std::printf("| %s | %s | %s | %s |\n", figure.c_str(), measured.c_str(), goal.c_str(), met);
    std::fflush(stdout);
}

inline const char *verdict(bool met)
{
    return met ? "yes" : "**no**";
}

} // namespace bench
