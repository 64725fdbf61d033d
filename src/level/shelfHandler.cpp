/*
 * Shows the tool choices while the mechanic is inside the shelf's trigger and hides them on
 * leaving. Both handlers ask LevelHandler::ISDriveModeOn first; in drive mode entering gives only
 * a timed hint, and leaving changes nothing.
 */
#include "level/shelfHandler.h"

#include "level/LevelHandler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

std::span<const ww::Operation> shelfHandler::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&shelfHandler::hideBar>("hideBar"),
    };
    return ops;
}

std::span<const ww::SceneRef> shelfHandler::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&shelfHandler::levelHandlerScript>("levelHandlerScript"),
    };
    return refs;
}

// Without a level controller this answers false, so the shelf goes on offering tools.
bool shelfHandler::driveModeOn() const { return levelHandlerScript && levelHandlerScript->ISDriveModeOn; }

void shelfHandler::showTools(bool shown) {
    for (const auto& tool : tools)
        if (tool) tool->setActive(shown);
    // pointShelf is the inverse of the tools: hidden while they are offered, back once they go.
    if (pointShelf) pointShelf->setActive(!shown);
}

void shelfHandler::onTriggerEnter(ww::Collider& other) {
    if (!other.object().compareTag("MyPlayer")) return;
    if (driveModeOn()) {
        if (alertText) alertText->setText("You don't need a tool to drive the car.");
        if (hintBar) hintBar->setActive(true);
        // The string must match the name registered in operations().
        invokeLater("hideBar", 4.0);
        return;
    }
    showTools(true);
}

void shelfHandler::onTriggerExit(ww::Collider& other) {
    if (!other.object().compareTag("MyPlayer") || driveModeOn()) return;
    showTools(false);
}

void shelfHandler::hideBar() {
    if (hintBar) hintBar->setActive(false);
}
