#pragma once
// Pulling out the gamepad the player was using pauses the level as P does
// (through the pause button, so the pause comes exactly when P would bring
// it) and a line on the pause dialog says why. Plugging it back in changes
// nothing: the game stays paused until the player resumes. The line goes
// with the dialog.
//
// Counts losses (Input::gamepadLosses) rather than reading a flag of the
// frame, so a pad pulled while an advert stood over the scene pauses as
// soon as the scene runs again.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace ww {
class Button;
class SceneObject;
}  // namespace ww

class ControllerLostPause : public ww::Component {
public:
    static constexpr const char* kNote = "Controller disconnected";

    ww::Ref<ww::Button> pauseButton;         // the HUD's
    ww::Ref<ww::SceneObject> pauseDialogue;  // open while paused
    ww::Ref<ww::SceneObject> note;           // on the pause dialog, hidden at first

protected:
    void onCreate() override;
    void everyFrame() override;

private:
    void pauseForLoss();
    bool paused() const;

    long lossesSeen_ = 0;
};
