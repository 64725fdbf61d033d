#pragma once
// On the left hand's tool anchor: the pick-up animation moves the held tool
// to the left hand for a moment (switchHands shows the left anchor and
// hides the right one), but only the right hand's models say which tool is
// held. Each time the left anchor is shown it shows the same tool as the
// right anchor: child k of one stands for child k of the other.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ww {
class SceneObject;
}

class heldToolMirror : public ww::Component {
public:
    ww::Ref<ww::SceneObject> rightHand;  // the anchor whose children say what is held

    std::span<const ww::SceneRef> references() const override;

protected:
    void onEnable() override;
};
