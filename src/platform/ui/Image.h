#pragma once
// A sprite (or a plain colour when it has none) stretched over its rect.
// A filled image shows only `fillAmount` of itself: a progress or timer bar.

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace ww {

class Image : public Graphic {
public:
    enum class Type { simple, filled };

    SpritePtr sprite;  // null: plain colour
    Type type = Type::simple;
    UIFill fillMethod = UIFill::horizontal;  // used when type is filled
    // Where the fill starts; see UIQuad::fillOrigin (horizontal: 0 left,
    // 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top,
    // 3 left, clockwise).
    int fillOrigin = 0;

    float fillAmount() const { return fillAmount_; }
    // Held within 0..1; NaN is refused with a log line and the amount stays.
    void setFillAmount(float amount);

    void emit(UIDrawList& out, const UIRect& rect, float scale, glm::vec4 tint) const override;

private:
    float fillAmount_ = 1.0f;
};

}  // namespace ww
