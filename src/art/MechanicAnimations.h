#pragma once
// How the mechanics move: skeletal clips for the rig of Character.h and the
// one state machine that plays them, shared by both mechanics (they share
// hip height and leg lengths).
//
// Parameters, as the player's controller and repair mode write them:
//   "Speed" float   walking speed target; above 0.05 the mechanic walks
//   "H", "V" float  joystick direction (-1, 0, 1); written every step, no
//                   state depends on them (the body turns, the walk is forward)
//   "Jump" bool     raised on a jump press for about one frame
//   "Fly" bool      flying on
//   "Grounded" bool written every step; no state waits on it, so a missed
//                   ground test can never leave the mechanic in the air pose
//   "PickUp" bool   a tool is being taken from the shelf
//   tool floats     "WheelRepair", "painting", "hammerHtting", "stickering",
//                   "engineRepair", "lightRepair": the pose within the tool state
//   tool bools      "RepairingWheel", "isPainting", "hammerUse",
//                   "isStickering", "isEngineRepair", "isLightRepair": the
//                   tool state is on (see kMechanicTools)
//
// States (the first listed is the default) and their transitions, tried in
// the order given; the first that holds is taken:
//   Idle    breathing, looking about (loops, 3 s)
//             -> each tool state when its bool is true (task-code order)
//             -> PickUp when PickUp; -> Fly when Fly; -> Jump when Jump;
//             -> Walk when Speed > 0.05
//   Walk    arm and leg swing (loops, 1 s); root motion forward at
//           kMechanicWalkSpeed, which is what moves the mechanic
//             -> tool states, PickUp, Fly, Jump as from Idle
//             -> Idle when Speed < 0.05
//   Jump    1 s, once; a blend on Speed: from a walk (Speed 0.1 and up)
//           take-off, tuck and landing, carrying forward at the walking
//           speed; from standing, where a press gives no lift, a bounce on
//           the spot with the feet on the floor
//             -> tool states, PickUp, Fly as from Idle
//             -> at its end: Walk when Speed > 0.05, else Idle
//   Fly     superhero pose: right fist ahead, legs trailing (loops, 2 s).
//           Drawn for a body that flight turns 90 degrees forward, so the
//           character's up is the direction of flight.
//             -> tool states, PickUp as from Idle; -> Idle when Fly is false
//   PickUp  reach to the shelf, take the tool, pass it to the right hand
//           (kPickUpLength, once). Never cut short, so all its events fire.
//             -> at its end: PickUp again when PickUp is still true (a tool
//                taken during the last moments), else Idle
//   tool states, each a blend on its float; Idle when its bool is false:
//     WheelRepair  "WheelRepair": 0 .. 0.4 kneeling at the wheel holding the
//                  impact gun (0.4: paused), 0.6 .. 0.7 working (the gun
//                  rattles), 0.7 -> 1 finishing: standing up, 1 done
//                  (thumb up)
//     Painting     "painting": 0 gun held ready, 0.5 spraying (sweeps
//                  across the panel), 1 done (gun lowered, stepping back)
//     Denting      "hammerHtting": 0 hand on the panel, hammer raised,
//                  0.5 hammering (two strikes a second), 1 done (hammer on
//                  the shoulder)
//     Stickering   "stickering": 0 sticker held to the panel, 1 rubbing it
//                  on, 2 and above done (stepping back, thumb up)
//     EngineRepair "engineRepair": 0 leaning into the engine bay, 0.5
//                  working a ratchet, 1 done (standing, wiping the brow)
//     LightRepair  "lightRepair": 0 crouched at the headlight, 0.5 driving
//                  a screwdriver, 1 done (thumb up)
//
// PickUp events (operations of the mechanic's own components), seconds
// into the clip: PickingUp at kPickingUpTime (the mechanic is busy at the
// shelf), switchToLeft at kSwitchToLeftTime (the left hand closes on the
// tool), switchToRight at kSwitchToRightTime (the tool passes to the right
// hand), pickUp at kPickUpResetTime (which clears "PickUp"), PickedUp at
// kPickedUpTime. Every tool state works with the tool in the right hand.
//
// Every clip keys every joint (and the Hips position), so no state leaves a
// joint where the previous one put it.

#include "platform/anim/AnimatorController.h"
#include "platform/anim/MotionClip.h"

#include <array>
#include <string_view>
#include <vector>

namespace ww {
class Animator;
class SceneObject;
}  // namespace ww

namespace art {

inline constexpr float kMechanicWalkSpeed = 1.4f;  // metres per second, forward
// Float parameter scaling the walk's playback (1 walks; the controller sets
// its sprint factor while sprinting).
inline constexpr std::string_view kStrideParameter = "Stride";
inline constexpr float kWalkThreshold = 0.05f;  // "Speed" between idle and walk

inline constexpr float kPickUpLength = 1.6f;
inline constexpr float kPickingUpTime = 0.05f;
inline constexpr float kSwitchToLeftTime = 0.5f;
inline constexpr float kSwitchToRightTime = 0.95f;
inline constexpr float kPickUpResetTime = 1.3f;
inline constexpr float kPickedUpTime = 1.5f;

namespace mechanic_state {
inline constexpr std::string_view idle = "Idle";
inline constexpr std::string_view walk = "Walk";
inline constexpr std::string_view jump = "Jump";
inline constexpr std::string_view fly = "Fly";
inline constexpr std::string_view pickUp = "PickUp";
}  // namespace mechanic_state

struct MechanicTool {
    std::string_view state;
    std::string_view floatParameter;
    std::string_view boolParameter;
};

// In task-code order: 1 wheel, 2 paint, 3 dent, 4 sticker, 5 engine, 6 light.
inline constexpr std::array<MechanicTool, 6> kMechanicTools{{
    {"WheelRepair", "WheelRepair", "RepairingWheel"},
    {"Painting", "painting", "isPainting"},
    {"Denting", "hammerHtting", "hammerUse"},
    {"Stickering", "stickering", "isStickering"},
    {"EngineRepair", "engineRepair", "isEngineRepair"},
    {"LightRepair", "lightRepair", "isLightRepair"},
}};

struct MechanicClips {
    ww::MotionClipPtr idle, walk, jump, jumpForward, fly, pickUp;
    // Per tool (kMechanicTools order): the blend points of its state.
    std::array<std::vector<ww::AnimatorBlendPoint>, 6> tools;
};

// Every clip, built afresh; the same keys on every call.
MechanicClips makeMechanicClips();

// The state machine above over `clips` (or over fresh clips). Shared:
// one controller serves every mechanic.
ww::AnimatorControllerPtr makeMechanicController(const MechanicClips& clips);
ww::AnimatorControllerPtr makeMechanicController();

// Adds an Animator playing `controller` to the mechanic's root, with root
// motion on (the walk moves the mechanic).
ww::Animator& addMechanicAnimator(ww::SceneObject& mechanic, ww::AnimatorControllerPtr controller);

}  // namespace art
