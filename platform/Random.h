#pragma once
// The one pseudo-random generator of a run. Start-up seeds it once from a
// high-resolution clock; the trainer draws from it. Tests may seed it to get
// a repeatable sequence.

#include <cstdint>
#include <random>

namespace platform {

// The run's generator.
std::mt19937& randomGenerator();

// Seeds the generator with a fixed value.
void SeedRandom(std::uint32_t seed);

// Seeds the generator from the high-resolution clock (once, at start-up).
void SeedRandomFromClock();

}  // namespace platform
