#pragma once
// Text for the UI: the DejaVu fonts carried inside the executable, baked once
// into an 8-bit alpha atlas, and a layout that turns a UTF-8 string into
// positioned glyph quads for the renderer (or for the CPU rasteriser used by
// headless screenshots).
//
// Sizes are em sizes in pixels, as a CSS font-size: at 32 px, one em of the
// font covers 32 pixels. A line of DejaVu Sans is about 1.16 em tall.
// Screen space is pixels with the origin at the box's top-left and y down.

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ww {

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

// One character as baked into the atlas, measured at the font's base size.
struct Glyph {
    char32_t codepoint = 0;
    glm::vec2 quadMin{0.0f};  // ink rect relative to the pen on the baseline, y down
    glm::vec2 quadMax{0.0f};
    glm::vec2 uvMin{0.0f};  // atlas rect in 0..1; v = 0 is the first row of atlasPixels()
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f;  // pen movement to the next character
};

// A glyph placed by Font::layout.
struct GlyphQuad {
    glm::vec2 min{0.0f};  // pixels, relative to the box's top-left, y down
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    char32_t codepoint = 0;  // what is drawn: '?' stands in for bytes that are not UTF-8
                             // and for characters the atlas lacks
    int line = 0;            // 0-based line the glyph sits on
};

struct TextLayout {
    std::vector<GlyphQuad> glyphs;  // visible glyphs only; spaces take room but no quad
    glm::vec2 origin{0.0f};         // top-left of the text block inside the box, after alignment
    glm::vec2 size{0.0f};           // widest line × (line count × line height); 0 for empty text
    int lineCount = 0;
    float lineHeight = 0.0f;  // pixels from one baseline to the next
};

class Font {
public:
    // The two faces the UI uses, baked on first use (thread-safe, a few ms).
    static const Font& regular();
    static const Font& bold();

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    // Em size in pixels the atlas was baked at; text far larger than this gets soft.
    float basePixelSize() const { return basePixelSize_; }

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    // atlasWidth() × atlasHeight() coverage values, row by row, 0 = empty, 255 = full ink.
    const std::vector<std::uint8_t>& atlasPixels() const { return atlasPixels_; }

    // The baked glyph for `codepoint`, or null when the atlas does not hold it.
    // Holds printable ASCII, Latin-1 (U+00A0..U+00FF) and a few symbols such as • … – € ✓.
    const Glyph* glyph(char32_t codepoint) const;

    float lineHeight(float pixelSize) const;
    // Distance from a line's top to its baseline.
    float ascent(float pixelSize) const;

    // Lays out `utf8` inside a box of `boxSize` pixels. '\n' starts a new line
    // (spaces on either side of it are kept); "\r\n" counts as one line feed and
    // a tab as four spaces. With `wrap`, a line longer than the box breaks after
    // its last space that fits (a word wider than the box breaks between
    // letters); spaces at a wrap point are dropped. Text larger than the box
    // overflows it according to the alignment; nothing is clipped. A pixel size
    // that is not positive yields an empty layout.
    TextLayout layout(std::string_view utf8, float pixelSize, glm::vec2 boxSize, HAlign hAlign = HAlign::left,
                      VAlign vAlign = VAlign::top, bool wrap = false) const;

    // Size the text takes, as layout().size; `wrapWidth` > 0 wraps at that width.
    glm::vec2 measure(std::string_view utf8, float pixelSize, float wrapWidth = 0.0f) const;

    // Draws `text` into an RGBA8 image of `width` × `height` pixels (row by row,
    // 4 bytes a pixel, straight alpha) with the box's top-left at `boxOrigin`
    // (image pixels, y down). Colour components are 0..1; glyph coverage times
    // color.w (alpha) is blended over what the image holds. Pixels outside the image
    // are skipped; an image buffer smaller than width × height × 4 is refused
    // with a log line. `text` must come from this font's layout().
    void rasterize(const TextLayout& text, std::span<std::uint8_t> rgba, int width, int height,
                   glm::vec2 boxOrigin, glm::vec4 color) const;

private:
    Font(const unsigned char* ttf, std::size_t ttfSize, std::string name);

    struct Line;
    std::vector<char32_t> glyphRun(std::string_view utf8) const;
    std::vector<Line> breakLines(const std::vector<char32_t>& text, float maxWidth) const;
    void wrapLine(const std::vector<char32_t>& text, std::size_t begin, std::size_t end, float maxWidth,
                  std::vector<Line>& lines) const;
    void placeLine(const std::vector<char32_t>& text, const Line& line, float scale, glm::vec2 penStart,
                   int lineIndex, std::vector<GlyphQuad>& out) const;
    float runWidth(const std::vector<char32_t>& text, std::size_t begin, std::size_t end) const;
    float kerning(char32_t left, char32_t right) const;
    float advanceOf(char32_t c) const;
    float sampleAtlas(glm::vec2 uv) const;
    float coverage(const GlyphQuad& quad, glm::vec2 lo, glm::vec2 hi, glm::vec2 pixel) const;

    std::string name_;
    float basePixelSize_ = 48.0f;
    float ascent_ = 0.0f;      // at the base size, pixels
    float lineHeight_ = 0.0f;  // at the base size, pixels
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    std::vector<std::uint8_t> atlasPixels_;
    std::vector<Glyph> glyphs_;                         // sorted by codepoint
    std::unordered_map<std::uint64_t, float> kerning_;  // (left << 32 | right) → base-size pixels
};

}  // namespace ww
