#include "player/PlayerControl.h"

#include "level/LevelHandler.h"
#include "level/TaskCode.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kits/Joystick.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "state/MyGameConstants.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

// Stick deflection that still counts as centred.
constexpr float kDeadZone = 0.05f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

void dress(const ww::MaterialPtr& material, const std::vector<ww::TexturePtr>& outfits, std::int32_t outfit) {
    // Each figure's scene sets only its own material (mechanicMat for him,
    // charfemalemat for her), so neither is a declared reference; without
    // one the figure keeps what it wears.
    if (outfit >= 0 && outfit <= 3 && material) {
        if (static_cast<std::size_t>(outfit) >= outfits.size())
            ww::Log::error("PlayerControl: no texture for outfit ", outfit, " (", outfits.size(), " given)");
        else
            material->setMainTexture(outfits[static_cast<std::size_t>(outfit)]);
    }
    ww::Log::info("Mechanic dressed in outfit ", outfit);
}

// The rotation whose forward (+z) is `direction`, upright against the world
// up; false for a zero or vertical direction, which has no such rotation.
bool lookRotation(const glm::vec3& direction, glm::quat& out) {
    const float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!(length > 1e-6f)) return false;
    const glm::vec3 forward = direction / length;
    // The cross product's length is the sine of the angle to the up axis; near zero the direction
    // is vertical and the look-at has no sideways axis to build on.
    if (glm::length(glm::cross(kUp, forward)) < 1e-6f) return false;
    out = glm::quatLookAtLH(forward, kUp);
    return true;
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
        ww::op<&PlayerControl::wheelReparingButtonDown>("wheelReparingButtonDown"),
        ww::op<&PlayerControl::wheelRepairingButtonUp>("wheelRepairingButtonUp"),
        ww::op<&PlayerControl::paintingButtonDown>("paintingButtonDown"),
        ww::op<&PlayerControl::paintingButtonUp>("paintingButtonUp"),
        ww::op<&PlayerControl::hammerUseButtonDown>("hammerUseButtonDown"),
        ww::op<&PlayerControl::hammerUseButtonUp>("hammerUseButtonUp"),
        ww::op<&PlayerControl::stickeringButtonDown>("stickeringButtonDown"),
        ww::op<&PlayerControl::stickeringButtonUp>("stickeringButtonUp"),
        ww::op<&PlayerControl::engineRepairingButtonDown>("engineRepairingButtonDown"),
        ww::op<&PlayerControl::engineRepairingButtonUp>("engineRepairingButtonUp"),
        ww::op<&PlayerControl::lightRepairingButtonDown>("lightRepairingButtonDown"),
        ww::op<&PlayerControl::lightRepairingButtonUp>("lightRepairingButtonUp"),
    };
    return ops;
}

std::span<const ww::SceneRef> PlayerControl::references() const {
    static constexpr ww::SceneRef refs[] = {
        ww::sceneRef<&PlayerControl::joyStickHandler>("joyStickHandler"),
        ww::sceneRef<&PlayerControl::fillBar>("fillBar"),
        ww::sceneRef<&PlayerControl::wheelRepairButton>("wheelRepairButton"),
        ww::sceneRef<&PlayerControl::hammerUseButton>("hammerUseButton"),
        ww::sceneRef<&PlayerControl::lightRepairingButton>("lightRepairingButton"),
        ww::sceneRef<&PlayerControl::engineRepairingButton>("engineRepairingButton"),
        ww::sceneRef<&PlayerControl::paintingButton>("paintingButton"),
        ww::sceneRef<&PlayerControl::stickeringButton>("stickeringButton"),
        ww::sceneRef<&PlayerControl::touchPad>("touchPad"),
        ww::sceneRef<&PlayerControl::levelHandlerScript>("levelHandlerScript"),
        ww::sceneRef<&PlayerControl::camPosition>("camPosition"),
        ww::sceneRef<&PlayerControl::MainCam>("MainCam"),
        ww::sceneRef<&PlayerControl::stickeringTool>("stickeringTool"),
        ww::sceneRef<&PlayerControl::progressBar>("progressBar"),
    };
    return refs;
}

// --- Lifecycle ---------------------------------------------------------------------

