#include "platform/render/Font.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

// stb is third-party C; its warnings are not ours to fix. Both libraries are
// compiled static so they cannot clash with another file that embeds them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

extern const unsigned char embeddedFontDejaVuSans[];
extern const std::size_t embeddedFontDejaVuSans_size;
extern const unsigned char embeddedFontDejaVuSansBold[];
extern const std::size_t embeddedFontDejaVuSansBold_size;

namespace ww {

namespace {

// Em size of the bake. 48 px keeps body text and large headings smooth; a
// smaller bake blurs big titles, a larger one outgrows a 1024² atlas.
constexpr float kBaseEm = 48.0f;
// Empty texels around each glyph, so bilinear and mipmapped sampling of one
// glyph never bleeds in its neighbour.
constexpr int kPadding = 2;
// Twice the texels across: a glyph drawn at a fractional pen position keeps
// its stem weight instead of smearing over two texels.
constexpr unsigned kOversampleX = 2;
constexpr int kTabSpaces = 4;
// Most texels averaged per pixel and axis when text is drawn smaller than the bake.
constexpr int kMaxSupersample = 4;

// Characters beyond ASCII and Latin-1 that game text uses: bullets, ellipses,
// dashes, typographic quotes, currency, arrows, ticks and stars.
constexpr std::array<char32_t, 24> kExtraSymbols = {
    0x2022, 0x2026, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x20AC, 0x2122, 0x2190, 0x2191,
    0x2192, 0x2193, 0x2713, 0x2714, 0x2717, 0x2605, 0x2606, 0x25B6, 0x25C0, 0x25CF, 0x2665, 0x221E};

constexpr std::array<std::pair<int, int>, 3> kAtlasSizes = {{{1024, 1024}, {2048, 1024}, {2048, 2048}}};

std::vector<int> bakeableCodepoints(const stbtt_fontinfo& info, const std::string& fontName) {
    std::vector<int> codepoints;
    for (int c = 0x20; c <= 0x7E; ++c) codepoints.push_back(c);
    for (int c = 0xA0; c <= 0xFF; ++c) codepoints.push_back(c);
    for (char32_t c : kExtraSymbols) codepoints.push_back(static_cast<int>(c));
    std::sort(codepoints.begin(), codepoints.end());
    std::erase_if(codepoints, [&](int c) {
        if (stbtt_FindGlyphIndex(&info, c) != 0) return false;
        Log::debug("Font ", fontName, ": no glyph for U+", std::hex, c);
        return true;
    });
    return codepoints;
}

// Packs `codepoints` into a width × height atlas; false when they do not fit.
bool packAtlas(const unsigned char* ttf, std::vector<int>& codepoints, int width, int height,
               std::vector<std::uint8_t>& pixels, std::vector<stbtt_packedchar>& packed) {
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    packed.assign(codepoints.size(), stbtt_packedchar{});
    stbtt_pack_context context{};
    if (!stbtt_PackBegin(&context, pixels.data(), width, height, width, kPadding, nullptr)) return false;
    stbtt_PackSetOversampling(&context, kOversampleX, 1);
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(kBaseEm);
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const bool fitted = stbtt_PackFontRanges(&context, ttf, 0, &range, 1) != 0;
    stbtt_PackEnd(&context);
    return fitted;
}

Glyph glyphFromPacked(char32_t codepoint, const stbtt_packedchar& p, int width, int height) {
    const glm::vec2 atlas(static_cast<float>(width), static_cast<float>(height));
    Glyph g;
    g.codepoint = codepoint;
    g.quadMin = {p.xoff, p.yoff};
    g.quadMax = {p.xoff2, p.yoff2};
    g.uvMin = glm::vec2(p.x0, p.y0) / atlas;
    g.uvMax = glm::vec2(p.x1, p.y1) / atlas;
    g.advance = p.xadvance;
    return g;
}

std::uint64_t pairKey(char32_t left, char32_t right) {
    return (static_cast<std::uint64_t>(left) << 32) | static_cast<std::uint64_t>(right);
}

// Decodes the character at `pos` and moves past it. A malformed sequence
// yields '?' and skips its longest well-formed prefix (at least one byte), so
// one broken character costs one '?', and decoding never reads past the end.
char32_t decodeUtf8(std::string_view s, std::size_t& pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the next byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
        if (lead == 0xE0) lo = 0xA0;  // overlong
        if (lead == 0xED) hi = 0x9F;  // UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
        if (lead == 0xF0) lo = 0x90;  // overlong
        if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF
    } else {
        ++pos;
        return U'?';
    }
    std::size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= s.size() || byteAt(i) < lo || byteAt(i) > hi) {
            pos = i;
            return U'?';
        }
        cp = (cp << 6) | (byteAt(i) & 0x3Fu);
        lo = 0x80;
        hi = 0xBF;
    }
    pos = i;
    return cp;
}

