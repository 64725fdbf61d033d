/*
 * Exposes two operations by name, so a clip event carrying that name reaches the menu controller
 * held in mmHandler; while that reference is empty, both do nothing.
 */
#include "menus/mmAnimHandler.h"

#include "menus/mainMenuHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"

std::span<const ww::Operation> mmAnimHandler::operations() const {
    // Static, because the returned span only points at this array.
    static constexpr ww::Operation ops[] = {
        ww::op<&mmAnimHandler::playAnim>("playAnim"),
        ww::op<&mmAnimHandler::playOtherAnims>("playOtherAnims"),
    };
    return ops;
}

std::span<const ww::SceneRef> mmAnimHandler::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&mmAnimHandler::mmHandler>("mmHandler"),
    };
    return refs;
}

void mmAnimHandler::playAnim() {
    if (mmHandler) mmHandler->playButtonAnim();
}

void mmAnimHandler::playOtherAnims() {
    if (mmHandler) mmHandler->otherMmAnims();
}
