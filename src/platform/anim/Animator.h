#pragma once
// Plays a shared AnimatorController on a character: keeps the parameter
// values, picks states through the transitions, poses the joints below the
// object, calls the clips' events and, when asked, moves the character by the
// current state's root motion.
//
// Each frame, after routines and delayed calls (frame phase 6), by the
// frame's game delta:
//   1. the current state (and, during a crossfade, the state faded from)
//      advances; events passed meanwhile call their operations, in time order
//      and once per pass, also on every loop of a looping clip;
//   2. the crossfade advances;
//   3. the first transition whose conditions hold is taken (any-state
//      transitions first, then the current state's, each in the order added);
//   4. every joint the controller animates, found by name among the object's
//      descendants, gets its local rotation (and position, where the clip has
//      position keys), blended across the crossfade.
// Every physics step, with applyRootMotion, the object moves by the current
// state's root velocity turned into the world by the object's rotation:
// through its Rigidbody's horizontal velocity when it has a dynamic one
// (gravity keeps the vertical), by moving its transform otherwise.
//
// While the object is inactive or the component disabled, nothing advances;
// it resumes where it was.
//
// Scene-data faults (an unknown parameter, a joint that is not there, an event
// no component receives) are logged once per animator and name and skipped.

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

class Transform;

class Animator : public Component {
public:
    // The state machine played. May be shared by many animators; replacing it
    // (or a change of its revision) restarts this animator from the default
    // state with the default parameter values.
    AnimatorControllerPtr controller;
    // Move the object by the clips' root velocity every physics step.
    bool applyRootMotion = false;

    Animator() = default;
    // A copy (instantiate) takes the controller and the flag and starts afresh.
    Animator(const Animator& other);

    // The id of a parameter name, for calls made every step without hashing
    // the name again (FNV-1a 32-bit; equal names give equal ids in every run).
    static constexpr int hash(std::string_view name) { return animatorParameterId(name); }

    // Parameter access by name or by id. An unknown parameter, one of the
    // other kind, or a value that is not a number is logged once per animator
    // and name and ignored; the getters then answer 0 / false.
    void setFloat(std::string_view name, float value);
    void setFloat(int id, float value);
    // Moves the float toward `target`: v += (target - v) * (1 - exp(-deltaTime
    // / dampTime)). Exponential approach: it never overshoots, and after
    // dampTime seconds about 63% of the way is done. A dampTime of 0 or less
    // sets the target at once; a deltaTime of 0 or less changes nothing.
    void setFloat(int id, float target, float dampTime, float deltaTime);
    void setFloat(std::string_view name, float target, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    float getFloat(int id) const;
    void setBool(std::string_view name, bool value);
    void setBool(int id, bool value);
    bool getBool(std::string_view name) const;
    bool getBool(int id) const;
    // Whether the controller has a parameter of that name or id (of either
    // kind); never logs.
    bool hasParameter(std::string_view name) const;
    bool hasParameter(int id) const;

    // The state playing (the one faded to during a crossfade); empty without
    // a controller or states.
    const std::string& currentStateName() const;
    // Seconds of clip time the current state has played since it was entered
    // (game time times its playback rate; grows past the clip's end).
    double stateTime() const;
    // The same as a fraction of the state's clip: 2.5 is the middle of the
    // third loop. A one-shot state keeps counting past 1 while holding its
    // last pose.
    double normalizedTime() const;
    bool inTransition() const;
    // The root velocity of the current blend of states, in the object's own
    // frame, units per second.
    glm::vec3 rootVelocity() const;

protected:
    void afterFrame() override;
    void everyPhysicsStep() override;

private:
    struct Playback {
        int state = -1;
        double phase = 0.0;              // normalised time, cycles
        double seconds = 0.0;            // clip seconds since entering
        double lastPhase = 0.0;          // phase before the latest advance
        bool entered = true;             // not advanced since it was entered
        bool advancedFromStart = false;  // the latest advance began at entry
        int dominant = 0;                // the motion of greatest weight, whose events fire
    };
    struct Joint {
        Ref<Transform> transform;
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};  // its pose before the first write
        glm::vec3 restPosition{0.0f};
        bool missingReported = false;
    };
    enum ParameterFault { unknownName, wrongKind, notANumber, faultKinds };
    struct Pose {
        std::vector<glm::quat> rotation;
        std::vector<glm::vec3> position;
        std::vector<float> rotationWeight;
        std::vector<float> positionWeight;
        void resize(std::size_t n);
        void clear();
    };

    // Runtime state follows `controller` lazily, so that parameters can be
    // written before the first frame and the getters stay const.
    const AnimatorController* bind() const;
    void reset(const AnimatorController& c) const;
    Playback enter(int state) const;
    int parameterFor(int id, std::string_view name, AnimatorParameterType type) const;
    void reportParameter(int id, std::string_view name, ParameterFault fault) const;
    void storeFloat(int id, std::string_view name, float value);
    float effectiveSpeed(const AnimatorController::State& s) const;
    float blendValue(const AnimatorController::State& s) const;
    glm::vec3 rootVelocityOf(const Playback& p) const;

    void advance(Playback& p, double dt);
    bool fireEvents(const Playback& p);
    float fadeWeight() const;
    void takeTransition(const AnimatorController& c);
    bool exitTimeReached(const AnimatorController::Transition& t) const;
    bool conditionsHold(const AnimatorController::Transition& t) const;
    void startTransition(const AnimatorController::Transition& t);
    void writePose(const AnimatorController& c);
    void accumulate(const Playback& p, float weight);
    void accumulateMotion(const AnimatorController::Motion& m, double phase, bool loop, float weight);
    void accumulateSnapshot(float weight);
    Transform* joint(std::size_t slot, const std::string& name);

    mutable const AnimatorController* bound_ = nullptr;
    mutable AnimatorControllerPtr keepAlive_;
    mutable std::uint64_t boundRevision_ = 0;
    mutable std::vector<float> values_;  // per parameter; bools as 0 / 1
    mutable Playback current_;
    mutable Playback from_;
    mutable bool fading_ = false;
    mutable bool fromSnapshot_ = false;
    mutable double fadeElapsed_ = 0.0;
    mutable double fadeDuration_ = 0.0;
    mutable std::vector<Joint> joints_;
    mutable Pose scratch_;
    mutable Pose output_;    // what the last frame wrote, per joint slot
    mutable Pose snapshot_;  // the pose an interrupted crossfade fades out from
    mutable glm::vec3 snapshotVelocity_{0.0f};
    mutable LogOnce reportedParameters_[faultKinds];
    mutable std::vector<int> reportedIds_;
    LogOnce reportedEvents_;
    LogOnce reportedLoops_;
};

}  // namespace ww
