#pragma once

#include <cstdint>

namespace platform {

// The system's millisecond counter: milliseconds since the machine started,
// in 32 bits, so it wraps after about 49.7 days.
class TickCounter {
public:
    virtual ~TickCounter() = default;
    virtual std::uint32_t milliseconds();
};

// Uniform integers, reseeded from the clock.
class RandomSource {
public:
    RandomSource();
    virtual ~RandomSource() = default;
    virtual void reseed();
    // Uniform in 0..n-1; n must be positive.
    virtual int draw(int n);

private:
    std::uint64_t m_state;
};

} // namespace platform
