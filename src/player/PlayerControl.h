#pragma once
// The mechanic's controller, one on each mechanic (male and female).
//
// Walking: every frame the on-screen joystick becomes a digital direction
// (h, v in -1, 0, +1, with a dead zone of 0.05); every physics step the
// animator gets "H", "V", "Fly" and "Grounded", the body turns toward the
// direction of travel seen from the main camera and is pushed, jumps or
// flies. The walk itself is carried by the Walk state's root motion (see
// art/MechanicAnimations.h); while flying the controller switches the
// animator's root motion off, since root motion would overwrite the body's
// horizontal velocity every step and cancel the flying force.
//
// Repair mode (entered by the task marker through goInRepairingMode): the
// repair-view camera, the progress bar and the task's tool button replace
// the walking controls. Holding the tool button fills the bar by
// increaseAmount per second; the car's look changes at fixed fill levels;
// a full bar starts the finishing sequence allowMoving, which plays the
// tool's closing animation, gives the controls back and reports the task
// completed to the level controller.
//
// Companions on the same object: the Rigidbody it moves, the Collider whose
// bounds give the ground-ray length, switchHands (a finished paint job puts
// the tool back in the right hand). The mechanic's origin is at its feet,
// so the ground ray starts from the collider's centre (see IsGrounded).
//
// Also the orbit camera's target info (aiming, sprinting, flying).

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/kits/OrbitCamera.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace ww {
class Animator;
class Image;
class Joystick;
class SceneObject;
class Transform;
}  // namespace ww

class LevelHandler;
class soundManagerGamePlay;

class PlayerControl : public ww::Component, public ww::OrbitTargetInfo {
public:
    // --- Locomotion tuning -----------------------------------------------------
    float walkSpeed = 0.15f;         // target of "Speed" and size of the push force
    float runSpeed = 1.0f;           // divisor of sprintFactor
    float sprintSpeed = 2.0f;        // dividend of sprintFactor
    float flySpeed = 4.0f;           // scale of the flying force
    float turnSmoothing = 3.0f;      // each physics step turns by this x step time of the remaining angle
    float aimTurnSmoothing = 15.0f;  // kept for aiming, which the game never turns on
    float speedDampTime = 0.1f;      // seconds, damping of "Speed" toward walkSpeed
    float jumpHeight = 5.0f;         // upward velocity of a jump, m/s
    float jumpCooldown = 1.0f;       // seconds before another jump may start
    float timeToNextJump = 0.0f;     // remaining cool-down, seconds
    float speed = 0.0f;              // walkSpeed while moving, else 0
    glm::vec3 lastDirection{0.0f};   // target direction of the last turn applied

    ww::Ref<ww::Animator> anim;
    // Ids of the six locomotion parameters (Animator::hash), set on creation.
    int speedFloat = 0, jumpBool = 0, hFloat = 0, vFloat = 0, flyBool = 0, groundedBool = 0;
    ww::Ref<ww::Transform> cameraTransform;  // the main camera's, taken on creation

    float h = 0.0f;  // -1, 0 or +1
    float v = 0.0f;  // -1, 0 or +1
    bool aim = false;
    bool run = false;
    bool sprint = false;
    bool isMoving = false;
    bool fly = false;
    float distToGround = 0.0f;  // half the height of the own collider's bounds
    float sprintFactor = 0.0f;  // sprintSpeed / runSpeed

    ww::Ref<ww::Joystick> joyStickHandler;
    bool leftHold = false, rightHold = false, forwardHold = false, backwardHold = false;

    // --- Repair mode: per tool kind a working flag (button held), the value
    // last written to its float parameter, and a mode flag -----------------------
    bool isWheelRepairing = false;
    float wheelRepairing = 0.0f;
    bool wheelRepairingMode = false;
    bool isHammerUsing = false;
    float dentingHammer = 0.0f;
    bool hammerUsingMode = false;
    bool isPainting = false;
    float painting = 0.0f;
    bool paintingMode = false;
    bool isLightRepairing = false;
    float lightRepairing = 0.0f;
    bool lightRepairingMode = false;
    bool isEngineRepairing = false;
    float engineRepairing = 0.0f;
    bool engineRepairingMode = false;
    bool isStickering = false;
    float stickering = 0.0f;
    bool stickeringMode = false;

