#include "platform/core/Random.h"

#include <random>

namespace ww {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 g(0x5eed);
    return g;
}

}  // namespace

void Random::seed(std::uint64_t s) { generator().seed(s); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Rejection sampling rather than a distribution object: the standard
    // library's distributions may differ between versions, seeds must not.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t r;
    do {
        r = generator()();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    return static_cast<float>(generator()() >> 40) / static_cast<float>((1ull << 24) - 1);
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace ww
