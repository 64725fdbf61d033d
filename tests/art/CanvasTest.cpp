/*
 * Draws text, circles and polygons on small canvases and measures the result by counting pixels
 * that are more than half opaque. Counts are compared with the measured text box or the geometric
 * area, and single pixels are read for edges, blending and the conversion to texture bytes.
 */
#include "art/Canvas.h"

#include <gtest/gtest.h>

namespace art {
namespace {

int inkPixels(const Canvas& c, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += c.get(x, y).w > 0.5f ? 1 : 0;
    return n;
}

TEST(Canvas, TextInksOnlyInsideItsMeasuredBox) {
    Canvas c(128, 32);
    const glm::ivec2 size = Canvas::measureText("GO 7", 2);
    // Each of the 4 characters takes 6 columns, less the gap after the last: 23 columns, or 46
    // pixels at scale 2.
    EXPECT_EQ(size, glm::ivec2((4 * 6 - 1) * 2, 14));
    c.text("GO 7", 10, 5, 2, {1, 1, 1, 1});
    const int inside = inkPixels(c, 10, 5, 10 + size.x, 5 + size.y);
    EXPECT_GT(inside, 60);
    // The same count over the whole canvas proves that no ink fell outside the box.
    EXPECT_EQ(inkPixels(c, 0, 0, 128, 32), inside);
    // The space prints nothing; lower case prints as upper case.
    EXPECT_EQ(inkPixels(c, 10 + 12 * 2, 5, 10 + 17 * 2, 5 + 14), 0);
    EXPECT_EQ(pixelGlyph('g'), pixelGlyph('G'));
    EXPECT_EQ(pixelGlyph('~'), nullptr);
}

TEST(Canvas, ShapesCoverTheirAreaWithSoftEdges) {
    Canvas c(64, 64);
    c.fillCircle({32, 32}, 20.0f, {1, 0, 0, 1});
    EXPECT_NEAR(inkPixels(c, 0, 0, 64, 64), 3.14159 * 400, 40);
    EXPECT_EQ(c.get(32, 32), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(c.get(2, 2).w, 0.0f);

    Canvas p(64, 64);
    const std::vector<glm::vec2> tri = {{0, 0}, {64, 0}, {0, 64}};
    p.fillPolygon(tri, {0, 1, 0, 1});
    EXPECT_NEAR(inkPixels(p, 0, 0, 64, 64), 64 * 64 / 2, 64);
    // The centre (32.5, 31.5) lies exactly on x + y = 64, so coverage is partial.
    const float edge = p.get(32, 31).w;  // a pixel the hypotenuse crosses
    EXPECT_GT(edge, 0.0f);
    EXPECT_LT(edge, 1.0f);
}

TEST(Canvas, BlendsOverAndConvertsToATexture) {
    Canvas c(2, 1, {0, 0, 1, 1});
    c.blend(0, 0, {1, 0, 0, 0.5f});
    c.blend(5, 5, {1, 1, 1, 1});  // outside: ignored
    const glm::vec4 p = c.get(0, 0);
    EXPECT_NEAR(p.x, 0.5f, 1e-6f);
    EXPECT_NEAR(p.z, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(p.w, 1.0f);
    const auto t = c.toTexture("T", false, false);
    EXPECT_EQ(t->width, 2);
    // Half of 255 is 127.5, which must round up to 128.
    EXPECT_EQ(t->pixel(0, 0), glm::u8vec4(128, 0, 128, 255));
    EXPECT_EQ(t->pixel(1, 0), glm::u8vec4(0, 0, 255, 255));
    EXPECT_FALSE(t->smooth);
    EXPECT_FALSE(t->repeat);
}

}  // namespace
}  // namespace art
