#pragma once
// The level selection panel: puts a lock on the button of every level above
// "LevelsUnlocked" when the panel first runs in a main-menu scene, and its
// back button returns to character selection.
//
// `levels` holds the level buttons, child i = level i (0..14); child 1 of
// each button is its lock overlay.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>

namespace ww {
class SceneObject;
}

class soundManagerGamePlay;

class levelSelectionHandler : public ww::Component {
public:
    static constexpr int kLevelButtons = 15;

    ww::Ref<ww::SceneObject> levels;
    ww::Ref<soundManagerGamePlay> soundManager;
    // Not read: each level button shows its own loading screen.
    ww::Ref<ww::SceneObject> loading;

    void unlockLevels();
    void backButtonPressed();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

protected:
    void beforeFirstFrame() override;
};
