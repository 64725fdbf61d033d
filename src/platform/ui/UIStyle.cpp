#include "platform/ui/UIStyle.h"

namespace ww {

const UIStyle& UIStyle::standard() {
    static const UIStyle style;
    return style;
}

glm::vec4 UIStyle::tint(ControlState state) const {
    switch (state) {
        case ControlState::hovered: return hoveredTint;
        case ControlState::pressed: return pressedTint;
        case ControlState::focused: return focusedTint;
        case ControlState::disabled: return disabledTint;
        case ControlState::normal: break;
    }
    return normalTint;
}

void UIStyle::appendRing(UIDrawList& out, const UIRect& rect, float scale, const UIRing& ring) {
    if (ring.thickness <= 0.0f || ring.color.w <= 0.0f) return;
    const float t = ring.thickness * scale;
    const glm::vec2 outer = glm::vec2((ring.gap + ring.thickness) * scale);
    const glm::vec2 lo = rect.min - outer;
    const glm::vec2 hi = rect.max + outer;
    if (hi.x - lo.x <= 2.0f * t || hi.y - lo.y <= 2.0f * t) return;
    auto quad = [&](glm::vec2 a, glm::vec2 b) {
        UIQuad q;
        q.min = a;
        q.max = b;
        q.color = ring.color;
        out.quads.push_back(q);
    };
    quad(lo, {hi.x, lo.y + t});                 // top
    quad({lo.x, hi.y - t}, hi);                 // bottom
    quad({lo.x, lo.y + t}, {lo.x + t, hi.y - t});  // left
    quad({hi.x - t, lo.y + t}, {hi.x, hi.y - t});  // right
}

void UIStyle::decorate(UIDrawList& out, const UIRect& rect, float scale, ControlState state, bool selected) const {
    if (selected) appendRing(out, rect, scale, selectedFrame);
    if (state == ControlState::focused) appendRing(out, rect, scale, focusedRing);
    if (state == ControlState::hovered) appendRing(out, rect, scale, hoveredRing);
}

}  // namespace ww
