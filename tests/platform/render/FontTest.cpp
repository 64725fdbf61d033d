/*
 * Checks the font's baked atlas, its text layout and its software drawing against properties that
 * hold whatever the exact glyph shapes are. The layout tests turn a string into a TextLayout and
 * read the quads, line count, size and origin back out of it, and where a case needs a box that
 * fits certain words, the box is measured with the same font. The FontRasterize tests take the
 * next step: they draw a layout into an RGBA byte image and inspect the pixels. The fonts come
 * from the shared regular() and bold() accessors, so a test holds no font of its own.
 */
#include "platform/render/Font.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace ww {
namespace {

// Visible characters of each line, in order (spaces leave no quad).
std::vector<std::u32string> lineTexts(const TextLayout& text) {
    // One entry for each line the layout claims, so a line without ink stays as an empty string.
    // The at() below throws if a quad names a line outside that count, which fails the test
    // instead of writing out of bounds.
    std::vector<std::u32string> lines(static_cast<std::size_t>(text.lineCount));
    for (const GlyphQuad& q : text.glyphs) lines.at(static_cast<std::size_t>(q.line)) += q.codepoint;
    return lines;
}

// Joins the characters over line ends, so "A\nB" gives "AB"; use lineTexts where the breaks
// matter.
std::u32string visible(const TextLayout& text) {
    std::u32string all;
    for (const GlyphQuad& q : text.glyphs) all += q.codepoint;
    return all;
}

// Unwrapped width in pixels. The wrap cases build their boxes from it, so they hold without
// knowing any glyph's advance.
float width(std::string_view text, float px) { return Font::regular().measure(text, px).x; }

TEST(Font, BakesTheCharactersGameTextUses) {
    const Font& font = Font::regular();
    ASSERT_GT(font.atlasWidth(), 0);
    // One byte for each atlas pixel, which is what the row arithmetic below relies on.
    ASSERT_EQ(font.atlasPixels().size(), static_cast<std::size_t>(font.atlasWidth()) * font.atlasHeight());

    for (char32_t c : {U'A', U'z', U'~', U'?', U'\u00E9', U'\u00FF', U'\u00D7', U'\u2022', U'\u2026'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        const Glyph* g = font.glyph(c);
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->advance, 0.0f);
        EXPECT_LT(g->uvMin.x, g->uvMax.x);
        EXPECT_LT(g->uvMin.y, g->uvMax.y);
        EXPECT_GE(g->uvMin.x, 0.0f);
        EXPECT_LE(g->uvMax.y, 1.0f);
        // The rect's centre row holds ink.
        const int y = static_cast<int>((g->uvMin.y + g->uvMax.y) * 0.5f * font.atlasHeight());
        const int x0 = static_cast<int>(g->uvMin.x * font.atlasWidth());
        const int x1 = static_cast<int>(g->uvMax.x * font.atlasWidth());
        // Start of pixel row y; adding x0 and x1 gives the glyph's stretch of that row.
        const auto row = font.atlasPixels().begin() + static_cast<std::ptrdiff_t>(y) * font.atlasWidth();
        EXPECT_GT(*std::max_element(row + x0, row + x1), 128);
    }
    // A character outside the baked set yields null, not a substitute glyph. The question mark
    // appears during layout, as the decoding test shows.
    EXPECT_EQ(font.glyph(U'\u4E2D'), nullptr);
}

TEST(Font, LineFeedsStartLinesBelow) {
    struct Case {
        std::string_view text;
        int lines;
    };
    // Each feed opens a line even if nothing follows it, so "A\n" has two lines and "\n\n" three,
    // while empty text has none. A carriage return before the feed adds no line of its own.
    for (const Case& c : {Case{"", 0}, Case{"A", 1}, Case{"A\n", 2}, Case{"A\nB", 2}, Case{"A\r\nB", 2},
                          Case{"\n\n", 3}, Case{"A\nB\nC", 3}}) {
        SCOPED_TRACE(std::string(c.text));
        const TextLayout text = Font::regular().layout(c.text, 20.0f, {300.0f, 300.0f});
        EXPECT_EQ(text.lineCount, c.lines);
        // Empty lines count towards the height: "\n\n" is three line heights tall without a single
        // quad.
        EXPECT_NEAR(text.size.y, static_cast<float>(c.lines) * text.lineHeight, 1e-3f);
    }

    const TextLayout ab = Font::regular().layout("A\nB", 20.0f, {300.0f, 300.0f});
    ASSERT_EQ(visible(ab), U"AB");
    EXPECT_EQ(ab.glyphs[1].line, 1);
    // Both letters stand on the baseline, so their bottom edges are one line height apart; the
    // pixel of slack allows for rounding.
    EXPECT_NEAR(ab.glyphs[1].max.y - ab.glyphs[0].max.y, ab.lineHeight, 1.0f);
    // B begins again at the left edge, within 4 px at this size, and does not carry on from where
    // A ended.
    EXPECT_LT(ab.glyphs[1].min.x, 0.2f * 20.0f);

    // Spaces beside a line feed stay.
    const TextLayout spaced = Font::regular().layout("A \n B", 20.0f, {300.0f, 300.0f});
    ASSERT_EQ(visible(spaced), U"AB");
    // The space after the feed pushes B right by more than 4 px. Only wrapping drops spaces, and
    // this layout does not wrap.
    EXPECT_GT(spaced.glyphs[1].min.x, ab.glyphs[1].min.x + 0.2f * 20.0f);
    EXPECT_GT(spaced.size.x, ab.size.x);
}

TEST(Font, AlignmentPlacesTheBlockInTheBox) {
    const glm::vec2 box(400.0f, 200.0f);
    // The reference for all the cases: with its block at the box's origin, the difference between
    // a quad here and the same quad in an aligned layout is the block's offset.
    const TextLayout topLeft = Font::regular().layout("Hi\nWide line", 24.0f, box);
    struct Case {
        HAlign h;
        VAlign v;
        glm::vec2 fraction;  // of the room left in the box, before the block
    };
    for (const Case& c :
         {Case{HAlign::left, VAlign::top, {0.0f, 0.0f}}, Case{HAlign::center, VAlign::middle, {0.5f, 0.5f}},
          Case{HAlign::right, VAlign::bottom, {1.0f, 1.0f}}, Case{HAlign::center, VAlign::top, {0.5f, 0.0f}},
          Case{HAlign::right, VAlign::middle, {1.0f, 0.5f}}}) {
        SCOPED_TRACE(testing::Message() << int(c.h) << "," << int(c.v));
        const TextLayout text = Font::regular().layout("Hi\nWide line", 24.0f, box, c.h, c.v);

        // A block 100 px wide in this 400 px box leaves 300, so its origin is at 0, 150 or 300 for
        // left, centre and right. The pixel of tolerance allows an origin on whole pixels.
        const glm::vec2 expected = c.fraction * (box - text.size);
        EXPECT_NEAR(text.origin.x, expected.x, 1.0f);
        EXPECT_NEAR(text.origin.y, expected.y, 1.0f);
        ASSERT_EQ(text.glyphs.size(), topLeft.glyphs.size());
        // The last line is the widest, so it moves exactly as the block does.
        const GlyphQuad& last = text.glyphs.back();
        EXPECT_NEAR(last.min.x - topLeft.glyphs.back().min.x, text.origin.x, 1e-3f);
        EXPECT_NEAR(last.min.y - topLeft.glyphs.back().min.y, text.origin.y, 1e-3f);
    }
}

TEST(Font, CentringCentresEachLine) {
    const glm::vec2 box(500.0f, 100.0f);
    const TextLayout text = Font::regular().layout("I\nIIIII", 30.0f, box, HAlign::center, VAlign::middle);
    ASSERT_EQ(visible(text), U"IIIIII");

    const auto centreX = [](const GlyphQuad& q) { return (q.min.x + q.max.x) * 0.5f; };
    EXPECT_NEAR(centreX(text.glyphs[0]), box.x * 0.5f, 1.5f);
    EXPECT_NEAR(centreX(text.glyphs[3]), box.x * 0.5f, 1.5f);  // middle of the five
    // The first line's top and the second line's bottom must lie on either side of the box's
    // middle, so the pair is centred and not just one of the lines.
    const float inkTop = text.glyphs[0].min.y, inkBottom = text.glyphs[5].max.y;
    EXPECT_LT(inkTop, box.y * 0.5f);
    EXPECT_GT(inkBottom, box.y * 0.5f);
    EXPECT_NEAR(text.origin.y + text.size.y * 0.5f, box.y * 0.5f, 1.0f);
}

TEST(Font, WrapBreaksAtWordBoundaries) {
    const float px = 20.0f;
    struct Case {
        std::string_view text;
        float boxWidth;
        std::vector<std::u32string> lines;
    };
    // The slack of a pixel or less is too small for another character. A word wider than the box
    // is cut where it runs out: ten letters in room for five give two lines, and twelve x in room
    // for four give three, with "a" and "b" on lines of their own. The run of five spaces
    // disappears at its break, and a line feed still ends a line when wrapping is on.
    const std::vector<Case> cases = {
        {"the quick brown fox", width("the quick brown", px) + 1.0f, {U"thequickbrown", U"fox"}},
        {"the quick brown fox", width("the quick brown fox", px) + 1.0f, {U"thequickbrownfox"}},
        {"ab ab ab", width("ab", px) + 1.0f, {U"ab", U"ab", U"ab"}},
        {"ab     cd", width("ab", px) + 1.0f, {U"ab", U"cd"}},
        {"ab cd\nef gh", width("ab cd", px) + 1.0f, {U"abcd", U"efgh"}},
        {"abcdefghij", width("abcde", px) + 0.5f, {U"abcde", U"fghij"}},
        {"a xxxxxxxxxxxx b", width("xxxx", px) + 0.5f, {U"a", U"xxxx", U"xxxx", U"xxxx", U"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const TextLayout text =
            Font::regular().layout(c.text, px, {c.boxWidth, 400.0f}, HAlign::left, VAlign::top, true);

        EXPECT_EQ(lineTexts(text), c.lines);
        // A space left hanging at a wrap point would exceed the one pixel of slack if it counted
        // towards the width.
        EXPECT_LE(text.size.x, c.boxWidth);
        // Spaces at a wrap point are dropped: each line starts at the left edge.
        for (const GlyphQuad& q : text.glyphs) {
            // The quads are contiguous, so the one before is at &q - 1. The test against data()
            // must come first, or the first quad would read in front of the array.
            const bool first = &q == text.glyphs.data() || (&q - 1)->line != q.line;
            if (first) {
                EXPECT_LT(q.min.x, 0.15f * px) << "line " << q.line;
            }
        }
    }

    // Without the wrap argument a box narrower than the text does not break it.
    const TextLayout unwrapped =
        Font::regular().layout("the quick brown fox", px, {width("the", px), 400.0f});
    EXPECT_EQ(unwrapped.lineCount, 1);
}

TEST(Font, MeasureGrowsWithPixelSize) {
    const Font& font = Font::regular();
    const glm::vec2 base = font.measure("Wrenchworks 42", 12.0f);
    ASSERT_GT(base.x, 0.0f);
    for (float px : {24.0f, 48.0f, 96.0f}) {
        SCOPED_TRACE(px);
        const glm::vec2 size = font.measure("Wrenchworks 42", px);
        // At 96 px the ratio should be 8, give or take 0.4: five percent leaves room for rounding
        // at the small base size.
        EXPECT_NEAR(size.x / base.x, px / 12.0f, 0.05f * px / 12.0f);
        EXPECT_NEAR(size.y / base.y, px / 12.0f, 0.05f * px / 12.0f);
        // Compared exactly, so measuring and laying out have to agree to the last bit when the box
        // is not in the way.
        EXPECT_EQ(size, font.layout("Wrenchworks 42", px, {1000.0f, 1000.0f}).size);
    }
    // The third argument is a wrap width: with room for "one" alone, "two" moves to a second line
    // and the result is taller.
    EXPECT_GT(font.measure("one two", 20.0f, width("one", 20.0f) + 1.0f).y, font.measure("one two", 20.0f).y);
    EXPECT_LT(font.measure("AV", 20.0f).x, width("A", 20.0f) + width("V", 20.0f) - 1.0f);  // kerned

    // NaN has its own case because every ordered comparison with it is false, so a guard written
    // as px <= 0 would let it through.
    for (float bad : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(font.measure("Hello", bad), glm::vec2(0.0f));
        EXPECT_TRUE(font.layout("Hello", bad, {100.0f, 100.0f}).glyphs.empty());
    }
}

TEST(Font, DecodesUtf8AndShowsQuestionMarksForTheRest) {
    struct Case {
        std::string text;
        std::u32string shown;
    };
    // Expected text has one question mark for a character cut short but one for each byte of an
    // overlong, surrogate or out-of-range sequence. Two literals are split because B and C are hex
    // digits and would otherwise join the escape before them. The explicit length 5 keeps the zero
    // byte and what follows it.
    const std::vector<Case> cases = {
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"5 \xE2\x82\xAC \xE2\x80\xA2 x\xC3\x97y", U"5\u20AC\u2022x\u00D7y"},
        {"\xFF", U"?"},
        {"A\xC3", U"A?"},  // cut short at the end
        {"\xE2\x82"
         "B",
         U"?B"},                        // cut short: one mark for the broken character
        {"\xC0\xAF", U"??"},            // overlong '/'
        {"\xED\xA0\x80", U"???"},       // UTF-16 surrogate
        {"\xF4\x90\x80\x80", U"????"},  // beyond U+10FFFF
        {"\x80\x80Z", U"??Z"},          // stray continuation bytes
        {"\xF0\x9F\x98\x80", U"?"},     // valid, but not in the atlas
        {"\xE4\xB8\xAD", U"?"},
        {std::string("A\0B\x7F"
                     "C",
                     5),
         U"ABC"},  // control characters take no room
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout text = Font::regular().layout(c.text, 16.0f, {500.0f, 50.0f});
        EXPECT_EQ(visible(text), c.shown);
    }
}

// A 200 by 80 RGBA image that begins fully transparent, so whatever is not zero afterwards was
// drawn.
class FontRasterize : public testing::Test {
protected:
    static constexpr int kWidth = 200, kHeight = 80;
    std::vector<std::uint8_t> image = std::vector<std::uint8_t>(kWidth * kHeight * 4, 0);

    // Rows are packed without padding, four bytes to a pixel: x 3, y 2, channel 3 is byte (2 * 200
    // + 3) * 4 + 3 = 1615.
    std::uint8_t& channel(int x, int y, int c) {
        return image[(static_cast<std::size_t>(y) * kWidth + x) * 4 + c];
    }
};

TEST_F(FontRasterize, InksOnlyInsideTheText) {
    const glm::vec2 at(20.0f, 15.0f);
    const TextLayout text = Font::regular().layout("Hello", 32.0f, {160.0f, 50.0f});
    // Inverted extremes, so the first quad replaces both; the loop then grows them to the box
    // around the text, shifted by the drawing position.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const GlyphQuad& q : text.glyphs) {
        lo = glm::min(lo, at + q.min);
        hi = glm::max(hi, at + q.max);
    }

    Font::regular().rasterize(text, image, kWidth, kHeight, at, {1.0f, 0.0f, 0.0f, 1.0f});

    int inked = 0, outside = 0, full = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t a = channel(x, y, 3);
            // A pixel of slack on each side, as quad edges can fall between pixels.
            const bool inBounds = x >= lo.x - 1 && x < hi.x + 1 && y >= lo.y - 1 && y < hi.y + 1;
            if (a > 0 && inBounds) ++inked;
            if (a > 0 && !inBounds) ++outside;
            if (a == 255) ++full;
            if (a > 0) {  // straight alpha: edges are fainter, not darker
                EXPECT_EQ(channel(x, y, 0), 255);
                EXPECT_EQ(channel(x, y, 1), 0);
            }
        }
    }
    // At least 15 percent of the text's box must be inked, which an almost empty drawing would not
    // reach.
    EXPECT_GT(inked, static_cast<int>(0.15f * (hi.x - lo.x) * (hi.y - lo.y)));
    EXPECT_EQ(outside, 0);
    EXPECT_GT(full, 50);  // stems are solid, not smeared
}

