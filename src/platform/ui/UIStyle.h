#pragma once
// The one look every control shows for its state, in every scene: buttons,
// swatches, stars and sliders are drawn the same way, so a player learns it
// once.
//
//   hovered   the mouse is over it: a little lighter, with a thin pale outline
//   pressed   held down by a pointer, a key or a pad: darker
//   focused   the keyboard or gamepad focus is on it: lighter, with a bold
//             amber outline
//   disabled  not interactable: greyed and see-through
//   selected  the chosen one of a set (an outfit swatch): a white outline,
//             shown together with any of the states above
//
// The tints multiply the control's graphic. An outline is the graphic itself
// drawn larger in one colour just before it, so it follows the graphic's
// shape (a pill, a star, a square swatch); whatever covers the control
// covers its outline too.

#include <glm/glm.hpp>

#include <vector>

namespace ww {

enum class ControlState { normal, hovered, pressed, focused, disabled };

struct UIOutline {
    glm::vec4 color{0.0f};
    float width = 0.0f;  // reference pixels beyond the graphic's rect on every side
};

struct UIStyle {
    glm::vec4 normalTint{1.0f};
    glm::vec4 hoveredTint{1.18f, 1.18f, 1.18f, 1.0f};
    glm::vec4 pressedTint{0.70f, 0.70f, 0.70f, 1.0f};
    glm::vec4 focusedTint{1.25f, 1.25f, 1.25f, 1.0f};
    glm::vec4 disabledTint{0.55f, 0.55f, 0.55f, 0.6f};
    UIOutline hoveredOutline{{1.0f, 1.0f, 1.0f, 0.6f}, 3.0f};
    UIOutline focusedOutline{{1.0f, 0.78f, 0.15f, 1.0f}, 5.0f};
    UIOutline selectedOutline{{1.0f, 1.0f, 1.0f, 1.0f}, 5.0f};

    // The style of the game.
    static const UIStyle& standard();

    glm::vec4 tint(ControlState state) const;
    // The outlines to draw, outermost first, each `width` from the graphic's
    // rect: a focused, selected control has the amber one around the white.
    std::vector<UIOutline> outlines(ControlState state, bool selected) const;
};

}  // namespace ww