void PlayerControl::onCreate() {
    if (fillBar) fillBar->setFillAmount(0.0f);

    if (ww::Camera* main = ww::Camera::main())
        cameraTransform = &main->transform();
    else if (MainCam)
        cameraTransform = &MainCam->transform();
    else
        ww::Log::error("PlayerControl on '", object().name(), "': no main camera to walk by");

    speedFloat = ww::Animator::hash("Speed");
    jumpBool = ww::Animator::hash("Jump");
    hFloat = ww::Animator::hash("H");
    vFloat = ww::Animator::hash("V");
    flyBool = ww::Animator::hash("Fly");
    groundedBool = ww::Animator::hash("Grounded");

    if (const auto* collider = object().getComponent<ww::Collider>())
        distToGround = collider->bounds().extents.y;
    else
        ww::Log::error("PlayerControl on '", object().name(), "': no collider, so no ground test");

    sprintFactor = sprintSpeed / runSpeed;
    if (anim) rootMotionOnFoot_ = anim->applyRootMotion;
}

void PlayerControl::beforeFirstFrame() {
    if (levelHandlerScript) carNumber = levelHandlerScript->carNumber;
}

void PlayerControl::everyFrame() {
    // A press no physics step of this frame has taken waits for the next step.
    if (controlsOn() && engine().input().buttonDown("Jump") && jumpTakenFrame_ != engine().frameCount())
        jumpPending_ = true;
    inputStep();
    repairProgressStep();
}

bool PlayerControl::takeJumpPress() {
    const long frame = engine().frameCount();
    const bool pressed =
        jumpPending_ || (controlsOn() && engine().input().buttonDown("Jump") && jumpTakenFrame_ != frame);
    if (pressed) {
        jumpPending_ = false;
        jumpTakenFrame_ = frame;
    }
    return pressed;
}

bool PlayerControl::controlsOn() const {
    const ww::Joystick* stick = joyStickHandler.get();
    return !stick || stick->isActiveAndEnabled();
}

bool PlayerControl::anyRepairMode() const {
    return wheelRepairingMode || hammerUsingMode || paintingMode || lightRepairingMode ||
           engineRepairingMode || stickeringMode;
}

void PlayerControl::inputStep() {
    if (anyRepairMode()) {
        // The input stays frozen as it was on entry; only a walk the physics
        // step keeps raising is held back.
        if (anim && anim->getFloat("Speed") > 0.0f) {
            anim->setFloat("Speed", 0.0f);
            if (joyStickHandler) {
                joyStickHandler->release();
                joyStickHandler->joystickUp = true;
            }
        }
        return;
    }
    float x = 0.0f, y = 0.0f;
    bool up = true;
    if (joyStickHandler) {
        x = joyStickHandler->horizontalJoyStick_Movement;
        y = joyStickHandler->verticalJoyStick_Movement;
        up = joyStickHandler->joystickUp;
    }
    leftHold = x < -kDeadZone && !up;
    rightHold = x > kDeadZone && !up;
    forwardHold = y > kDeadZone && !up;
    backwardHold = y < -kDeadZone && !up;

    h = leftHold && !rightHold ? -1.0f : rightHold && !leftHold ? 1.0f : 0.0f;
    if (forwardHold && !backwardHold) {
        v = 1.0f;
    } else if (backwardHold && !forwardHold) {
        v = -1.0f;
        // Walking back puts the heads-up display in its repair-mode layout
        // until the next repair ends, as the game has always done.
        if (levelHandlerScript) levelHandlerScript->repairingModeOn = true;
    } else {
        v = 0.0f;
    }

    const ww::Input& input = engine().input();
    const bool on = controlsOn();
    if (on && input.buttonDown("Fly")) fly = !fly;
    run = on && input.button("Run");
    sprint = on && input.button("Sprint");
    isMoving = std::abs(h) > 0.1f || std::abs(v) > 0.1f;
}

void PlayerControl::everyPhysicsStep() {
    if (anim) {
        anim->setFloat(hFloat, h);
        anim->setFloat(vFloat, v);
        anim->setBool(flyBool, fly);
        // Root motion would set the horizontal velocity every step and so
        // cancel the flying force: flight moves by force alone.
        anim->applyRootMotion = rootMotionOnFoot_ && !fly;
        if (anim->hasParameter(kStrideFloat))
            anim->setFloat(kStrideFloat, isSprinting() ? sprintFactor : 1.0f);
    }
    if (auto* body = object().getComponent<ww::Rigidbody>()) body->useGravity = !fly;
    const bool grounded = IsGrounded();
    if (anim) anim->setBool(groundedBool, grounded);
    if (fly) {
        // No jumps in flight, nor one saved for the landing: a press this
        // step sees is taken and dropped, so the frame cannot keep it either.
        takeJumpPress();
        FlyManagement(h, v);
    } else {
        MovementManagement(h, v, run, sprint);
        JumpManagement();
    }
}