TEST_F(FontRasterize, BlendsOverWhatIsThere) {
    std::fill(image.begin(), image.end(), std::uint8_t{255});
    const TextLayout text = Font::regular().layout("Hello", 40.0f, {200.0f, 80.0f});

    Font::regular().rasterize(text, image, kWidth, kHeight, {5.0f, 5.0f}, {0.0f, 0.0f, 0.0f, 0.5f});

    std::uint8_t darkest = 255;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Half-covering black over white leaves 255 * 0.5 = 127.5 at full coverage, hence 128
            // give or take one below. Alpha must stay 255, since drawing on an opaque image cannot
            // make it translucent.
            darkest = std::min(darkest, channel(x, y, 1));
            ASSERT_EQ(channel(x, y, 3), 255);
        }
    }
    EXPECT_NEAR(darkest, 128, 1);
}

TEST_F(FontRasterize, RefusesABufferTooSmall) {
    const TextLayout text = Font::regular().layout("Hello", 32.0f, {160.0f, 50.0f});
    // One byte short of the 64000 the stated size needs. The call must leave the whole buffer
    // untouched, not draw the rows that would fit, and say so in the log.
    std::vector<std::uint8_t> small(kWidth * kHeight * 4 - 1, 0);

    Font::regular().rasterize(text, small, kWidth, kHeight, {0.0f, 0.0f}, glm::vec4(1.0f));

    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](std::uint8_t v) { return v == 0; }));
    EXPECT_TRUE(Log::contains("cannot draw text"));
}