// Straight-alpha "over": coverage `a` of `color` onto the RGBA8 pixel `px`.
void blendOver(std::uint8_t* px, glm::vec4 color, float a) {
    const float dstA = static_cast<float>(px[3]) / 255.0f;
    const float outA = a + dstA * (1.0f - a);
    for (int ch = 0; ch < 3; ++ch) {
        const float dst = static_cast<float>(px[ch]) / 255.0f;
        const float out = (color[ch] * a + dst * dstA * (1.0f - a)) / outA;
        px[ch] = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
    }
    px[3] = static_cast<std::uint8_t>(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255.0f));
}

bool isBreakingSpace(char32_t c) { return c == U' ' || c == U'\t'; }

float alignOffset(float box, float content, int align) {
    if (align == 1) return (box - content) * 0.5f;
    if (align == 2) return box - content;
    return 0.0f;
}

}  // namespace

struct Font::Line {
    std::size_t begin = 0;  // range of the glyph run, end exclusive
    std::size_t end = 0;
    float width = 0.0f;  // base-size pixels
};

const Font& Font::regular() {
    static const Font font(embeddedFontDejaVuSans, embeddedFontDejaVuSans_size, "DejaVu Sans");
    return font;
}

const Font& Font::bold() {
    static const Font font(embeddedFontDejaVuSansBold, embeddedFontDejaVuSansBold_size, "DejaVu Sans Bold");
    return font;
}

Font::Font(const unsigned char* ttf, std::size_t ttfSize, std::string name)
    : name_(std::move(name)), basePixelSize_(kBaseEm) {
    stbtt_fontinfo info{};
    const int offset = ttfSize >= 12 ? stbtt_GetFontOffsetForIndex(ttf, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&info, ttf, offset)) {
        Log::error("Font ", name_, ": the embedded font data is not a TrueType font; text will not show");
        return;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBaseEm);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    ascent_ = static_cast<float>(ascent) * scale;
    lineHeight_ = static_cast<float>(ascent - descent + lineGap) * scale;

    std::vector<int> codepoints = bakeableCodepoints(info, name_);
    std::vector<stbtt_packedchar> packed;
    for (const auto& [width, height] : kAtlasSizes) {
        if (!packAtlas(ttf, codepoints, width, height, atlasPixels_, packed)) continue;
        atlasWidth_ = width;
        atlasHeight_ = height;
        break;
    }
    if (atlasWidth_ == 0) {
        Log::error("Font ", name_, ": glyphs do not fit the largest atlas; text will not show");
        atlasPixels_.clear();
        return;
    }
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const auto c = static_cast<char32_t>(codepoints[i]);
        glyphs_.push_back(glyphFromPacked(c, packed[i], atlasWidth_, atlasHeight_));
    }

    // Kerning is looked up once for every pair here so that layout needs no
    // font tables; the font's pair tables are slow to search per character.
    std::vector<int> indices;
    for (int c : codepoints) indices.push_back(stbtt_FindGlyphIndex(&info, c));
    for (std::size_t l = 0; l < indices.size(); ++l) {
        for (std::size_t r = 0; r < indices.size(); ++r) {
            const int kern = stbtt_GetGlyphKernAdvance(&info, indices[l], indices[r]);
            if (kern == 0) continue;
            kerning_[pairKey(glyphs_[l].codepoint, glyphs_[r].codepoint)] = static_cast<float>(kern) * scale;
        }
    }
}

const Glyph* Font::glyph(char32_t codepoint) const {
    const auto it = std::lower_bound(glyphs_.begin(), glyphs_.end(), codepoint,
                                     [](const Glyph& g, char32_t c) { return g.codepoint < c; });
    return it != glyphs_.end() && it->codepoint == codepoint ? &*it : nullptr;
}

float Font::lineHeight(float pixelSize) const { return lineHeight_ * pixelSize / basePixelSize_; }

float Font::ascent(float pixelSize) const { return ascent_ * pixelSize / basePixelSize_; }

float Font::kerning(char32_t left, char32_t right) const {
    const auto it = kerning_.find(pairKey(left, right));
    return it == kerning_.end() ? 0.0f : it->second;
}

