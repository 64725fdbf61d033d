/*
 * Invokes two operations by name on a bare component and checks that the first raises the shared
 * isPickingUp flag and the second lowers it again, with no animation playing.
 */
#include "level/pickingUp.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "state/MyGameConstants.h"

#include <gtest/gtest.h>

namespace {

// The pick-up animation's events reach these by name.
TEST(PickingUp, EventsMarkTheStartAndEndOfAPickUp) {
    MyGameConstants::resetForNewRun();
    ww::Engine engine;
    auto& relay = engine.createObject("Mechanic").addComponent<pickingUp>();

    EXPECT_TRUE(relay.invoke("PickingUp"));
    EXPECT_TRUE(MyGameConstants::isPickingUp);

    EXPECT_TRUE(relay.invoke("PickedUp"));
    EXPECT_FALSE(MyGameConstants::isPickingUp);
}

}  // namespace
