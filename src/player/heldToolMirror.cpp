/*
 * On enable, copies the active flag of each right-hand child onto this object's child at the same
 * index.
 */
#include "player/heldToolMirror.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void heldToolMirror::onEnable() {
    if (!rightHand) {
        ww::Log::error("heldToolMirror on '", object().name(), "': rightHand is not set in the scene");
        return;
    }
    const std::size_t count = object().transform().childCount();
    if (rightHand->transform().childCount() != count)
        ww::Log::warn("heldToolMirror on '", object().name(), "': ", count, " tools here, ",
                      rightHand->transform().childCount(), " in the right hand");
    for (std::size_t i = 0; i < count; ++i) {
        const ww::SceneObject* held = rightHand->child(i);
        // activeSelf is the child's own flag, so a hidden right anchor doesn't affect it; a null
        // counterpart hides the tool.
        object().child(i)->setActive(held && held->activeSelf());
    }
}
