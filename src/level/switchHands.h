#pragma once
// On the mechanic: animation events move the held tool between the hands and
// end the pick-up.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>

namespace ww {
class SceneObject;
}

class switchHands : public ww::Component {
public:
    ww::Ref<ww::SceneObject> rightHand;  // the tool as held in the right hand
    ww::Ref<ww::SceneObject> leftHand;   // the same tool in the left hand

    void switchToLeft();
    void switchToRight();
    // Clears the animation parameter "PickUp" of the Animator on this object.
    void pickUp();

    std::span<const ww::Operation> operations() const override;
};
