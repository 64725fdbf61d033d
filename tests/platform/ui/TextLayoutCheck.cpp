/*
 * Finds text that would not fit or would stand too close to an edge at a given window size.
 * textLayoutFaults goes through the texts below a canvas and lays each one out as it would be at
 * that size, without resizing anything. check then compares the bounds of the glyphs with the
 * text's rect, the window and the image behind it. A text yields at most one fault, the first
 * found, and describe turns the list into lines for a test's message.
 */
#include "platform/ui/TextLayoutCheck.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace ww::test {
namespace {

const Canvas* canvasAbove(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parentObject())
        if (const Canvas* c = p->getComponent<Canvas>()) return c;
    return nullptr;
}

// Puts each parent's name in front, so the path reads from the root down, as in
// "Canvas/Panel/Label".
std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const SceneObject* p = o.parentObject(); p; p = p->parentObject()) path = p->name() + "/" + path;
    return path;
}

// The image the text is drawn on, if any, below its canvas.
const Image* boxOf(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parentObject()) {
        // An image with an alpha of 0.05 or less hardly shows, so the search goes on to the
        // parents. The canvas object's own image still counts, as the stop comes after this test.
        if (const Image* img = p->getComponent<Image>(); img && img->color.w > 0.05f) return img;
        if (p->getComponent<Canvas>()) break;
    }
    return nullptr;
}

// Whether `p` (window pixels) shows the image: inside its rect and, with a
// sprite, where the sprite is not see-through.
bool onImage(const Image& img, const UIRect& rect, glm::vec2 p) {
    if (p.x < rect.min.x || p.y < rect.min.y || p.x > rect.max.x || p.y > rect.max.y) return false;
    if (!img.sprite || !img.sprite->texture) return true;
    const Texture& t = *img.sprite->texture;
    // With no pixels to look at, the whole rect counts as visible.
    if (t.width <= 0 || t.height <= 0 || t.rgba.empty()) return true;
    const glm::vec2 f = (p - rect.min) / glm::max(rect.size(), glm::vec2(1e-3f));
    const glm::vec2 uv = glm::mix(img.sprite->uvMin, img.sprite->uvMax, f);
    // A uv of 1 gives the width itself, one past the last column: 1.0 * 4 = 4 is held to 3.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(t.width)), 0, t.width - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(t.height)), 0, t.height - 1);
    return t.pixel(x, y).w >= 128;
}

std::string show(const UIRect& r) {
    std::ostringstream s;
    s << "(" << std::lround(r.min.x) << "," << std::lround(r.min.y) << ")-(" << std::lround(r.max.x) << ","
      << std::lround(r.max.y) << ")";
    return s.str();
}

// Text that is empty or has no rect, area or glyphs cannot be judged and is passed over. The tests
// run from the text's own rect outwards, and each fault returns.
void check(const Text& text, glm::vec2 window, glm::vec2 margins, std::vector<TextLayoutFault>& out) {
    const SceneObject& o = text.object();
    const auto* rt = o.getComponent<RectTransform>();
    if (text.text().empty() || !rt) return;
    const UIRect rect = rt->screenRectFor(window);
    const float scale = rt->screenScaleFor(window);
    if (rect.size().x <= 0.0f || rect.size().y <= 0.0f || scale <= 0.0f) return;
    // Font size and rect are both in window pixels, so lines wrap as they would at that window
    // size. The glyphs come back relative to the rect's corner, hence the rect.min added below.
    const TextLayout layout = text.font().layout(text.text(), text.fontSize * scale, rect.size(),
                                                 text.hAlign(), text.vAlign(), text.wrap);
    if (layout.glyphs.empty()) return;
    UIRect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const GlyphQuad& g : layout.glyphs) {
        ink.min = glm::min(ink.min, rect.min + g.min);
        ink.max = glm::max(ink.max, rect.min + g.max);
    }
    auto fault = [&](std::string what) { out.push_back({pathOf(o), text.text(), std::move(what)}); };
    constexpr float kSlack = 1.5f;  // a glyph's soft edge a pixel over is no overflow
    if (ink.min.x < rect.min.x - kSlack || ink.min.y < rect.min.y - kSlack ||
        ink.max.x > rect.max.x + kSlack || ink.max.y > rect.max.y + kSlack) {
        fault("spills out of its rect: text " + show(ink) + ", rect " + show(rect));
        return;
    }
    // The margin is a quarter of the font size, held between the two limits, then scaled. With
    // limits 3 and 10, size 24 gives 6, or 12 pixels at scale 2. std::clamp needs the lower limit
    // not to exceed the upper.
    const glm::vec2 m(std::clamp(0.25f * text.fontSize, margins.x, margins.y) * scale);
    const UIRect room{ink.min - m, ink.max + m};
    // A box of its own is no help when the box itself runs off the screen.
    if (room.min.x < 0.0f || room.min.y < 0.0f || room.max.x > window.x || room.max.y > window.y) {
        fault("runs off the window: text " + show(ink) + ", window " + show(UIRect{{0.0f, 0.0f}, window}));
        return;
    }
    const Image* box = boxOf(o);
    const UIRect boxRect = box ? box->rectTransform()->screenRectFor(window) : UIRect{{0.0f, 0.0f}, window};
    if (boxRect.min.x < -kSlack || boxRect.min.y < -kSlack || boxRect.max.x > window.x + kSlack ||
        boxRect.max.y > window.y + kSlack) {
        fault("stands on '" + box->object().name() + "', which runs off the window: box " + show(boxRect));
        return;
    }
    const glm::vec2 c = room.center();
    // The corners and edge middles of the text with its margin. A corner probe on a see-through
    // part of the sprite, such as a rounded corner, fails even though it lies inside the box's
    // rect.
    const glm::vec2 probes[] = {room.min,          {room.max.x, room.min.y}, {room.min.x, room.max.y},
                                room.max,          {c.x, room.min.y},        {c.x, room.max.y},
                                {room.min.x, c.y}, {room.max.x, c.y}};
    for (glm::vec2 p : probes) {
        const bool inside = box ? onImage(*box, boxRect, p)
                                : p.x >= 0.0f && p.y >= 0.0f && p.x <= window.x && p.y <= window.y;
        if (!inside) {
            fault("has no margin inside " +
                  (box ? "'" + box->object().name() + "'" : std::string("the window")) + ": text " +
                  show(ink) + ", box " + show(boxRect));
            return;
        }
    }
}

}  // namespace

std::vector<TextLayoutFault> textLayoutFaults(const Engine& engine, glm::vec2 windowSize, float minMargin,
                                              float maxMargin) {
    std::vector<TextLayoutFault> out;
    // Objects already marked for destruction are left out, as is text with no canvas above it,
    // which has no window layout to check.
    for (const Text* text : engine.findAll<Text>(true))
        if (!text->object().destroyRequested() && canvasAbove(text->object()))
            check(*text, windowSize, {minMargin, maxMargin}, out);
    return out;
}

// One line for each fault; no faults give an empty string.
std::string describe(const std::vector<TextLayoutFault>& faults) {
    std::string s;
    for (const TextLayoutFault& f : faults) s += f.path + " \"" + f.text + "\" " + f.what + "\n";
    return s;
}

}  // namespace ww::test
