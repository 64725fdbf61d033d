// Repair mode of PlayerControl: the tool buttons, the progress step and the
// finishing sequence. Entering repair mode is in PlayerControl.cpp.

#include "player/PlayerControl.h"

#include "level/LevelHandler.h"
#include "level/switchHands.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRef.h"
#include "platform/kits/Joystick.h"
#include "platform/ui/Image.h"
#include "ui/soundManagerGamePlay.h"

// What each tool kind owns on the controller and in the animator.
struct PlayerControl::ToolKind {
    const char* name;
    bool PlayerControl::*mode;
    bool PlayerControl::*working;
    float PlayerControl::*mirror;
    const char* floatParameter;
    const char* boolParameter;
    ww::Ref<ww::SceneObject> PlayerControl::*button;
    float pressValue;
    float releaseValue;
    void (soundManagerGamePlay::*cue)(bool);
};

const PlayerControl::ToolKind& PlayerControl::kind(Tool tool) {
    // The wheel's release value 0.4 holds the kneeling pose with the gun
    // paused; every other tool drops back to its rest pose 0.
    static const ToolKind kinds[] = {
        {"wheel repair", &PlayerControl::wheelRepairingMode, &PlayerControl::isWheelRepairing,
         &PlayerControl::wheelRepairing, "WheelRepair", "RepairingWheel", &PlayerControl::wheelRepairButton,
         0.6f, 0.4f, &soundManagerGamePlay::playWheelToolSound},
        {"painting", &PlayerControl::paintingMode, &PlayerControl::isPainting, &PlayerControl::painting,
         "painting", "isPainting", &PlayerControl::paintingButton, 0.5f, 0.0f,
         &soundManagerGamePlay::playPaintingToolSound},
        {"denting", &PlayerControl::hammerUsingMode, &PlayerControl::isHammerUsing,
         &PlayerControl::dentingHammer, "hammerHtting", "hammerUse", &PlayerControl::hammerUseButton, 0.5f,
         0.0f, &soundManagerGamePlay::playDentingToolSound},
        {"stickering", &PlayerControl::stickeringMode, &PlayerControl::isStickering,
         &PlayerControl::stickering, "stickering", "isStickering", &PlayerControl::stickeringButton, 1.0f,
         0.0f, &soundManagerGamePlay::playStickeringToolSound},
        {"engine repair", &PlayerControl::engineRepairingMode, &PlayerControl::isEngineRepairing,
         &PlayerControl::engineRepairing, "engineRepair", "isEngineRepair",
         &PlayerControl::engineRepairingButton, 0.5f, 0.0f, &soundManagerGamePlay::playEngineToolSound},
        {"light repair", &PlayerControl::lightRepairingMode, &PlayerControl::isLightRepairing,
         &PlayerControl::lightRepairing, "lightRepair", "isLightRepair", &PlayerControl::lightRepairingButton,
         0.5f, 0.0f, &soundManagerGamePlay::playLightToolSound},
    };
    return kinds[static_cast<int>(tool)];
}

// --- Tool buttons --------------------------------------------------------------------

void PlayerControl::writeToolFloat(Tool tool, float value) {
    const ToolKind& k = kind(tool);
    this->*k.mirror = value;
    if (anim) anim->setFloat(k.floatParameter, value);
}

void PlayerControl::showSpray(bool shown) {
    const auto index = static_cast<std::size_t>(carNumber);
    if (carNumber < 0 || index >= colorParticles.size() || index >= colorParticles2.size()) {
        ww::Log::error("PlayerControl: no paint spray for car ", carNumber, " (", colorParticles.size(),
                       " and ", colorParticles2.size(), " given)");
        return;
    }
    ww::setActiveIfSet(colorParticles[index], shown);
    ww::setActiveIfSet(colorParticles2[index], shown);
}

void PlayerControl::pressTool(Tool tool) {
    const ToolKind& k = kind(tool);
    if (tool == Tool::painting) showSpray(true);
    toolSound(tool, true);
    this->*k.working = true;
    if (anim) anim->setBool(k.boolParameter, true);
    writeToolFloat(tool, k.pressValue);
}

void PlayerControl::releaseTool(Tool tool) {
    const ToolKind& k = kind(tool);
    if (tool == Tool::painting) showSpray(false);
    toolSound(tool, false);
    // After the bar is full the finishing sequence owns the animation; a late
    // release only stops the sound. The tool state stays on (its bool too),
    // so the pose holds where the release put it.
    if (!(this->*k.mode)) return;
    this->*k.working = false;
    writeToolFloat(tool, k.releaseValue);
}

void PlayerControl::wheelReparingButtonDown() { pressTool(Tool::wheel); }
void PlayerControl::wheelRepairingButtonUp() { releaseTool(Tool::wheel); }
void PlayerControl::paintingButtonDown() { pressTool(Tool::painting); }
void PlayerControl::paintingButtonUp() { releaseTool(Tool::painting); }
void PlayerControl::hammerUseButtonDown() { pressTool(Tool::denting); }
void PlayerControl::hammerUseButtonUp() { releaseTool(Tool::denting); }
void PlayerControl::stickeringButtonDown() { pressTool(Tool::stickering); }
void PlayerControl::stickeringButtonUp() { releaseTool(Tool::stickering); }
void PlayerControl::engineRepairingButtonDown() { pressTool(Tool::engine); }
void PlayerControl::engineRepairingButtonUp() { releaseTool(Tool::engine); }
void PlayerControl::lightRepairingButtonDown() { pressTool(Tool::light); }
void PlayerControl::lightRepairingButtonUp() { releaseTool(Tool::light); }