float Font::advanceOf(char32_t c) const {
    if (c == U'\t') return kTabSpaces * advanceOf(U' ');
    const Glyph* g = glyph(c);
    return g ? g->advance : 0.0f;
}

// The characters to lay out: line feeds kept, other control characters
// dropped, anything the atlas lacks shown as '?'.
std::vector<char32_t> Font::glyphRun(std::string_view utf8) const {
    std::vector<char32_t> run;
    run.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = decodeUtf8(utf8, pos);
        if (c == U'\n' || c == U'\t') {
            run.push_back(c);
        } else if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F)) {
            run.push_back(glyph(c) ? c : U'?');
        }
    }
    return run;
}

float Font::runWidth(const std::vector<char32_t>& text, std::size_t begin, std::size_t end) const {
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        width += (i > begin ? kerning(text[i - 1], text[i]) : 0.0f) + advanceOf(text[i]);
    return width;
}

// Greedy wrapping of the line text[begin, end) at `maxWidth` (base-size
// pixels, 0 for none). Spaces may hang past the edge; the first letter that
// does not fit sends its word to a new line, or itself when the word alone
// is wider than the box. Every line holds at least one character.
void Font::wrapLine(const std::vector<char32_t>& text, std::size_t begin, std::size_t end, float maxWidth,
                    std::vector<Line>& lines) const {
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::size_t start = begin;
    std::size_t breakAt = none;  // first space after the last word that fitted
    float pen = 0.0f;
    std::size_t i = begin;
    while (i < end) {
        const char32_t c = text[i];
        const float step = (i > start ? kerning(text[i - 1], c) : 0.0f) + advanceOf(c);
        if (isBreakingSpace(c)) {
            if (i > start && !isBreakingSpace(text[i - 1])) breakAt = i;
        } else if (maxWidth > 0.0f && i > start && pen + step > maxWidth) {
            // Close the line and try this letter again on the next one.
            if (breakAt != none) {
                lines.push_back({start, breakAt, runWidth(text, start, breakAt)});
                start = breakAt;
                while (isBreakingSpace(text[start])) ++start;  // stops at i at the latest
            } else {
                lines.push_back({start, i, pen});
                start = i;
            }
            breakAt = none;
            pen = runWidth(text, start, i);
            continue;
        }
        pen += step;
        ++i;
    }
    lines.push_back({start, end, pen});
}

std::vector<Font::Line> Font::breakLines(const std::vector<char32_t>& text, float maxWidth) const {
    std::vector<Line> lines;
    if (text.empty()) return lines;
    for (std::size_t begin = 0;;) {
        const auto end = static_cast<std::size_t>(
            std::find(text.begin() + static_cast<std::ptrdiff_t>(begin), text.end(), U'\n') - text.begin());
        wrapLine(text, begin, end, maxWidth, lines);
        if (end == text.size()) break;
        begin = end + 1;
    }
    return lines;
}

void Font::placeLine(const std::vector<char32_t>& text, const Line& line, float scale, glm::vec2 penStart,
                     int lineIndex, std::vector<GlyphQuad>& out) const {
    float pen = 0.0f;  // base-size pixels from penStart
    for (std::size_t i = line.begin; i < line.end; ++i) {
        const char32_t c = text[i];
        if (i > line.begin) pen += kerning(text[i - 1], c);
        const Glyph* g = c == U'\t' ? nullptr : glyph(c);
        if (g && g->quadMax.x > g->quadMin.x && g->quadMax.y > g->quadMin.y) {
            GlyphQuad q;
            q.min = penStart + (glm::vec2(pen, 0.0f) + g->quadMin) * scale;
            q.max = penStart + (glm::vec2(pen, 0.0f) + g->quadMax) * scale;
            q.uvMin = g->uvMin;
            q.uvMax = g->uvMax;
            q.codepoint = c;
            q.line = lineIndex;
            out.push_back(q);
        }
        pen += advanceOf(c);
    }
}

