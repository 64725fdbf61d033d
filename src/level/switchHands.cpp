/*
 * Two of the named operations swap which of two tool objects is active, so the tool seems to
 * change hands though nothing moves. The third lowers an Animator parameter.
 */
#include "level/switchHands.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

std::span<const ww::Operation> switchHands::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&switchHands::switchToLeft>("switchToLeft"),
        ww::op<&switchHands::switchToRight>("switchToRight"),
        ww::op<&switchHands::pickUp>("pickUp"),
    };
    return ops;
}

void switchHands::switchToLeft() {
    // Each side is tested by itself, so one unset reference does not stop the other from
    // switching.
    if (rightHand) rightHand->setActive(false);
    if (leftHand) leftHand->setActive(true);
}

void switchHands::switchToRight() {
    if (rightHand) rightHand->setActive(true);
    if (leftHand) leftHand->setActive(false);
}

void switchHands::pickUp() {
    if (auto* animator = object().getComponent<ww::Animator>())
        animator->setBool("PickUp", false);
    else
        ww::Log::error("switchHands on '", object().name(), "': no Animator to clear PickUp on");
}
