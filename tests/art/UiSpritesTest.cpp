/*
 * Checks the atlas of interface sprites by measuring its pixels instead of comparing them with
 * stored pictures. rectOf turns a sprite's texture coordinates into a pixel rectangle, everySprite
 * pairs sprites with names for the failure messages, and the tests scan those rectangles for
 * coverage, overlap, brightness, soft edges and colour. They read the one shared set that
 * art::uiSprites() returns, while the last test also builds two sets of its own.
 */
#include "art/UiSprites.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

// Half-open: x1 and y1 lie one past the last column and row, so the width is x1 - x0 and the last
// column is x1 - 1.
struct Rect {
    int x0, y0, x1, y1;
};

// Rounds to the nearest pixel because a coordinate scaled back up in float may land just below the
// whole number, where a plain cast would lose a pixel.
Rect rectOf(const ww::Sprite& s) {
    const float w = static_cast<float>(s.texture->width), h = static_cast<float>(s.texture->height);
    return {static_cast<int>(std::lround(s.uvMin.x * w)), static_cast<int>(std::lround(s.uvMin.y * h)),
            static_cast<int>(std::lround(s.uvMax.x * w)), static_cast<int>(std::lround(s.uvMax.y * h))};
}

// Tests that walk this list see only what is entered here, so a new named sprite needs its own
// line. Task codes start at 1 and the array at 0, hence code - 1. The name "white" also matters to
// the corner test, which treats that sprite apart.
std::vector<std::pair<std::string, ww::SpritePtr>> everySprite(const art::UiSprites& s) {
    std::vector<std::pair<std::string, ww::SpritePtr>> all;
    for (int code = 1; code <= art::kTaskIconCount; ++code)
        all.emplace_back("task " + std::to_string(code), s.taskIcons[static_cast<std::size_t>(code - 1)]);
    const std::pair<const char*, ww::SpritePtr> named[] = {
        {"tick", s.tick},
        {"lock", s.lock},
        {"coin", s.coin},
        {"starLit", s.starLit},
        {"starUnlit", s.starUnlit},
        {"roundButton", s.roundButton},
        {"panel", s.panel},
        {"pillButton", s.pillButton},
        {"cardButton", s.cardButton},
        {"pause", s.pause},
        {"play", s.play},
        {"close", s.close},
        {"arrowLeft", s.arrowLeft},
        {"arrowRight", s.arrowRight},
        {"joystickRing", s.joystickRing},
        {"joystickKnob", s.joystickKnob},
        {"progressBackground", s.progressBackground},
        {"progressFill", s.progressFill},
        {"alertBar", s.alertBar},
        {"white", s.white},
    };
    for (const auto& [name, sprite] : named) all.emplace_back(name, sprite);
    return all;
}

int alpha(const ww::Sprite& s, int x, int y) { return s.texture->pixel(x, y).w; }

TEST(UiSprites, EverySpriteIsDrawnInItsOwnPartOfTheAtlas) {
    const art::UiSprites& s = art::uiSprites();
    ASSERT_TRUE(s.atlas);
    const auto all = everySprite(s);
    std::vector<Rect> rects;
    // The checks on pointer, texture and bounds are fatal because the code after them reads pixels
    // inside the rectangle. Stopping at a bad sprite also keeps rects in step with all, whose
    // names the overlap messages look up by the same index.
    for (const auto& [name, sprite] : all) {
        ASSERT_TRUE(sprite) << name;
        ASSERT_EQ(sprite->texture, s.atlas) << name;
        const Rect r = rectOf(*sprite);
        ASSERT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= s.atlas->width && r.y1 <= s.atlas->height &&
                    r.x0 < r.x1 && r.y0 < r.y1)
            << name;
        int solid = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) solid += alpha(*sprite, x, y) > 128;
        EXPECT_GT(solid, (r.x1 - r.x0) * (r.y1 - r.y0) / 10) << name << " is nearly empty";
        rects.push_back(r);
    }
    for (std::size_t a = 0; a < rects.size(); ++a)
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis, so neighbours that share an edge pass.
            const bool apart = rects[a].x1 <= rects[b].x0 || rects[b].x1 <= rects[a].x0 ||
                               rects[a].y1 <= rects[b].y0 || rects[b].y1 <= rects[a].y0;
            EXPECT_TRUE(apart) << all[a].first << " overlaps " << all[b].first;
        }
}

// The check list shows task icons on the dark panel sprite: each needs a
// bright part that reads at a glance (the engine once was all mid-grey).
TEST(UiSprites, EveryTaskIconHasABrightPartOnTheDarkPanel) {
    const art::UiSprites& s = art::uiSprites();
    // The weights add up to 1, so white gives 1.0 and black 0.0, and the margin tested below is a
    // share of that range.
    auto luminance = [](glm::u8vec4 p) {
        return glm::dot(glm::vec3(p) / 255.0f, glm::vec3(0.2126f, 0.7152f, 0.0722f));
    };
    const Rect panel = rectOf(*s.panel);
    // One pixel from the middle stands for the panel's fill, well away from its soft border.
    const float fill =
        luminance(s.panel->texture->pixel((panel.x0 + panel.x1) / 2, (panel.y0 + panel.y1) / 2));
    for (int code = 1; code <= 7; ++code) {
        const ww::Sprite& icon = *s.taskIcon(code);
        const Rect r = rectOf(icon);
        std::vector<float> shades;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
                if (const glm::u8vec4 p = icon.texture->pixel(x, y); p.w > 200)
                    shades.push_back(luminance(p));
        ASSERT_FALSE(shades.empty()) << code;
        std::sort(shades.begin(), shades.end());
        // The shade that nine tenths of the solid pixels do not exceed: with 1000 shades it is
        // index 900. A few stray highlights therefore cannot carry a dull icon. The list must not
        // be empty, or index 0 would be out of range.
        const float brightTenth = shades[shades.size() * 9 / 10];
        EXPECT_GT(brightTenth - fill, 0.47f) << "task icon " << code;
    }
}