    ww::Ref<ww::Image> fillBar;  // the progress fill, 0..1
    ww::Ref<ww::SceneObject> wheelRepairButton;
    ww::Ref<ww::SceneObject> hammerUseButton;
    ww::Ref<ww::SceneObject> lightRepairingButton;
    ww::Ref<ww::SceneObject> engineRepairingButton;
    ww::Ref<ww::SceneObject> paintingButton;
    ww::Ref<ww::SceneObject> stickeringButton;
    ww::Ref<ww::SceneObject> touchPad;
    std::int32_t currentTask = 0;
    ww::Ref<LevelHandler> levelHandlerScript;
    bool once = false;                     // the halfway dent change of this repair is done
    ww::Ref<ww::SceneObject> camPosition;  // the repair-view camera
    ww::Ref<ww::SceneObject> MainCam;
    ww::Ref<ww::SceneObject> stickeringTool;
    ww::Ref<ww::SceneObject> progressBar;
    // The tool sounds; while empty the repairs run silent.
    ww::Ref<soundManagerGamePlay> soundHandler;
    float increaseAmount = 0.0f;  // fill per second of holding; set by the scene
    // Two paint-spray effects per garage car, by carNumber.
    std::vector<ww::Ref<ww::SceneObject>> colorParticles;
    std::vector<ww::Ref<ww::SceneObject>> colorParticles2;
    std::int32_t carNumber = 0;  // the level's car, copied before the first frame

    std::vector<ww::TexturePtr> characterTexture;    // male outfits 0..3
    std::vector<ww::TexturePtr> charfemaletextures;  // female outfits 0..3
    ww::MaterialPtr mechanicMat;                     // shared by the male figure
    ww::MaterialPtr charfemalemat;                   // shared by the female figure

    // --- Locomotion steps (public for the camera and tests) ----------------------
    // A ray from the collider's centre straight down, distToGround + 0.1 long,
    // ignoring the own collider: true while the feet are on something.
    bool IsGrounded() const;
    void MovementManagement(float horizontal, float vertical, bool running, bool sprinting);
    void JumpManagement();
    void FlyManagement(float horizontal, float vertical);
    // Turns the body toward the camera-relative direction (returned). The
    // camera's forward is the one it had when the keys (h, v) last changed,
    // so a camera that turns while a key is held does not bend the walk.
    glm::vec3 Rotating(float horizontal, float vertical);
    // Standing still: settles upright facing the last direction of travel.
    void Repositioning();

    bool IsAiming() const override { return false; }
    bool IsFlying() const override { return fly; }
    bool isSprinting() const override { return sprint && !aim && isMoving; }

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

    // Tool-button press and release. A press works in any mode (the button
    // is only visible in its own); a release stops the sound in any case but
    // pauses the work only while its mode is on.
    void wheelReparingButtonDown();
    void wheelRepairingButtonUp();
    void paintingButtonDown();
    void paintingButtonUp();
    void hammerUseButtonDown();
    void hammerUseButtonUp();
    void stickeringButtonDown();
    void stickeringButtonUp();
    void engineRepairingButtonDown();
    void engineRepairingButtonUp();
    void lightRepairingButtonDown();
    void lightRepairingButtonUp();

    // The finishing sequence of a full bar: closing animation, controls back
    // after 3 s (plus the wheel's 1.55 s or the sticker's 0.5 s), then the
    // task is reported completed and the main camera returns.
    ww::Routine allowMoving();

    std::span<const ww::Operation> operations() const override;
    std::span<const ww::SceneRef> references() const override;

    // Fill amount of fillBar (0 when it is not set).
    float fill() const;

protected:
    void onCreate() override;
    void beforeFirstFrame() override;
    void everyFrame() override;
    void everyPhysicsStep() override;

private:
    // Id of the walk's playback-rate parameter ("Stride"): sprinting plays the
    // walk, and so moves the mechanic, sprintFactor times as fast.
    static constexpr int kStrideFloat = ww::animatorParameterId("Stride");

    enum class Tool { wheel, painting, denting, stickering, engine, light };
    struct ToolKind;
    static const ToolKind& kind(Tool tool);

    void inputStep();
    // The walking controls are on (the joystick is shown): keys and buttons
    // move the mechanic only then, so nothing walks before the objective's OK.
    bool controlsOn() const;
    // Whether a "Jump" press waits for this physics step; takes it.
    bool takeJumpPress();
    void repairProgressStep();
    void finishTool(Tool tool, LevelHandler* level);
    void pressTool(Tool tool);
    void releaseTool(Tool tool);
    void toolSound(Tool tool, bool on);
    void showSpray(bool shown);
    void writeToolFloat(Tool tool, float value);
    bool anyRepairMode() const;
    void slerpBodyToward(const glm::quat& target);
    void showControls();
    void endRepair();

    // The camera's forward that h, v are read against, taken when they change.
    glm::vec3 walkingForward(float horizontal, float vertical);

    bool rootMotionOnFoot_ = false;  // the animator's root-motion setting while not flying
    struct HeldFrame {
        bool valid = false;
        float h = 0.0f, v = 0.0f;
        glm::vec3 forward{0.0f, 0.0f, 1.0f};
    };
    HeldFrame heldFrame_;
    // "Jump" goes down for one frame, but a frame may run no physics step (or
    // several): a press is kept until one step has taken it, and taken once.
    bool jumpPending_ = false;
    long jumpTakenFrame_ = -1;
};
