/*
 * Turns presses of named panel operations into flags on the engine's shared VehicleTouchInput.
 * Each Down or Up operation goes through set(), which writes the shared flag and this panel's own
 * record of it together. onDisable() later uses that record to decide which shared flags to clear.
 */
#include "platform/kits/VehicleTouchControls.h"

namespace ww {

// The member pointer picks the shared flag, so one body serves the four buttons. `mine` must be
// the field matching `button`, or onDisable() would clear the wrong one.
void VehicleTouchControls::set(bool VehicleTouchInput::*button, bool& mine, bool held) {
    engine().service<VehicleTouchInput>().*button = held;
    mine = held;
}

void VehicleTouchControls::accelerateDown() { set(&VehicleTouchInput::accelerate, accelerate_, true); }
void VehicleTouchControls::accelerateUp() { set(&VehicleTouchInput::accelerate, accelerate_, false); }
void VehicleTouchControls::brakeDown() { set(&VehicleTouchInput::brake, brake_, true); }
void VehicleTouchControls::brakeUp() { set(&VehicleTouchInput::brake, brake_, false); }
void VehicleTouchControls::leftDown() { set(&VehicleTouchInput::left, left_, true); }
void VehicleTouchControls::leftUp() { set(&VehicleTouchInput::left, left_, false); }
void VehicleTouchControls::rightDown() { set(&VehicleTouchInput::right, right_, true); }
void VehicleTouchControls::rightUp() { set(&VehicleTouchInput::right, right_, false); }

std::span<const Operation> VehicleTouchControls::operations() const {
    // Static storage keeps the array alive after the return; the span only points at it.
    static constexpr Operation ops[] = {
        op<&VehicleTouchControls::accelerateDown>("accelerateDown"),
        op<&VehicleTouchControls::accelerateUp>("accelerateUp"),
        op<&VehicleTouchControls::brakeDown>("brakeDown"),
        op<&VehicleTouchControls::brakeUp>("brakeUp"),
        op<&VehicleTouchControls::leftDown>("leftDown"),
        op<&VehicleTouchControls::leftUp>("leftUp"),
        op<&VehicleTouchControls::rightDown>("rightDown"),
        op<&VehicleTouchControls::rightUp>("rightUp"),
    };
    return ops;
}

void VehicleTouchControls::onDisable() {
    VehicleTouchInput* input = engine().findService<VehicleTouchInput>();
    if (!input) return;
    // Only flags set by this panel are cleared: if it holds left while another panel holds brake,
    // brake stays down.
    if (accelerate_) input->accelerate = false;
    if (brake_) input->brake = false;
    if (left_) input->left = false;
    if (right_) input->right = false;
    accelerate_ = brake_ = left_ = right_ = false;
}

}  // namespace ww