TEST(UiSprites, RoundShapesHaveTransparentCornersAndSoftEdges) {
    for (const auto& [name, sprite] : everySprite(art::uiSprites())) {
        const Rect r = rectOf(*sprite);
        // The plain white sprite is opaque right into its corners, so it gets the opposite check
        // and skips the others.
        if (name == "white") {
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x)
                    ASSERT_EQ(sprite->texture->pixel(x, y), glm::u8vec4(255)) << name;
            continue;
        }
        for (int x : {r.x0, r.x1 - 1})
            for (int y : {r.y0, r.y1 - 1})
                EXPECT_EQ(alpha(*sprite, x, y), 0) << name << " corner " << x << "," << y;
        int partial = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                // Counts clearly in-between alpha, 21 to 234, as the sign of a smoothed edge;
                // nearly clear and nearly solid pixels are left out.
                const int a = alpha(*sprite, x, y);
                partial += a > 20 && a < 235;
            }
        EXPECT_GT(partial, 20) << name << " has hard, aliased edges";
    }
}

TEST(UiSprites, TaskIconsAreFoundByCodeAndLookDifferent) {
    const art::UiSprites& s = art::uiSprites();
    for (int code = 1; code <= art::kTaskIconCount; ++code)
        EXPECT_EQ(s.taskIcon(code), s.taskIcons[static_cast<std::size_t>(code - 1)]);
    for (int a = 0; a < art::kTaskIconCount; ++a)
        for (int b = a + 1; b < art::kTaskIconCount; ++b) {
            // Pixels are compared at equal offsets from each icon's corner, over the first icon's
            // size, so this relies on the icons being equally large.
            const Rect ra = rectOf(*s.taskIcons[a]), rb = rectOf(*s.taskIcons[b]);
            int differ = 0;
            for (int y = 0; y < ra.y1 - ra.y0; ++y)
                for (int x = 0; x < ra.x1 - ra.x0; ++x) {
                    // Widened to int because the channels are unsigned bytes: 10 - 20 would wrap
                    // to 246 and look like a large difference.
                    const glm::ivec4 pa(s.atlas->pixel(ra.x0 + x, ra.y0 + y)),
                        pb(s.atlas->pixel(rb.x0 + x, rb.y0 + y));
                    differ += glm::abs(pa.w - pb.w) > 64 || glm::length(glm::vec3(pa - pb)) > 80.0f;
                }
            // The threshold is 2048 pixels, one eighth of a 128 by 128 square.
            EXPECT_GT(differ, 128 * 128 / 8) << "task icons " << a + 1 << " and " << b + 1;
        }
}

TEST(UiSprites, UnknownTaskCodeGivesNoSpriteAndALogLine) {
    // The recent log outlives a single test, so a line left by an earlier lookup could otherwise
    // satisfy the check below.
    ww::Log::clearRecent();
    for (int code : {0, 8, -3}) EXPECT_EQ(art::uiSprites().taskIcon(code), nullptr) << code;
    EXPECT_TRUE(ww::Log::contains("No task icon for task code 8"));
}

TEST(UiSprites, LitStarIsGoldAndUnlitStarGrey) {
    const art::UiSprites& s = art::uiSprites();
    // Weights each pixel by its alpha, so clear surroundings add nothing and soft edges count in
    // part. Dividing by 255 times the total weight brings the result to 0 to 1: one solid pixel of
    // red 255 gives 65025 / 65025 = 1.
    auto mean = [&](const ww::Sprite& sprite) {
        const Rect r = rectOf(sprite);
        glm::dvec3 sum(0.0);
        double weight = 0.0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const glm::u8vec4 p = s.atlas->pixel(x, y);
                sum += glm::dvec3(p.x, p.y, p.z) * static_cast<double>(p.w);
                weight += p.w;
            }
        return glm::vec3(sum / (255.0 * weight));
    };
    const glm::vec3 lit = mean(*s.starLit), unlit = mean(*s.starUnlit);
    // Red minus blue measures the tint: gold has much red and little blue, while in a grey the two
    // nearly cancel.
    EXPECT_GT(lit.x - lit.z, 0.4f);
    EXPECT_LT(std::abs(unlit.x - unlit.z), 0.12f);
}

TEST(UiSprites, EveryBuildGivesTheSamePixels) {
    // Two separate builds must agree byte for byte, so nothing that varies between calls may enter
    // the drawing. The last check is about identity instead: uiSprites() hands out the same object
    // each time.
    const art::UiSprites a = art::makeUiSprites(), b = art::makeUiSprites();
    EXPECT_EQ(a.atlas->rgba, b.atlas->rgba);
    EXPECT_EQ(a.coin->uvMin, b.coin->uvMin);
    EXPECT_EQ(&art::uiSprites(), &art::uiSprites());
}

}  // namespace
