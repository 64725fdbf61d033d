/*
 * Two named operations raise and lower one shared flag, which stays raised until PickedUp runs, so
 * the calls belong in pairs.
 */
#include "level/pickingUp.h"

#include "state/MyGameConstants.h"

std::span<const ww::Operation> pickingUp::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&pickingUp::PickingUp>("PickingUp"),
        ww::op<&pickingUp::PickedUp>("PickedUp"),
    };
    return ops;
}

void pickingUp::PickingUp() { MyGameConstants::isPickingUp = true; }

void pickingUp::PickedUp() { MyGameConstants::isPickingUp = false; }
