/*
 * Turns a control's state into the tint for its graphic and the list of enlarged outlines to lay
 * beneath it, all read from one shared constant style.
 */
#include "platform/ui/UIStyle.h"

namespace ww {

const UIStyle& UIStyle::standard() {
    static const UIStyle style;
    return style;
}

glm::vec4 UIStyle::tint(ControlState state) const {
    switch (state) {
        case ControlState::hovered:
            return hoveredTint;
        case ControlState::pressed:
            return pressedTint;
        case ControlState::focused:
            return focusedTint;
        case ControlState::disabled:
            return disabledTint;
        case ControlState::normal:
            break;
    }
    return normalTint;
}

std::vector<UIOutline> UIStyle::outlines(ControlState state, bool selected) const {
    std::vector<UIOutline> out;
    // A focus or hover outline starts where the white one ends: with the default widths, focused
    // and selected gives 5 + 5 = 10, so 5 of amber stay visible.
    const float inner = selected ? selectedOutline.width : 0.0f;
    if (state == ControlState::focused) out.push_back({focusedOutline.color, inner + focusedOutline.width});
    if (state == ControlState::hovered) out.push_back({hoveredOutline.color, inner + hoveredOutline.width});
    if (selected) out.push_back(selectedOutline);
    return out;
}

}  // namespace ww
