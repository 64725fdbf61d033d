/*
 * Invokes the hand-switching operations by name and checks that one of the two hand objects is
 * shown and the other hidden after each. A third operation clears a parameter on the animator that
 * shares the component's object.
 */
#include "level/switchHands.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

namespace {

class SwitchHands : public ::testing::Test {
protected:
    SwitchHands() {
        auto controller = std::make_shared<ww::AnimatorController>("Mechanic");
        // The parameter has to be declared on the controller for the animator to have a "PickUp"
        // value to set and read.
        controller->addBool("PickUp");
        animator = &mechanic.addComponent<ww::Animator>();
        animator->controller = controller;
        hands = &mechanic.addComponent<switchHands>();
        hands->rightHand = &right;
        hands->leftHand = &left;
        // The tool starts in the right hand, so the first switch to the left changes both objects.
        left.setActive(false);
    }

    // The engine must stay declared first: members are initialised in this order, and the
    // references below call createObject on it.
    ww::Engine engine;
    ww::SceneObject& mechanic = engine.createObject("Mechanic");
    ww::SceneObject& right = engine.createObject("RightHandTool", &mechanic);
    ww::SceneObject& left = engine.createObject("LeftHandTool", &mechanic);
    ww::Animator* animator = nullptr;
    switchHands* hands = nullptr;
};

// Animation events reach these operations by name.
TEST_F(SwitchHands, EventsMoveTheToolBetweenTheHands) {
    EXPECT_TRUE(hands->invoke("switchToLeft"));
    EXPECT_FALSE(right.activeSelf());
    EXPECT_TRUE(left.activeSelf());

    EXPECT_TRUE(hands->invoke("switchToRight"));
    EXPECT_TRUE(right.activeSelf());
    EXPECT_FALSE(left.activeSelf());
}

TEST_F(SwitchHands, PickUpClearsThePickUpParameterOfItsOwnAnimator) {
    // Set to true beforehand, since a bool that was false already would prove nothing.
    animator->setBool("PickUp", true);

    EXPECT_TRUE(hands->invoke("pickUp"));

    EXPECT_FALSE(animator->getBool("PickUp"));
}

}  // namespace
