/*
 * On being enabled, switches this object's child tools on or off to match the right hand's, paired
 * by child index, so both must list their tools in the same order.
 */
#include "player/heldToolMirror.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"

std::span<const ww::SceneRef> heldToolMirror::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&heldToolMirror::rightHand>("rightHand"),
    };
    return refs;
}

void heldToolMirror::onEnable() {
    if (!rightHand) return;  // reported at creation
    const std::size_t count = object().transform().childCount();
    // A mismatch is only logged; the loop still covers every tool here.
    if (rightHand->transform().childCount() != count)
        ww::Log::warn("heldToolMirror on '", object().name(), "': ", count, " tools here, ",
                      rightHand->transform().childCount(), " in the right hand");
    for (std::size_t i = 0; i < count; ++i) {
        const ww::SceneObject* held = rightHand->child(i);
        // A tool without a counterpart is switched off.
        object().child(i)->setActive(held && held->activeSelf());
    }
}
