#pragma once
// Base of everything the UI draws. A graphic needs a RectTransform on its
// object; it draws while it is enabled and its object is active in the
// hierarchy below an enabled Canvas.

#include "platform/anim/Fadeable.h"
#include "platform/core/Component.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/RectTransform.h"

#include <glm/glm.hpp>

namespace ww {

class Graphic : public Component, public Fadeable {
public:
    glm::vec4 color{1.0f};  // straight alpha, components 0..1
    // Whether pointers can hit it. A hit graphic blocks everything beneath,
    // whether or not anything on it reacts.
    bool raycastTarget = true;

    // Fadeable: the colour's alpha. setAlpha clamps to 0..1.
    float alpha() const override { return color.w; }
    void setAlpha(float alpha) override;

    // The RectTransform on its object, or nullptr (scene-data fault, logged
    // once by the UI system when it meets it).
    RectTransform* rectTransform() const;

    // Appends what it shows inside `rect` (window pixels; `scale` is window
    // pixels per reference pixel) to `out`, coloured by colour × `tint`.
    virtual void emit(UIDrawList& out, const UIRect& rect, float scale, glm::vec4 tint) const = 0;
};

}  // namespace ww
