/*
 * Samples the drawn app icon at a table of points given in design units, so one table serves a
 * range of image sizes. For each size the points are scaled to pixels and the colour read back is
 * compared with the expected one, within a tolerance. The 16-pixel icon is checked by alpha alone,
 * and the SVG text by counting its elements against the shape list.
 */
#include "art/AppIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct Sample {
    const char* where;
    glm::vec2 at;        // design units (128 across)
    glm::u8vec4 colour;  // expected, within kTolerance per channel
};

constexpr int kTolerance = 12;
constexpr glm::u8vec4 kOrange{255, 158, 31, 255};
constexpr glm::u8vec4 kTile{20, 26, 36, 255};
constexpr glm::u8vec4 kTyre{204, 209, 219, 255};

const Sample kSamples[] = {
    {"outside the rounded corner", {1, 1}, {0, 0, 0, 0}},
    {"frame", {7, 64}, kOrange},
    {"tile", {14, 64}, kTile},
    {"tyre, left", {32, 64}, kTyre},
    {"tyre, bottom", {64, 96}, kTyre},
    {"wrench across the middle", {64, 64}, kOrange},
    {"open jaw", {99, 29}, kTile},
    {"hole of the ring end", {34, 94}, kTile},
};

bool near(glm::u8vec4 a, glm::u8vec4 b) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > kTolerance) return false;
    return true;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // Restarting one past the last hit, not past its end, means overlapping matches count too.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(AppIcon, EverySizeDrawsTheBadgeInPlace) {
    for (int size : {32, 48, 64, 128, 256, 512}) {
        const ww::TexturePtr image = art::appIconImage(size);
        ASSERT_EQ(image->width, size);
        ASSERT_EQ(image->height, size);
        for (const Sample& s : kSamples) {
            // Scales design units to pixels and truncates. At size 32 the factor is 0.25, so the
            // open jaw at (99, 29) becomes (24.75, 7.25) and reads pixel (24, 7).
            const glm::ivec2 px(s.at * (static_cast<float>(size) / art::kAppIconDesignSize));
            const glm::u8vec4 got = image->pixel(px.x, px.y);
            EXPECT_TRUE(near(got, s.colour)) << size << "px, " << s.where << ": got " << int(got.x) << ","
                                             << int(got.y) << "," << int(got.z) << "," << int(got.w);
        }
    }
}

TEST(AppIcon, SmallestIconIsOpaqueInsideAndClearAtTheCorners) {
    const ww::TexturePtr image = art::appIconImage(16);

    EXPECT_EQ(image->pixel(0, 0).w, 0);
    EXPECT_EQ(image->pixel(15, 15).w, 0);
    EXPECT_EQ(image->pixel(8, 3).w, 255);
    EXPECT_EQ(image->pixel(3, 8).w, 255);
}

TEST(AppIcon, SvgDrawsEveryShapeInTheSameSquare) {
    const std::string svg = art::appIconSvg();

    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 128 128\""), std::string::npos);
    const std::size_t elements =
        count(svg, "<rect ") + count(svg, "<circle ") + count(svg, "<line ") + count(svg, "<polygon ");
    // One element per shape is assumed, so a shape written as two elements, or as a tag not
    // counted here, breaks the match.
    EXPECT_EQ(elements, art::appIconShapes().size());
    EXPECT_GE(count(svg, "fill=\"#ff9e1f\"") + count(svg, "stroke=\"#ff9e1f\""), 4u) << "frame and wrench";
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
}