// --- Locomotion steps --------------------------------------------------------------------

bool PlayerControl::IsGrounded() const {
    // The mechanic's origin is at its feet, on the floor's surface, where a
    // ray would start touching the floor; from the collider's centre the ray
    // of half the height plus 0.1 reaches 0.1 below the feet.
    const auto* collider = object().getComponent<ww::Collider>();
    const glm::vec3 origin = collider ? collider->bounds().center : transform().position();
    return ww::Physics::raycast(origin, -kUp, distToGround + 0.1f, nullptr, collider);
}

void PlayerControl::MovementManagement(float horizontal, float vertical, bool /*running*/,
                                       bool /*sprinting*/) {
    Rotating(horizontal, vertical);
    // Starting is damped over speedDampTime, stopping is immediate. JumpManagement checks speed,
    // so this has to run before it.
    if (isMoving) {
        speed = walkSpeed;
        if (anim) anim->setFloat(speedFloat, walkSpeed, speedDampTime, engine().deltaTime());
    } else {
        speed = 0.0f;
        if (anim) anim->setFloat(speedFloat, 0.0f);
    }
    // Along the world's forward axis whatever the facing: the walk itself is
    // the Walk state's root motion.
    if (auto* body = object().getComponent<ww::Rigidbody>()) body->addForce({0.0f, 0.0f, speed});
}

void PlayerControl::JumpManagement() {
    auto* body = object().getComponent<ww::Rigidbody>();
    if (!body) return;
    // Below 10 upward the take-off counts as over: the Jump flag is cleared and the cooldown runs.
    // It is counted down before the press is read, so a jump can start on the very step it runs
    // out.
    if (body->velocity().y < 10.0f) {
        if (anim) anim->setBool(jumpBool, false);
        if (timeToNextJump > 0.0f) timeToNextJump -= engine().deltaTime();
    }
    // Taken before the conditions are checked, so a press refused by the cooldown or while
    // standing is spent, not saved. The animator's Jump is raised even then.
    if (takeJumpPress()) {
        if (anim) anim->setBool(jumpBool, true);
        if (speed > 0.0f && timeToNextJump <= 0.0f && !aim) {
            // Replaces the whole velocity, so sideways motion is dropped at take-off.
            body->setVelocity({0.0f, jumpHeight, 0.0f});
            timeToNextJump = jumpCooldown;
        }
    }
}

void PlayerControl::FlyManagement(float horizontal, float vertical) {
    // Rotating returns zero when nothing is held, so no force is added and, with gravity off, the
    // body is left to its own momentum. Holding two directions adds both, which under a level
    // camera pushes about 1.41 times as hard.
    const glm::vec3 direction = Rotating(horizontal, vertical);
    const float boost = sprint ? sprintFactor : 1.0f;
    if (auto* body = object().getComponent<ww::Rigidbody>())
        body->addForce(direction * flySpeed * 100.0f * boost);
}

void PlayerControl::slerpBodyToward(const glm::quat& target) {
    auto* body = object().getComponent<ww::Rigidbody>();
    if (!body) return;
    // The share of the remaining angle turned in this step: a turnSmoothing of 3 at 0.02 seconds
    // gives 0.06, so the turn slows as it nears the target. Normalizing keeps rounding errors from
    // building up over the steps.
    const float t = turnSmoothing * engine().deltaTime();
    body->moveRotation(glm::normalize(glm::slerp(body->rotation(), target, t)));
}

glm::vec3 PlayerControl::walkingForward(float horizontal, float vertical) {
    // A third-person camera moves while he walks (it follows, turns from
    // walls, the player drags it). Read every step, the same key would mean
    // a new direction each time the view turned, and he would curve away
    // from where the key first pointed.
    HeldFrame& held = heldFrame_;
    if (!held.valid || !isMoving || horizontal != held.h || vertical != held.v) {
        held.forward = cameraTransform ? cameraTransform->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
        held.h = horizontal;
        held.v = vertical;
        held.valid = true;
    }
    return held.forward;
}

