#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace ww {

void Graphic::setAlpha(float a) {
    if (std::isnan(a)) return;  // a broken curve keeps the last good alpha
    color.w = std::clamp(a, 0.0f, 1.0f);
}

RectTransform* Graphic::rectTransform() const { return object().getComponent<RectTransform>(); }

}  // namespace ww
