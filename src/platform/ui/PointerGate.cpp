/*
 * Tells whether a dialog is closing by comparing its animation's generation with the one noted
 * when it was enabled.
 */
#include "platform/ui/PointerGate.h"

#include "platform/anim/Animation.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace ww {

Animation* PointerGate::watched() const {
    if (Animation* a = animation.get()) return a;
    return object().getComponent<Animation>();
}

void PointerGate::onEnable() {
    if (const Animation* a = watched()) shownAt_ = a->generation();
}

bool PointerGate::closing() const {
    const Animation* a = watched();
    // An unchanged generation means the last clip played belongs to an earlier showing.
    if (!a || a->generation() == shownAt_) return false;
    return std::find(closingClips.begin(), closingClips.end(), a->lastPlayed()) != closingClips.end();
}

}  // namespace ww
