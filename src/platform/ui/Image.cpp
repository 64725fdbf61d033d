/*
 * Turns a sprite, or a flat colour when there is none, into a single quad per emit; the fill
 * settings go along only for a filled image.
 */
#include "platform/ui/Image.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace ww {

void Image::setFillAmount(float amount) {
    // NaN has to be caught first: std::clamp would let it through, as its comparisons with NaN are
    // false.
    if (std::isnan(amount)) {
        Log::warn("Image on '", object().name(), "': fill amount NaN refused; it stays ", fillAmount_);
        return;
    }
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::emit(UIDrawList& out, const UIRect& rect, float /*scale*/, glm::vec4 tint) const {
    UIQuad q;
    q.min = rect.min;
    q.max = rect.max;
    if (sprite) {
        q.uvMin = sprite->uvMin;
        q.uvMax = sprite->uvMax;
        q.texture = sprite->texture.get();
    }
    q.color = color * tint;
    if (type == Type::filled) {
        q.fill = fillMethod == UIFill::none ? UIFill::horizontal : fillMethod;
        q.fillAmount = fillAmount_;
        q.fillOrigin = fillOrigin;
    }
    out.quads.push_back(q);
}

}  // namespace ww
