#pragma once
// The one look every control shows for its state, in every scene: buttons,
// swatches, stars and sliders are drawn the same way, so a player learns it
// once.
//
//   hovered   the mouse is over it: a little lighter, with a thin pale ring
//   pressed   held down by a pointer, a key or a pad: darker
//   focused   the keyboard or gamepad focus is on it: lighter, with a bold
//             amber ring outside its rect
//   disabled  not interactable: greyed and see-through
//   selected  the chosen one of a set (an outfit swatch): a white frame
//             inside its rect, shown together with any of the states above
//
// The state tints multiply the control's graphic; the rings and the frame
// are plain quads the UI system adds right after that graphic, so whatever
// covers the control covers its ring too.

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDrawList.h"

#include <glm/glm.hpp>

namespace ww {

enum class ControlState { normal, hovered, pressed, focused, disabled };

// A ring of `thickness` reference pixels whose inner edge lies `gap`
// reference pixels outside a rect; a gap of -thickness draws it just inside.
struct UIRing {
    glm::vec4 color{0.0f};
    float thickness = 0.0f;
    float gap = 0.0f;
};

struct UIStyle {
    glm::vec4 normalTint{1.0f};
    glm::vec4 hoveredTint{1.18f, 1.18f, 1.18f, 1.0f};
    glm::vec4 pressedTint{0.70f, 0.70f, 0.70f, 1.0f};
    glm::vec4 focusedTint{1.25f, 1.25f, 1.25f, 1.0f};
    glm::vec4 disabledTint{0.55f, 0.55f, 0.55f, 0.6f};
    UIRing hoveredRing{{1.0f, 1.0f, 1.0f, 0.55f}, 2.0f, 3.0f};
    UIRing focusedRing{{1.0f, 0.78f, 0.15f, 1.0f}, 4.0f, 3.0f};
    UIRing selectedFrame{{1.0f, 1.0f, 1.0f, 1.0f}, 5.0f, -5.0f};

    // The style of the game.
    static const UIStyle& standard();

    glm::vec4 tint(ControlState state) const;
    // Appends the ring of `state` (if it has one) and, when `selected`, the
    // selected frame around `rect` (window pixels; `scale` window pixels per
    // reference pixel).
    void decorate(UIDrawList& out, const UIRect& rect, float scale, ControlState state, bool selected) const;
    // Appends one ring as four plain quads.
    static void appendRing(UIDrawList& out, const UIRect& rect, float scale, const UIRing& ring);
};

}  // namespace ww
