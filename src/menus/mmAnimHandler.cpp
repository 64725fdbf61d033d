/*
 * Forwards animation events to a mainMenuHandler: both operations fetch it through handler() and
 * do nothing when that gives null.
 */
#include "menus/mmAnimHandler.h"

#include "menus/mainMenuHandler.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

std::span<const ww::Operation> mmAnimHandler::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&mmAnimHandler::playAnim>("playAnim"),
        ww::op<&mmAnimHandler::playOtherAnims>("playOtherAnims"),
    };
    return ops;
}

void mmAnimHandler::playAnim() {
    if (mainMenuHandler* h = handler()) h->playButtonAnim();
}

void mmAnimHandler::playOtherAnims() {
    if (mainMenuHandler* h = handler()) h->otherMmAnims();
}

mainMenuHandler* mmAnimHandler::handler() {
    // The flag is set with the first error, so repeated events on an unset reference log it once.
    if (!mmHandler && !reported_) {
        reported_ = true;
        ww::Log::error("mmAnimHandler on '", object().name(), "': mmHandler is not set in the scene");
    }
    return mmHandler.get();
}
