/*
 * Checks the set of materials the cars share: paints that are easy to tell apart, a body material
 * whose texture can be swapped for all its users at once, and lamps and stickers with the right
 * surface settings. Colours are compared by hue, so brightness does not count as a difference.
 */
#include "art/CarMaterials.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace art {
namespace {

// Gives the hue in degrees from 0 up to 360. It divides by the channel spread, so the colour must
// not be grey.
float hueDegrees(glm::vec4 c) {
    const float mx = std::max({c.x, c.y, c.z}), mn = std::min({c.x, c.y, c.z}), d = mx - mn;
    float h = 0.0f;
    if (mx == c.x)
        h = std::fmod((c.y - c.z) / d, 6.0f);
    else if (mx == c.y)
        h = (c.z - c.x) / d + 2.0f;
    else
        h = (c.x - c.y) / d + 4.0f;
    // Adding 360 before the remainder lifts negative hues: (1, 0, 0.5) gives h = -0.5, so -30
    // becomes 330.
    return std::fmod(60.0f * h + 360.0f, 360.0f);
}

TEST(CarMaterials, FivePaintsOfSaturatedFarApartColours) {
    const CarMaterials m = makeCarMaterials();
    for (int i = 0; i < kPaintCount; ++i) {
        SCOPED_TRACE(paintName(i));
        const glm::vec4 c = m.paints[i]->color();
        const float mx = std::max({c.x, c.y, c.z}), mn = std::min({c.x, c.y, c.z});
        EXPECT_GT((mx - mn) / mx, 0.7f);  // saturated
        EXPECT_EQ(m.paints[i]->mainTexture(), m.coloredTexture);
        for (int j = 0; j < i; ++j) {
            const float dh = std::abs(hueDegrees(c) - hueDegrees(m.paints[j]->color()));
            // Hue is a circle, so the shorter way round counts: 350 and 10 are 20 apart, not 340.
            EXPECT_GT(std::min(dh, 360.0f - dh), 35.0f) << paintName(j);
        }
    }
    EXPECT_EQ(paintName(5), "?");
}

TEST(CarMaterials, BodyStartsCleanAndSwitchesForAllItsUsers) {
    CarMaterials m = makeCarMaterials();
    EXPECT_EQ(m.carMaterial->mainTexture(), m.coloredTexture);
    EXPECT_NE(m.coloredTexture->rgba, m.stainedTexture->rgba);
    const ww::MaterialPtr sharedByParts = m.carMaterial;
    m.carMaterial->setMainTexture(m.stainedTexture);
    EXPECT_EQ(sharedByParts->mainTexture(), m.stainedTexture);
}

TEST(CarMaterials, LightsAndStickersLookTheirPart) {
    const CarMaterials m = makeCarMaterials();
    EXPECT_GT(m.lightRepaired->emission.x, 1.0f);
    EXPECT_EQ(m.lightBroken->emission, glm::vec3(0.0f));
    for (const auto& s : m.stickers) {
        ASSERT_TRUE(s->mainTexture());
        EXPECT_TRUE(s->transparent);
    }
    for (const auto* mat : {&m.trim, &m.glass, &m.tyre, &m.chrome, &m.tailLight}) EXPECT_TRUE(*mat);
}

}  // namespace
}  // namespace art
