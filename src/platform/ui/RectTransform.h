#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle (or
// the whole window for a child of the Canvas object).
//
// Coordinates are y-down everywhere, as the window and the draw list are:
// anchors and pivots run from (0, 0) at the parent's top-left corner to
// (1, 1) at its bottom-right, and a positive anchoredPosition.y moves down.
// Positions and sizes are reference pixels of the Canvas (see Canvas.h).
//
//   anchorMin, anchorMax  where the rect's corners are pinned in the parent,
//                         as fractions of the parent's size; equal anchors
//                         pin a point, different ones stretch with the parent
//   sizeDelta             size added to the anchored area (the full size when
//                         the anchors are equal)
//   anchoredPosition      offset of the pivot from its anchored position
//   pivot                 the point of the rect that is placed, and the
//                         centre of scaling
//
// The object's Transform also takes part, so generic move and scale clips
// work on UI: its local position (x, y) adds to anchoredPosition in reference
// pixels, and its local scale (x, y) scales the rect and its children about
// the pivot. Scene builders normally leave both at their defaults.

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace ww {

class Canvas;

// An axis-aligned rectangle in window pixels, origin top-left, y down.
struct UIRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included on the top-left, excluded on the bottom-right, so two
    // touching rects never both contain a point.
    bool contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

// A parent's rectangle and the window pixels one of its reference pixels
// covers: what a child is laid out against.
struct UISpace {
    UIRect rect;
    float scale = 1.0f;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    // Shrinks the rect and its children, keeping the pivot's place, so that
    // it fits inside its parent (a dialog card under a large interface size).
    bool shrinkToFit = false;
    // When set, the children are laid out at a smaller scale if need be, so
    // that this rect measures at least this many reference pixels: a layout
    // of corner-anchored pieces that collide below that size keeps clear of
    // itself under a large interface size, growing only as far as it can.
    glm::vec2 minimumSize{0.0f};

    // Sets anchors, position and size in one call (the pivot stays).
    RectTransform& place(glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size);
    // Pins the pivot to one anchor point of the parent; `size` is the full size.
    RectTransform& place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    // Fills the parent, inset by `margin` reference pixels on every side.
    RectTransform& stretch(float margin = 0.0f);
    RectTransform& setPivot(glm::vec2 p) {
        pivot = p;
        return *this;
    }

    // The rect in window pixels for the running engine's window.
    UIRect screenRect() const;
    // The rect for a window of `windowSize` pixels.
    UIRect screenRectFor(glm::vec2 windowSize) const;
    // Window pixels per reference pixel for this object's children (canvas
    // scale times the local scales down to here).
    float screenScaleFor(glm::vec2 windowSize) const;

    // Layout step used by the UI system's walk and by screenRect: this rect,
    // and the space its children are laid out in, given the parent's space.
    UIRect rectIn(const UISpace& parent) const;
    UISpace childSpace(const UISpace& parent) const;

    // The space the Canvas gives its direct children: the whole window.
    static UISpace canvasSpace(const Canvas& canvas, glm::vec2 windowSize);
    // The space an object's children are laid out in, walking up to its
    // canvas. Objects without a RectTransform pass their parent's space
    // through; an object outside any canvas is laid out over the window at
    // scale 1.
    static UISpace spaceOf(const SceneObject& object, glm::vec2 windowSize);

private:
    glm::vec2 ownScale() const;
    // 1, or less when shrinkToFit must shrink the rect to fit `parent`.
    float fitFactor(const UISpace& parent) const;
    // 1, or less when minimumSize asks the children to be laid out smaller.
    float roomFactor(const UIRect& rect, float scale) const;
};

}  // namespace ww