TEST_F(FontRasterize, SkipsTextOffTheImage) {
    const TextLayout text = Font::regular().layout("Hello", 32.0f, {160.0f, 50.0f});

    // Values like 1e30 do not fit an int, and converting them is undefined in C++, so such
    // positions have to be ruled out while still floating point.
    for (glm::vec2 at : {glm::vec2(-500.0f, 0.0f), glm::vec2(0.0f, 1e30f), glm::vec2(-1e30f, -1e30f)})
        Font::regular().rasterize(text, image, kWidth, kHeight, at, glm::vec4(1.0f));

    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint8_t v) { return v == 0; }));
}

TEST(Font, BoldIsHeavierThanRegular) {
    const Font& regular = Font::regular();
    const Font& bold = Font::bold();
    ASSERT_NE(&regular, &bold);
    ASSERT_NE(bold.glyph(U'A'), nullptr);

    EXPECT_GT(bold.measure("Hello", 24.0f).x, regular.measure("Hello", 24.0f).x);
    EXPECT_NE(bold.atlasPixels(), regular.atlasPixels());
    // More ink for the same letter.
    const auto ink = [](const Font& font) {
        std::vector<std::uint8_t> image(100 * 60 * 4, 0);
        font.rasterize(font.layout("H", 40.0f, {100.0f, 60.0f}), image, 100, 60, {10.0f, 5.0f},
                       glm::vec4(1.0f));
        long sum = 0;
        // Starts at byte 3 and steps by 4, so only alpha is summed.
        for (std::size_t i = 3; i < image.size(); i += 4) sum += image[i];
        return sum;
    };
    // Bold needs over a quarter more ink, a margin that rounding at the edges would not produce.
    EXPECT_GT(ink(bold), ink(regular) * 5 / 4);
}

}  // namespace
}  // namespace ww
