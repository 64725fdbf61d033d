#include "player/PlayerControl.h"

#include "level/LevelHandler.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/Joystick.h"
#include "state/MyGameConstants.h"

namespace {

void dress(const ww::MaterialPtr& material, const std::vector<ww::TexturePtr>& outfits, std::int32_t outfit,
           const char* materialField) {
    if (outfit >= 0 && outfit <= 3) {
        if (!material)
            ww::Log::error("PlayerControl: ", materialField, " is not set in the scene");
        else if (static_cast<std::size_t>(outfit) >= outfits.size())
            ww::Log::error("PlayerControl: no texture for outfit ", outfit, " (", outfits.size(), " given)");
        else
            material->setMainTexture(outfits[static_cast<std::size_t>(outfit)]);
    }
    ww::Log::info(outfit);
}

void setActive(const ww::Ref<ww::SceneObject>& object, bool active, const char* field) {
    if (object)
        object->setActive(active);
    else
        ww::Log::error("PlayerControl: ", field, " is not set in the scene");
}

}  // namespace

std::span<const ww::Operation> PlayerControl::operations() const {
    static constexpr ww::Operation ops[] = {
        ww::op<&PlayerControl::SetTexture>("SetTexture"),
        ww::op<&PlayerControl::SetTexturefemale>("SetTexturefemale"),
        ww::op<&PlayerControl::hideJoyStick>("hideJoyStick"),
        ww::op<&PlayerControl::goInRepairingMode>("goInRepairingMode"),
        ww::op<&PlayerControl::wheelRepairButtonShow>("wheelRepairButtonShow"),
        ww::op<&PlayerControl::paintButtonShow>("paintButtonShow"),
        ww::op<&PlayerControl::dentingButtonShow>("dentingButtonShow"),
        ww::op<&PlayerControl::stickeringButtonShow>("stickeringButtonShow"),
        ww::op<&PlayerControl::EngineRepairButtonShow>("EngineRepairButtonShow"),
        ww::op<&PlayerControl::lightRepairButtonShow>("lightRepairButtonShow"),
    };
    return ops;
}

void PlayerControl::SetTexture() {
    dress(mechanicMat, characterTexture, MyGameConstants::textureNo, "mechanicMat");
}

void PlayerControl::SetTexturefemale() {
    dress(charfemalemat, charfemaletextures, MyGameConstants::textureNofemale, "charfemalemat");
}

void PlayerControl::hideJoyStick() {
    if (!joyStickHandler) {
        ww::Log::error("PlayerControl: joyStickHandler is not set in the scene");
        return;
    }
    // Not released here: entering repair mode does that.
    joyStickHandler->joystickUp = true;
    joyStickHandler->object().setActive(false);
}

void PlayerControl::goInRepairingMode() {
    if (levelHandlerScript)
        levelHandlerScript->repairingModeOn = true;
    else
        ww::Log::error("PlayerControl: levelHandlerScript is not set in the scene");
    setActive(progressBar, true, "progressBar");
    setActive(camPosition, true, "camPosition");
    setActive(MainCam, false, "MainCam");
    currentTask = MyGameConstants::currentTask;
    setActive(touchPad, false, "touchPad");
    speed = 0.0f;
    if (anim) anim->setFloat("Speed", 0.0f);
    if (joyStickHandler) joyStickHandler->release();
    switch (currentTask) {
        case 1:
            wheelRepairingMode = true;
            wheelRepairButtonShow();
            break;
        case 2:
            paintingMode = true;
            paintButtonShow();
            break;
        case 3:
            hammerUsingMode = true;
            dentingButtonShow();
            break;
        case 4:
            setActive(stickeringTool, false, "stickeringTool");
            stickeringMode = true;
            stickeringButtonShow();
            break;
        case 5:
            engineRepairingMode = true;
            EngineRepairButtonShow();
            break;
        case 6:
            lightRepairingMode = true;
            lightRepairButtonShow();
            break;
        default:
            break;  // the marker only starts repairs of codes 1..6
    }
}

void PlayerControl::wheelRepairButtonShow() { setActive(wheelRepairButton, true, "wheelRepairButton"); }
void PlayerControl::paintButtonShow() { setActive(paintingButton, true, "paintingButton"); }
void PlayerControl::dentingButtonShow() { setActive(hammerUseButton, true, "hammerUseButton"); }
void PlayerControl::stickeringButtonShow() { setActive(stickeringButton, true, "stickeringButton"); }
void PlayerControl::EngineRepairButtonShow() {
    setActive(engineRepairingButton, true, "engineRepairingButton");
}
void PlayerControl::lightRepairButtonShow() { setActive(lightRepairingButton, true, "lightRepairingButton"); }
