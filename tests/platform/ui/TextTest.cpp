/*
 * These tests check Text through the whole UI rather than in isolation: each one places a text on
 * the fixture's canvas, has UISystem build its draw list for a window size, and reads back the
 * quads that carry a font. Positions are in window pixels, which equal reference pixels at
 * 1280x720.
 */
#include "platform/ui/Text.h"

#include "UITestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ww::test {
namespace {

class TextTest : public UITest {
protected:
    Text& text(const std::string& s, glm::vec2 topLeft = {100.0f, 100.0f},
               glm::vec2 size = {400.0f, 200.0f}) {
        Text& t = element("text", topLeft, size).addComponent<Text>();
        t.setText(s);
        return t;
    }
    // Keeps only quads with a font, so images would not disturb the counts. Order is kept, which
    // lets tests address characters by index.
    std::vector<UIQuad> glyphs(glm::vec2 window = {1280.0f, 720.0f}) {
        std::vector<UIQuad> out;
        for (const UIQuad& q : ui().buildDrawList(window).quads)
            if (q.font) out.push_back(q);
        return out;
    }
};

TEST_F(TextTest, DrawsOneGlyphQuadPerVisibleCharacterInsideItsRect) {
    Text& t = text("Task 1 Completed");
    t.color = {1.0f, 1.0f, 0.0f, 1.0f};
    t.bold = true;

    const std::vector<UIQuad> quads = glyphs();

    ASSERT_EQ(quads.size(), 14u);  // two spaces take no quad
    for (const UIQuad& q : quads) {
        EXPECT_EQ(q.font, &Font::bold());
        EXPECT_EQ(q.color, t.color);
        EXPECT_GE(q.min.x, 99.0f);  // ink may reach a hair left of the pen
        EXPECT_GE(q.min.y, 100.0f);
        EXPECT_LE(q.max.x, 500.0f);
        EXPECT_GT(q.uvMax.x, q.uvMin.x);
    }
}

TEST_F(TextTest, LineFeedStartsANewLineBelow) {
    text("Wheel Repair\nTest Drive");

    const std::vector<UIQuad> quads = glyphs();

    // "Wheel Repair" gives 5 + 6 = 11 glyphs and "Test Drive" 4 + 5 = 9, with neither spaces nor
    // the line feed counted, so index 11 is the first glyph of line two.
    ASSERT_EQ(quads.size(), 20u);
    // 'W' opens line one, 'T' of "Test" opens line two further down at the left edge.
    EXPECT_GT(quads[11].min.y, quads[0].max.y - 1.0f);
    EXPECT_NEAR(quads[11].min.x, quads[0].min.x, 3.0f);
}

TEST_F(TextTest, DisabledTextComponentDrawsNothingAndBlocksNothing) {
    Text& t = text("Please pass the previous checkpoint first");
    // The text is first shown to draw and to take the pointer, so the empty results after
    // disabling it cannot come from a bad position.
    ASSERT_FALSE(glyphs().empty());
    ASSERT_EQ(ui().raycast({150.0f, 110.0f}), &t);

    t.setEnabled(false);

    EXPECT_TRUE(glyphs().empty());
    EXPECT_EQ(ui().raycast({150.0f, 110.0f}), nullptr);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInItsRect) {
    Text& t = text("299", {0.0f, 0.0f}, {400.0f, 200.0f});
    struct Case {
        TextAlign align;
        bool right;
        bool bottom;
    };
    for (Case c : {Case{TextAlign::upperLeft, false, false}, Case{TextAlign::lowerRight, true, true}}) {
        t.alignment = c.align;
        const std::vector<UIQuad> q = glyphs();
        ASSERT_EQ(q.size(), 3u);
        // The last glyph shows right alignment and the first shows bottom alignment: 300 is three
        // quarters of the 400 wide rect and 100 is half its height.
        EXPECT_EQ(q.back().max.x > 300.0f, c.right) << static_cast<int>(c.align);
        EXPECT_EQ(q.front().min.y > 100.0f, c.bottom) << static_cast<int>(c.align);
    }
}

TEST_F(TextTest, GlyphsGrowWithTheCanvasScale) {
    text("Hi");
    // Glyph height is compared, not position. 2560x1440 doubles both sides of 1280x720, so the
    // scale goes from 1 to 2, with a pixel of slack.
    const float small = glyphs({1280.0f, 720.0f})[0].max.y - glyphs({1280.0f, 720.0f})[0].min.y;

    const float large = glyphs({2560.0f, 1440.0f})[0].max.y - glyphs({2560.0f, 1440.0f})[0].min.y;

    EXPECT_NEAR(large, 2.0f * small, 1.0f);
}

}  // namespace
}  // namespace ww::test