TextLayout Font::layout(std::string_view utf8, float pixelSize, glm::vec2 boxSize, HAlign hAlign,
                        VAlign vAlign, bool wrap) const {
    TextLayout out;
    if (!(pixelSize > 0.0f) || glyphs_.empty()) return out;
    const float scale = pixelSize / basePixelSize_;
    const std::vector<char32_t> text = glyphRun(utf8);
    const std::vector<Line> lines = breakLines(text, wrap && boxSize.x > 0.0f ? boxSize.x / scale : 0.0f);
    out.lineHeight = lineHeight_ * scale;
    out.lineCount = static_cast<int>(lines.size());
    if (lines.empty()) return out;

    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width * scale);
    out.size = {widest, static_cast<float>(lines.size()) * out.lineHeight};
    // Whole-pixel line origins and baselines keep the same text equally crisp
    // wherever the alignment puts it.
    const float top = std::round(alignOffset(boxSize.y, out.size.y, static_cast<int>(vAlign)));
    out.origin = {std::numeric_limits<float>::max(), top};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const float x = std::round(alignOffset(boxSize.x, lines[k].width * scale, static_cast<int>(hAlign)));
        const float baseline = std::round(top + static_cast<float>(k) * out.lineHeight + ascent_ * scale);
        out.origin.x = std::min(out.origin.x, x);
        placeLine(text, lines[k], scale, {x, baseline}, static_cast<int>(k), out.glyphs);
    }
    return out;
}

glm::vec2 Font::measure(std::string_view utf8, float pixelSize, float wrapWidth) const {
    return layout(utf8, pixelSize, {wrapWidth, 0.0f}, HAlign::left, VAlign::top, wrapWidth > 0.0f).size;
}

float Font::sampleAtlas(glm::vec2 uv) const {
    const glm::vec2 t = uv * glm::vec2(atlasWidth_, atlasHeight_) - 0.5f;
    const glm::vec2 base = glm::floor(t);
    const glm::vec2 f = t - base;
    const auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, atlasWidth_ - 1);
        y = std::clamp(y, 0, atlasHeight_ - 1);
        return static_cast<float>(atlasPixels_[static_cast<std::size_t>(y) * atlasWidth_ + x]) / 255.0f;
    };
    const int x = static_cast<int>(base.x), y = static_cast<int>(base.y);
    const float top = glm::mix(texel(x, y), texel(x + 1, y), f.x);
    const float bottom = glm::mix(texel(x, y + 1), texel(x + 1, y + 1), f.x);
    return glm::mix(top, bottom, f.y);
}

// Ink covering the image pixel whose top-left is `pixel`, for a quad at
// [lo, hi) in image space. Text drawn smaller than the bake spans several
// texels a pixel, so several samples are averaged rather than aliasing.
float Font::coverage(const GlyphQuad& quad, glm::vec2 lo, glm::vec2 hi, glm::vec2 pixel) const {
    const glm::vec2 size = hi - lo;
    const glm::vec2 texelsPerPixel = (quad.uvMax - quad.uvMin) * glm::vec2(atlasWidth_, atlasHeight_) / size;
    const glm::ivec2 n =
        glm::clamp(glm::ivec2(glm::ceil(texelsPerPixel)), glm::ivec2(1), glm::ivec2(kMaxSupersample));
    float sum = 0.0f;
    for (int sy = 0; sy < n.y; ++sy) {
        for (int sx = 0; sx < n.x; ++sx) {
            const glm::vec2 p = pixel + (glm::vec2(sx, sy) + 0.5f) / glm::vec2(n);
            if (p.x < lo.x || p.y < lo.y || p.x >= hi.x || p.y >= hi.y) continue;
            sum += sampleAtlas(glm::mix(quad.uvMin, quad.uvMax, (p - lo) / size));
        }
    }
    return sum / static_cast<float>(n.x * n.y);
}

void Font::rasterize(const TextLayout& text, std::span<std::uint8_t> rgba, int width, int height,
                     glm::vec2 boxOrigin, glm::vec4 color) const {
    if (width <= 0 || height <= 0 || atlasPixels_.empty()) return;
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() < needed) {
        Log::error("Font ", name_, ": cannot draw text into a ", width, "x", height,
                   " image from a buffer of ", rgba.size(), " bytes (needs ", needed, ")");
        return;
    }
    const glm::vec4 c = glm::clamp(color, 0.0f, 1.0f);
    for (const GlyphQuad& quad : text.glyphs) {
        const glm::vec2 lo = boxOrigin + quad.min, hi = boxOrigin + quad.max;
        if (!(hi.x > lo.x && hi.y > lo.y)) continue;
        // Clamped as floats first: a quad far off the image must not overflow an int.
        const auto column = [&](float v) {
            return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(width)));
        };
        const auto row = [&](float v) {
            return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(height)));
        };
        const int x0 = column(std::floor(lo.x)), x1 = column(std::ceil(hi.x));
        const int y0 = row(std::floor(lo.y)), y1 = row(std::ceil(hi.y));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const float a = coverage(quad, lo, hi, glm::vec2(x, y)) * c.w;
                if (a <= 0.0f) continue;
                std::uint8_t* px =
                    &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
                blendOver(px, c, a);
            }
        }
    }
}

}  // namespace ww
