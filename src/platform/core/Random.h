#pragma once
// Reproducible random numbers: one generator for the whole game, seeded from
// the command line (--seed), so a run can be replayed exactly.

#include <cstdint>

namespace ww {

class Random {
public:
    static void seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the
    // range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
};

}  // namespace ww
