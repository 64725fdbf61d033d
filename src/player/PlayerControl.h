#pragma once
// The mechanic's controller, one on each mechanic (male and female). This
// part holds the outfit (SetTexture / SetTexturefemale, called by level
// set-up), hiding the joystick, and entering repair mode for the current
// task (called by the task marker). Walking and the repair progress with
// its finishing sequence build on the same fields.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ww {
class Animator;
class Joystick;
class SceneObject;
}  // namespace ww

class LevelHandler;

class PlayerControl : public ww::Component {
public:
    float speed = 0.0f;
    ww::Ref<ww::Animator> anim;
    ww::Ref<ww::Joystick> joyStickHandler;

    bool wheelRepairingMode = false;
    bool hammerUsingMode = false;
    bool paintingMode = false;
    bool lightRepairingMode = false;
    bool engineRepairingMode = false;
    bool stickeringMode = false;

    ww::Ref<ww::SceneObject> wheelRepairButton;
    ww::Ref<ww::SceneObject> hammerUseButton;
    ww::Ref<ww::SceneObject> lightRepairingButton;
    ww::Ref<ww::SceneObject> engineRepairingButton;
    ww::Ref<ww::SceneObject> paintingButton;
    ww::Ref<ww::SceneObject> stickeringButton;
    ww::Ref<ww::SceneObject> touchPad;
    std::int32_t currentTask = 0;
    ww::Ref<LevelHandler> levelHandlerScript;
    ww::Ref<ww::SceneObject> camPosition;  // the repair-view camera
    ww::Ref<ww::SceneObject> MainCam;
    ww::Ref<ww::SceneObject> stickeringTool;
    ww::Ref<ww::SceneObject> progressBar;

    std::vector<ww::TexturePtr> characterTexture;    // male outfits 0..3
    std::vector<ww::TexturePtr> charfemaletextures;  // female outfits 0..3
    ww::MaterialPtr mechanicMat;                     // shared by the male figure
    ww::MaterialPtr charfemalemat;                   // shared by the female figure

    // Dress the mechanic in MyGameConstants::textureNo (textureNofemale):
    // outfits 0..3 change the shared material's texture, any other number
    // leaves it as it is. The number is written to the log.
    void SetTexture();
    void SetTexturefemale();

    // Lets go of the on-screen joystick for good (joystickUp) and hides it.
    void hideJoyStick();
    // Enters repair mode for MyGameConstants::currentTask (codes 1..6):
    // repair-view camera, progress bar and that kind's tool button.
    void goInRepairingMode();

    void wheelRepairButtonShow();
    void paintButtonShow();
    void dentingButtonShow();
    void stickeringButtonShow();
    void EngineRepairButtonShow();
    void lightRepairButtonShow();

    std::span<const ww::Operation> operations() const override;
};
