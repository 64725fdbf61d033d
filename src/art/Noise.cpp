/*
 * Turns seeds and lattice coordinates into repeatable random values and blends them into smooth
 * noise. Lattice values are hashed on demand instead of stored, so the noise functions share no
 * state and may be called in any order; only an Rng object changes as it is used. All 2-D noise
 * ends in the valueNoiseTiled overload with two periods, while the 3-D noise has its own path and
 * a signed result.
 */
#include "art/Noise.h"

#include <cmath>

namespace art {

std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::unit() {
    // 24 high bits give every float in [0, 1) the same spacing.
    return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24);
}

int Rng::below(int lo, int hiExclusive) {
    // An empty range returns without drawing, so it does not shift the values that follow. The
    // span is widened to 64 bits before subtracting to avoid int overflow; below(-2, 3) has span 5
    // and yields -2 to 2.
    if (hiExclusive <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hiExclusive) - lo);
    return lo + static_cast<int>(next() % span);
}

// Each integer is scrambled before the next one joins, so order matters: (1, 2) and (2, 1) give
// unrelated values.
std::uint64_t hashMix(std::uint64_t seed, std::int64_t a, std::int64_t b, std::int64_t c) {
    Rng r(seed ^ (static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull));
    std::uint64_t h = r.next() ^ (static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full);
    Rng r2(h);
    h = r2.next() ^ (static_cast<std::uint64_t>(c) * 0x165667B19E3779F9ull);
    Rng r3(h);
    return r3.next();
}

namespace {

float lattice(std::uint64_t seed, int x, int y) {
    return static_cast<float>(hashMix(seed, x, y) >> 40) / static_cast<float>(1u << 24);
}

float lattice3(std::uint64_t seed, int x, int y, int z) {
    return static_cast<float>(hashMix(seed, x, y, z) >> 40) / static_cast<float>(1u << 24);
}

// Flat at 0 and 1, so neighbouring cells meet without a visible crease; 0.25 becomes 0.156.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// C++ remainders keep the sign of v, so negatives are lifted back into range: wrap(-1, 4) gives 3.
int wrap(int v, int period) {
    if (period <= 0) return v;
    const int m = v % period;
    return m < 0 ? m + period : m;
}

}  // namespace

float valueNoiseTiled(std::uint64_t seed, float x, float y, int period) {
    return valueNoiseTiled(seed, x, y, period, period);
}

float valueNoiseTiled(std::uint64_t seed, float x, float y, int periodX, int periodY) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    // The far corner is wrapped after adding 1. With period 4, x = 3.5 blends columns 3 and 0,
    // just as x = -0.5 does, which closes the seam.
    const int x0 = wrap(ix, periodX), x1 = wrap(ix + 1, periodX);
    const int y0 = wrap(iy, periodY), y1 = wrap(iy + 1, periodY);
    const float a = lattice(seed, x0, y0), b = lattice(seed, x1, y0);
    const float c = lattice(seed, x0, y1), d = lattice(seed, x1, y1);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float valueNoise(std::uint64_t seed, float x, float y) { return valueNoiseTiled(seed, x, y, 0); }

float fbmTiled(std::uint64_t seed, float x, float y, int octaves, int period) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f, freq = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        // The period grows with the frequency, for example 4, 8, 16, so every octave repeats over
        // the same distance in x and y.
        const int p = period > 0 ? period * static_cast<int>(freq) : 0;
        sum += weight * valueNoiseTiled(seed + static_cast<std::uint64_t>(o) * 7919u, x * freq, y * freq, p);
        total += weight;
        weight *= 0.5f;
        freq *= 2.0f;
    }
    // Dividing by the summed weights (1.75 for three octaves) keeps the result in 0 to 1; with no
    // octaves it is 0.
    return total > 0.0f ? sum / total : 0.0f;
}

float valueNoise3(std::uint64_t seed, float x, float y, float z) {
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const float tx = smooth(x - fx), ty = smooth(y - fy), tz = smooth(z - fz);
    float layer[2];
    for (int k = 0; k < 2; ++k) {
        const float a = lattice3(seed, ix, iy, iz + k), b = lattice3(seed, ix + 1, iy, iz + k);
        const float c = lattice3(seed, ix, iy + 1, iz + k), d = lattice3(seed, ix + 1, iy + 1, iz + k);
        const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
        layer[k] = top + (bottom - top) * ty;
    }
    return (layer[0] + (layer[1] - layer[0]) * tz) * 2.0f - 1.0f;
}

}  // namespace art
