#pragma once
// The root of a piece of UI. Its object's subtree is laid out against the
// whole window and drawn in hierarchy order (parents before children,
// siblings in order). Canvases are roots: a Canvas below another UI object
// starts a separate canvas of its own, again over the whole window.
//
// Layout is authored in reference pixels for `referenceResolution` and
// scaled to the window "with screen size": the scale is the width ratio and
// the height ratio blended in log space by `matchWidthOrHeight`
// (0 = follow the width, 1 = follow the height, 0.5 = halfway), then
// multiplied by the interface scale every canvas shares (the player's
// interface size: 1, 1.25 or 1.5).

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace ww {

class Canvas : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};  // reference pixels
    float matchWidthOrHeight = 0.5f;                 // 0..1, values outside are clamped
    // Higher draws on top and is hit first by pointers. Ties: the canvas
    // enabled later is on top.
    int sortOrder = 0;

    // Window pixels per reference pixel for a window of `windowSize` pixels.
    float scaleFactorFor(glm::vec2 windowSize) const;
    // The same for the running engine's window (Input::windowSize()).
    float scaleFactor() const;

    // The process-wide interface scale, 1 unless set; values outside 0.5..3
    // are clamped.
    static float interfaceScale();
    static void setInterfaceScale(float scale);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    mutable bool reportedBadResolution_ = false;
};

}  // namespace ww