// --- Progress ------------------------------------------------------------------------------

void PlayerControl::repairProgressStep() {
    // Wheel, denting, painting, light, engine, stickering: starting the
    // finishing sequence clears the working flag at once, so a full bar starts
    // it exactly once, before the next kind is looked at.
    static constexpr Tool order[] = {Tool::wheel, Tool::denting, Tool::painting,
                                     Tool::light, Tool::engine,  Tool::stickering};
    for (Tool tool : order) {
        if (!(this->*kind(tool).working)) continue;
        if (!fillBar) return;  // reported at creation: no repair can progress
        fillBar->setFillAmount(fillBar->fillAmount() + increaseAmount * engine().deltaTime());
        const bool full = fillBar->fillAmount() >= 1.0f;
        LevelHandler* level = levelHandlerScript.get();
        switch (tool) {
            case Tool::wheel:
            case Tool::painting:
            case Tool::stickering:
            case Tool::engine:
            case Tool::light:
                if (full) finishTool(tool, level);
                break;
            case Tool::denting:
                if (full) {
                    finishTool(tool, level);
                } else if (fillBar->fillAmount() >= 0.5f && !once) {
                    once = true;
                    if (level) level->removeDent();
                }
                break;
        }
    }
}

// A full bar: the tool falls silent, the car shows the repair, and the
// finishing sequence lets the mechanic walk again.
void PlayerControl::finishTool(Tool tool, LevelHandler* level) {
    if (tool == Tool::painting) showSpray(false);
    toolSound(tool, false);
    switch (tool) {
        case Tool::denting:
            if (level) level->removeDent();
            break;
        case Tool::painting:
            if (auto* hands = object().getComponent<switchHands>())
                hands->switchToRight();
            else
                ww::Log::error("PlayerControl on '", object().name(), "': no switchHands component");
            if (level) level->setTexture();
            break;
        case Tool::light:
            if (level) level->showLight();
            break;
        case Tool::stickering:
            if (level) level->showSticker();
            break;
        case Tool::wheel:
        case Tool::engine:
            break;
    }
    startRoutine(allowMoving());
}

// --- Finishing sequence ----------------------------------------------------------------------

void PlayerControl::showControls() {
    ww::setActiveIfSet(touchPad, true);
    if (joyStickHandler) joyStickHandler->object().setActive(true);
}

ww::Routine PlayerControl::allowMoving() {
    // The first kind in mode, in this order.
    static constexpr Tool order[] = {Tool::denting, Tool::painting, Tool::light,
                                     Tool::engine,  Tool::wheel,    Tool::stickering};
    const Tool* finishing = nullptr;
    for (const Tool& tool : order)
        if (this->*kind(tool).mode) {
            finishing = &tool;
            break;
        }

    if (finishing) {
        const Tool tool = *finishing;
        const ToolKind& k = kind(tool);
        this->*k.working = false;
        this->*k.mode = false;
        ww::setActiveIfSet(this->*k.button, false);
        if (tool == Tool::wheel) {
            // The float steps are 32-bit: 0.7 plus thirty 0.01s stays just
            // below 1, so standing up takes 31 steps (1.55 s).
            writeToolFloat(tool, 0.7f);
            for (int i = 0; i < 300; ++i) {
                co_await ww::waitSeconds(0.05);
                writeToolFloat(tool, wheelRepairing + 0.01f);
                if (wheelRepairing >= 1.0f) {
                    writeToolFloat(tool, 1.0f);
                    break;
                }
            }
            writeToolFloat(tool, 1.0f);
        } else if (tool == Tool::stickering) {
            writeToolFloat(tool, 1.0f);
            for (int i = 0; i < 300; ++i) {
                co_await ww::waitSeconds(0.05);
                writeToolFloat(tool, stickering + 0.1f);
                if (stickering >= 2.0f) {
                    writeToolFloat(tool, 2.0f);
                    break;
                }
            }
            writeToolFloat(tool, 3.0f);  // the done pose lies beyond the rubbing range
        } else {
            writeToolFloat(tool, 0.0f);
            writeToolFloat(tool, 1.0f);
        }
        co_await ww::waitSeconds(3.0);
        showControls();
        if (anim) anim->setBool(k.boolParameter, this->*k.working);
    } else {
        // A tool button held outside its repair mode filled the bar: the
        // task is reported once, but a working flag left on would refill the
        // bar and report the next task too, and the one after.
        ww::Log::warn("PlayerControl on '", object().name(), "': the bar filled with no repair mode on");
        for (Tool tool : order) this->*kind(tool).working = false;
    }
    endRepair();
}

void PlayerControl::endRepair() {
    LevelHandler* level = levelHandlerScript.get();
    if (level) level->repairingModeOn = false;
    ww::setActiveIfSet(progressBar, false);
    if (fillBar) fillBar->setFillAmount(0.0f);
    once = false;
    if (level) {
        level->rePosition = false;
        level->taskCompleted();
    }
    // Also after the last task, whose completion opens the level-end dialog.
    ww::setActiveIfSet(camPosition, false);
    ww::setActiveIfSet(MainCam, true);
}

// --- Sound -------------------------------------------------------------------------------------

void PlayerControl::toolSound(Tool tool, bool on) {
    // A scene without sound (a test garage) repairs in silence.
    if (soundManagerGamePlay* sound = soundHandler.get()) (sound->*kind(tool).cue)(on);
}
