#include "ui/ControllerLostPause.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"

namespace {

// A pointer id of its own, clear of the window's, the bot's and the shortcuts'.
constexpr int kPausePointer = -3000;

}  // namespace

void ControllerLostPause::onCreate() { lossesSeen_ = engine().input().gamepadLosses(); }

bool ControllerLostPause::paused() const { return pauseDialogue && pauseDialogue->activeInHierarchy(); }

void ControllerLostPause::everyFrame() {
    const long losses = engine().input().gamepadLosses();
    if (losses != lossesSeen_) {
        lossesSeen_ = losses;
        pauseForLoss();
    }
    if (note && note->activeSelf() && !paused()) note->setActive(false);
}

void ControllerLostPause::pauseForLoss() {
    if (!paused()) {
        // Only where P would pause: not over the objective or level-end dialogs.
        ww::Button* pause = pauseButton.get();
        if (!pause || !pause->isActiveAndEnabled() || !pause->interactable) return;
        ww::PointerEvent e;
        e.pointerId = kPausePointer;
        pause->pointerDown(e);
        e.overHandler = true;
        pause->pointerUp(e);
    }
    if (note && paused()) note->setActive(true);
}
