#pragma once
// On-screen driving buttons of the vehicle kit.
//
// VehicleTouchControls sits on the driving-controls panel; its named
// operations are what the panel's buttons bind to (press -> ...Down,
// release -> ...Up). They set the engine's shared VehicleTouchInput, which
// every VehicleController reads alongside the keyboard and the gamepad.
// When the panel is hidden (the component stops running) the buttons it
// holds are let go, so a car never keeps accelerating on a button that is
// no longer on screen. A scene load lets go of everything.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

#include <span>

namespace ww {

// What the on-screen driving buttons hold now, shared by the whole engine.
class VehicleTouchInput : public EngineService {
public:
    explicit VehicleTouchInput(Engine&) {}
    bool accelerate = false;
    bool brake = false;
    bool left = false;
    bool right = false;
    void releaseAll() { accelerate = brake = left = right = false; }
    void beforeSceneUnload() override { releaseAll(); }
};

class VehicleTouchControls : public Component {
public:
    void accelerateDown();
    void accelerateUp();
    void brakeDown();
    void brakeUp();
    void leftDown();
    void leftUp();
    void rightDown();
    void rightUp();

    std::span<const Operation> operations() const override;

protected:
    void onDisable() override;

private:
    void set(bool VehicleTouchInput::*button, bool& mine, bool held);

    // The buttons this panel holds down, to let go of on disable.
    bool accelerate_ = false, brake_ = false, left_ = false, right_ = false;
};

}  // namespace ww
