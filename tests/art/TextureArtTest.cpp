/*
 * Reduces generated textures to a few numbers, or compares their raw bytes, so their look can be
 * checked without reference images. stats() measures brightness, colourfulness and opacity on a 0
 * to 1 scale, and seamRatio() judges how well the left and right edges meet. Byte comparisons
 * cover repeatability and distinct designs.
 */
#include "art/TextureArt.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace art {
namespace {

// Means over all pixels, except spread, which is the standard deviation of luminance and so tells
// blotchy from flat.
struct Stats {
    double luminance = 0.0, spread = 0.0, saturation = 0.0, alpha = 0.0;
};

Stats stats(const ww::Texture& t) {
    Stats s;
    double sumSq = 0.0;
    const double n = static_cast<double>(t.width) * t.height;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const glm::vec4 p = glm::vec4(t.pixel(x, y)) / 255.0f;
            const double l = (p.x + p.y + p.z) / 3.0;
            s.luminance += l / n;
            sumSq += l * l / n;
            s.saturation += (std::max({p.x, p.y, p.z}) - std::min({p.x, p.y, p.z})) / n;
            s.alpha += p.w / n;
        }
    }
    // On a flat texture rounding can push the difference slightly below zero, and the square root
    // would then give NaN.
    s.spread = std::sqrt(std::max(0.0, sumSq - s.luminance * s.luminance));
    return s;
}

// Mean colour step across the wrap edge, against the mean step between inner neighbours.
double seamRatio(const ww::Texture& t) {
    auto step = [&](int xa, int xb) {
        double d = 0.0;
        for (int y = 0; y < t.height; ++y)
            d += glm::length(glm::vec4(t.pixel(xa, y)) - glm::vec4(t.pixel(xb, y)));
        return d / t.height;
    };
    double inner = 0.0;
    for (int x = 1; x < t.width - 1; x += 7) inner += step(x, x + 1);
    // Number of columns sampled, rounded up: for a width of 256, x runs 1, 8 and so on to 253,
    // which is (254 + 6) / 7 = 37.
    inner /= (t.width - 2 + 6) / 7;
    // A wrap no rougher than the inside scores about 1. The floor keeps a flat texture from
    // dividing by zero.
    return step(t.width - 1, 0) / std::max(inner, 1e-6);
}

TEST(TextureArt, StainedBodyIsPlainlyDirtierThanClean) {
    const auto clean = carBodyCleanTexture(), stained = carBodyStainedTexture();
    ASSERT_EQ(clean->width, 256);
    ASSERT_EQ(stained->width, 256);
    const Stats c = stats(*clean), s = stats(*stained);
    // Both near grey, so a paint or the body colour shows through...
    EXPECT_GT(c.luminance, 0.9);
    EXPECT_LT(c.saturation, 0.03);
    EXPECT_LT(s.saturation, 0.2);
    // ...but the stained one darker and blotchy.
    EXPECT_LT(s.luminance, c.luminance - 0.2);
    EXPECT_GT(s.spread, 4.0 * c.spread);
}

TEST(TextureArt, TilingTexturesWrapWithoutASeam) {
    const std::pair<const char*, std::function<ww::TexturePtr()>> cases[] = {
        {"clean", carBodyCleanTexture},     {"stained", carBodyStainedTexture},
        {"concrete", concreteFloorTexture}, {"grass", grassTexture},
        {"metal", brushedMetalTexture},     {"asphalt", asphaltRoadTexture},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        const auto t = make();
        EXPECT_TRUE(t->repeat);
        EXPECT_LT(seamRatio(*t), 3.0);
    }
}

TEST(TextureArt, GenerationIsDeterministic) {
    // Two builds in a row must match byte for byte, so state carried from one call to the next
    // would show.
    EXPECT_EQ(carBodyStainedTexture()->rgba, carBodyStainedTexture()->rgba);
    EXPECT_EQ(stickerTexture(0)->rgba, stickerTexture(0)->rgba);
    EXPECT_EQ(checkpointBannerTexture(3)->rgba, checkpointBannerTexture(3)->rgba);
}

TEST(TextureArt, StickersAreFiveDistinctCutOutDesigns) {
    std::vector<ww::TexturePtr> stickers;
    for (int i = 0; i < kStickerCount; ++i) {
        SCOPED_TRACE(stickerName(i));
        const auto t = stickerTexture(i);
        EXPECT_EQ(t->pixel(0, 0).w, 0);  // transparent corner
        const double alpha = stats(*t).alpha;
        EXPECT_GT(alpha, 0.15);
        EXPECT_LT(alpha, 0.95);
        // Each design is compared with those before it, and so every pair is covered once.
        for (const auto& other : stickers) EXPECT_NE(t->rgba, other->rgba);
        stickers.push_back(t);
    }
    // Emptied first so that the message found can only come from the call below.
    ww::Log::clearRecent();
    const auto none = stickerTexture(9);
    EXPECT_TRUE(ww::Log::contains("no sticker design 9"));
    EXPECT_EQ(stats(*none).alpha, 0.0);
}

TEST(TextureArt, SignsAndBannersShowTheirText) {
    const auto a = signTexture("WRENCHWORKS", 512, 128, {0, 0, 0.5f, 1}, {1, 1, 1, 1}, {1, 0.5f, 0, 1});
    const auto b = signTexture("TOOLS", 512, 128, {0, 0, 0.5f, 1}, {1, 1, 1, 1}, {1, 0.5f, 0, 1});
    EXPECT_NE(a->rgba, b->rgba);
    int white = 0;
    // Row 64 is the middle of 128. Only pure white, one of the three colours passed in, is
    // counted.
    for (int x = 0; x < 512; ++x) white += a->pixel(x, 64) == glm::u8vec4(255, 255, 255, 255) ? 1 : 0;
    EXPECT_GT(white, 60);  // the letters cross the middle row
    EXPECT_NE(checkpointBannerTexture(1)->rgba, checkpointBannerTexture(2)->rgba);
    EXPECT_EQ(parkingBayTexture()->pixel(64, 20).w, 0);  // open inside the frame
}

TEST(TextureArt, HeadlightLensesDifferPlainly) {
    const Stats broken = stats(*crackedLensTexture()), lit = stats(*litLensTexture());
    // The two limits leave a gap of at least 0.45 between broken and lit.
    EXPECT_LT(broken.luminance, 0.45);
    EXPECT_GT(lit.luminance, 0.9);
}

}  // namespace
}  // namespace art
