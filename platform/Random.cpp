#include "platform/Random.h"

#include <chrono>

namespace platform {
namespace {

std::mt19937 generator;

}  // namespace

std::mt19937& randomGenerator()
{
    return generator;
}

void SeedRandom(std::uint32_t seed)
{
    generator.seed(seed);
}

void SeedRandomFromClock()
{
    // all 64 bits of the tick count go into the seed, not only the low word
    const auto ticks = static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    generator.seed(seed);
}

}  // namespace platform
