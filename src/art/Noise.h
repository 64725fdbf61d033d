#pragma once
// Seeded randomness for procedural art. Every generator takes its seed from
// the caller, so the same parameters always give the same mesh or texture,
// whatever else the game has drawn from ww::Random (which art never touches).

#include <cstdint>

namespace art {

// Small, fast, reproducible generator (SplitMix64). Not for anything but art.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    // Uniform in [0, 1).
    float unit();
    // Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int below(int lo, int hiExclusive);

private:
    std::uint64_t state_;
};

// Mixes a seed with up to three integers into a well spread 64-bit value.
std::uint64_t hashMix(std::uint64_t seed, std::int64_t a, std::int64_t b = 0, std::int64_t c = 0);

// Smoothly interpolated lattice noise in [0, 1], period 1 on the lattice.
float valueNoise(std::uint64_t seed, float x, float y);
// The same, wrapping every `period` lattice cells in x and y, so a texture
// built from it tiles without a seam. A period of 0 or less does not wrap.
float valueNoiseTiled(std::uint64_t seed, float x, float y, int period);
// The same with separate periods along x and y, for stretched patterns
// (streaks, wood grain) that still tile.
float valueNoiseTiled(std::uint64_t seed, float x, float y, int periodX, int periodY);
// Sum of `octaves` tiled noise layers, each twice the frequency and half the
// weight of the one before; result in [0, 1]. `period` applies to the first
// octave (later ones wrap at multiples of it).
float fbmTiled(std::uint64_t seed, float x, float y, int octaves, int period);
// 3-D lattice noise in [-1, 1], for displacing mesh vertices.
float valueNoise3(std::uint64_t seed, float x, float y, float z);

}  // namespace art