glm::vec3 PlayerControl::Rotating(float horizontal, float vertical) {
    glm::vec3 forward = walkingForward(horizontal, vertical);
    if (!fly) forward.y = 0.0f;
    const float length = glm::length(forward);
    forward = length > 1e-6f ? forward / length : glm::vec3(0.0f);
    const glm::vec3 right{forward.z, 0.0f, -forward.x};
    const glm::vec3 target = forward * vertical + right * horizontal;

    glm::quat look;
    if (isMoving && target != glm::vec3(0.0f) && lookRotation(target, look)) {
        // In flight the body lies along the direction of travel: the Fly
        // pose is drawn for a body turned 90 degrees forward.
        if (fly) look = look * glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
        slerpBodyToward(look);
        lastDirection = target;
    }
    if (!(std::abs(h) > 0.9f || std::abs(v) > 0.9f)) Repositioning();
    return target;
}

void PlayerControl::Repositioning() {
    if (lastDirection == glm::vec3(0.0f)) return;
    glm::quat upright;
    // Dropping the height brings a body that lay flat in flight back upright, facing the way it
    // last went. After straight vertical flight lookRotation refuses and nothing turns.
    if (lookRotation({lastDirection.x, 0.0f, lastDirection.z}, upright)) slerpBodyToward(upright);
}

// --- Outfit, joystick ----------------------------------------------------------------

void PlayerControl::SetTexture() { dress(mechanicMat, characterTexture, MyGameConstants::textureNo); }

void PlayerControl::SetTexturefemale() {
    dress(charfemalemat, charfemaletextures, MyGameConstants::textureNofemale);
}

void PlayerControl::hideJoyStick() {
    if (!joyStickHandler) return;  // reported at creation
    // Not released here: entering repair mode does that.
    joyStickHandler->joystickUp = true;
    joyStickHandler->object().setActive(false);
}

// --- Repair mode: entering ---------------------------------------------------------------

void PlayerControl::goInRepairingMode() {
    if (levelHandlerScript) levelHandlerScript->repairingModeOn = true;
    ww::setActiveIfSet(progressBar, true);
    ww::setActiveIfSet(camPosition, true);
    ww::setActiveIfSet(MainCam, false);
    currentTask = MyGameConstants::currentTask;
    ww::setActiveIfSet(touchPad, false);
    speed = 0.0f;
    if (anim) anim->setFloat("Speed", 0.0f);
    if (joyStickHandler) joyStickHandler->release();
    switch (static_cast<TaskCode>(currentTask)) {
        case TaskCode::wheelRepair:
            wheelRepairingMode = true;
            wheelRepairButtonShow();
            break;
        case TaskCode::painting:
            paintingMode = true;
            paintButtonShow();
            break;
        case TaskCode::denting:
            hammerUsingMode = true;
            dentingButtonShow();
            break;
        case TaskCode::stickering:
            ww::setActiveIfSet(stickeringTool, false);
            stickeringMode = true;
            stickeringButtonShow();
            break;
        case TaskCode::engineRepair:
            engineRepairingMode = true;
            EngineRepairButtonShow();
            break;
        case TaskCode::lightRepair:
            lightRepairingMode = true;
            lightRepairButtonShow();
            break;
        default:
            break;  // the marker only starts repairs of codes 1..6
    }
}

void PlayerControl::wheelRepairButtonShow() { ww::setActiveIfSet(wheelRepairButton, true); }
void PlayerControl::paintButtonShow() { ww::setActiveIfSet(paintingButton, true); }
void PlayerControl::dentingButtonShow() { ww::setActiveIfSet(hammerUseButton, true); }
void PlayerControl::stickeringButtonShow() { ww::setActiveIfSet(stickeringButton, true); }
void PlayerControl::EngineRepairButtonShow() { ww::setActiveIfSet(engineRepairingButton, true); }
void PlayerControl::lightRepairButtonShow() { ww::setActiveIfSet(lightRepairingButton, true); }

// Reads as empty when there is no bar, so callers need no check of their own.
float PlayerControl::fill() const { return fillBar ? fillBar->fillAmount() : 0.0f; }
