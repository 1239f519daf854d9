#include "clock.h"

#include <chrono>

namespace platform {

std::uint32_t TickCounter::milliseconds()
{
    using namespace std::chrono;
    // steady_clock counts from boot on Linux, as the counter it stands in for.
    const auto ms = duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

RandomSource::RandomSource() : m_state(0x9E3779B97F4A7C15ull) {}

void RandomSource::reseed()
{
    using namespace std::chrono;
    m_state = static_cast<std::uint64_t>(
        high_resolution_clock::now().time_since_epoch().count());
}

int RandomSource::draw(int n)
{
    // splitmix64; the rejection keeps the draw uniform for any n.
    const std::uint64_t bound = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t x;
    do {
        m_state += 0x9E3779B97F4A7C15ull;
        x = m_state;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
    } while (x >= limit);
    return static_cast<int>(x % bound);
}

} // namespace platform
