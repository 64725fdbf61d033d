#pragma once
// On the mechanic: the pick-up animation's events mark the pick-up, during
// which the level controller holds the mechanic at the shelf's pick-up spot.

#include "platform/core/Component.h"

#include <span>

class pickingUp : public ww::Component {
public:
    void PickingUp();  // MyGameConstants::isPickingUp := true
    void PickedUp();   // MyGameConstants::isPickingUp := false

    std::span<const ww::Operation> operations() const override;
};
