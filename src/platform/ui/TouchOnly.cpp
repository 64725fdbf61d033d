/*
 * Checks the last input device every frame and switches the graphics below this object off or on
 * when the answer changes. hidden_ keeps that work to the changes, and hiddenGraphics_ remembers
 * what to bring back.
 */
#include "platform/ui/TouchOnly.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace ww {
namespace {

bool touchWanted(InputDevice d) { return d == InputDevice::none || d == InputDevice::touch; }

}  // namespace

void TouchOnly::onEnable() { apply(); }

// With the component disabled, nothing else here would bring the graphics back.
void TouchOnly::onDisable() { show(); }

void TouchOnly::everyFrame() { apply(); }

void TouchOnly::apply() {
    const bool wanted = touchWanted(engine().input().lastDevice());
    if (wanted && hidden_) show();
    if (!wanted && !hidden_) {
        hidden_ = true;
        hide(object());
    }
}

// Inactive children too: a part shown later (the look pad after a repair) stays hidden.
void TouchOnly::hide(const SceneObject& o) {
    for (Graphic* g : o.getComponents<Graphic>()) {
        // Graphics already off are not recorded, so show() won't switch them on.
        if (!g->enabled()) continue;
        g->setEnabled(false);
        hiddenGraphics_.emplace_back(g);
    }
    for (const Transform* child : o.transform().children()) hide(child->object());
}

void TouchOnly::show() {
    hidden_ = false;
    for (const Ref<Graphic>& g : hiddenGraphics_)
        if (Graphic* graphic = g.get()) graphic->setEnabled(true);
    hiddenGraphics_.clear();
}

}  // namespace ww
