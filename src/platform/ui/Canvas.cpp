/*
 * Computes how many window pixels one reference pixel covers, and registers the canvas with
 * UISystem while it is enabled. Width and height ratios are blended, then multiplied by one
 * process-wide scale. scaleFactor() passes the engine's window size to scaleFactorFor().
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace ww {
namespace {
float gInterfaceScale = 1.0f;
}

float Canvas::interfaceScale() { return gInterfaceScale; }

void Canvas::setInterfaceScale(float scale) {
    // std::clamp would let NaN through, so non-finite values become 1 instead.
    gInterfaceScale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 3.0f) : 1.0f;
}

float Canvas::scaleFactorFor(glm::vec2 windowSize) const {
    // Negated tests, so NaN is rejected along with zero and negatives.
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) {
        if (!reportedBadResolution_) {
            reportedBadResolution_ = true;
            Log::error("Scene data: canvas on '", object().name(), "' has reference resolution ",
                       referenceResolution.x, "x", referenceResolution.y, "; drawn unscaled");
        }
        return 1.0f;
    }
    // A minimised window reports 0: keep the layout finite rather than collapse it.
    const glm::vec2 window = glm::max(windowSize, glm::vec2(1.0f));
    const float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.5f, 0.0f, 1.0f);
    const float logWidth = std::log2(window.x / referenceResolution.x);
    const float logHeight = std::log2(window.y / referenceResolution.y);
    // A 2560x720 window against 1280x720 with match 0.5 has logs 1 and 0, giving 2^0.5, about
    // 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match) * gInterfaceScale;
}

float Canvas::scaleFactor() const { return scaleFactorFor(engine().input().windowSize()); }

void Canvas::onEnable() { engine().service<UISystem>().addCanvas(*this); }

void Canvas::onDisable() {
    if (UISystem* ui = engine().findService<UISystem>()) ui->removeCanvas(*this);
}

}  // namespace ww
