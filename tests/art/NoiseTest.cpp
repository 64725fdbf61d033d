/*
 * Checks the seeded generator and the noise functions: equal seeds give equal results, values keep
 * to their ranges, and tiled noise repeats after its period.
 */
#include "art/Noise.h"

#include <gtest/gtest.h>

namespace art {
namespace {

TEST(Noise, GeneratorRepeatsForASeedAndStaysInRange) {
    Rng a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = a.unit();
        EXPECT_EQ(x, b.unit());
        differs = differs || x != c.unit();
        EXPECT_GE(x, 0.0f);
        EXPECT_LT(x, 1.0f);
        const int k = a.below(-3, 4);
        // Drawn only to keep b in step with a, so the next unit() values still compare the same
        // place in both sequences.
        b.below(-3, 4);
        EXPECT_GE(k, -3);
        EXPECT_LT(k, 4);
    }
    EXPECT_TRUE(differs);
    // An empty range gives back its lower bound.
    EXPECT_EQ(Rng(1).below(5, 5), 5);
}

TEST(Noise, TiledNoiseWrapsAtItsPeriod) {
    for (float x : {0.1f, 1.7f, 3.3f}) {
        for (float y : {0.4f, 2.9f}) {
            EXPECT_NEAR(valueNoiseTiled(3, x, y, 4), valueNoiseTiled(3, x + 4.0f, y, 4), 1e-5f);
            EXPECT_NEAR(valueNoiseTiled(3, x, y, 4), valueNoiseTiled(3, x, y - 4.0f, 4), 1e-5f);
            // The last two arguments are separate x and y periods, here 2 and 8.
            EXPECT_NEAR(valueNoiseTiled(3, x, y, 2, 8), valueNoiseTiled(3, x + 2.0f, y + 8.0f, 2, 8), 1e-5f);
            EXPECT_NEAR(fbmTiled(3, x, y, 4, 4), fbmTiled(3, x + 4.0f, y + 4.0f, 4, 4), 1e-5f);
            const float f = fbmTiled(3, x, y, 4, 4);
            EXPECT_GE(f, 0.0f);
            EXPECT_LE(f, 1.0f);
            const float v3 = valueNoise3(3, x, y, x * y);
            EXPECT_GE(v3, -1.0f);
            EXPECT_LE(v3, 1.0f);
        }
    }
    EXPECT_NE(valueNoise(3, 0.5f, 0.5f), valueNoise(4, 0.5f, 0.5f));
}

}  // namespace
}  // namespace art
