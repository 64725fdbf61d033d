#pragma once
// The state machine behind a character's Animator: parameters, states with
// their clips, and the transitions between them. One controller is built once
// and shared, read-only, by every Animator that plays it; each Animator keeps
// its own parameter values and current state.
//
// Build order: parameters, then states, then transitions (a transition names
// states and parameters that must exist). Every add call checks its
// definition where it is built; a bad one is refused with a log line naming
// the controller and the fault, and the rest of the controller still works.

#include "platform/anim/MotionClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

// The id of a parameter name: FNV-1a, 32 bits, as a signed int. Stable across
// runs and builds, so ids may be computed once and kept (see Animator::hash).
constexpr int animatorParameterId(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

enum class AnimatorParameterType { Float, Bool };

struct AnimatorParameter {
    std::string name;
    int id = 0;  // animatorParameterId(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

// One condition of a transition; a transition needs all of its conditions.
struct AnimatorCondition {
    enum class Mode { Greater, Less, True, False };
    std::string parameter{};
    Mode mode = Mode::True;
    float threshold = 0.0f;  // for Greater / Less: value > threshold, value < threshold

    static AnimatorCondition greater(std::string parameter, float threshold) {
        return {std::move(parameter), Mode::Greater, threshold};
    }
    static AnimatorCondition less(std::string parameter, float threshold) {
        return {std::move(parameter), Mode::Less, threshold};
    }
    static AnimatorCondition isTrue(std::string parameter) {
        return {std::move(parameter), Mode::True, 0.0f};
    }
    static AnimatorCondition isFalse(std::string parameter) {
        return {std::move(parameter), Mode::False, 0.0f};
    }
};

// A clip of a 1-D blend, used at and around `threshold` of the blend parameter.
struct AnimatorBlendPoint {
    float threshold = 0.0f;
    MotionClipPtr clip{};
};

struct AnimatorStateDef {
    std::string name{};
    // Either one clip...
    MotionClipPtr clip{};
    // ...or a 1-D blend: between the two points around the float parameter's
    // value the clips mix linearly; outside the range the end clip plays
    // alone. Blended clips play in step (same fraction of their length), so
    // mix clips of the same kind: idle, walk and run cycles. The state loops
    // when its first clip loops.
    std::string blendParameter{};
    std::vector<AnimatorBlendPoint> blend{};
    // Playback rate: `speed`, times the float parameter `speedParameter` when
    // one is named. The product is held at 0 or above.
    float speed = 1.0f;
    std::string speedParameter{};
};

struct AnimatorTransitionDef {
    std::string from{};  // state name; empty: from any state
    std::string to{};
    std::vector<AnimatorCondition> conditions{};  // all must hold
    // When not negative, the transition also waits until the state has
    // played this fraction of its clip (1 = its end). For a looping state a
    // value below 1 is met each time a loop passes it, in the update that
    // passes it; otherwise it is met from then on.
    float exitTime = -1.0f;
    float duration = 0.1f;  // crossfade, seconds of game time; 0 switches at once
    // An any-state transition never restarts the state it leads to unless
    // this is set; a state's transition to itself needs it too.
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    // A clip as a state plays it, with its joint tracks mapped onto the
    // controller's joint list (slot[i] is the joint of clip track i).
    struct Motion {
        float threshold = 0.0f;
        MotionClipPtr clip;
        std::vector<int> slots;
    };
    struct State {
        std::string name;
        std::vector<Motion> motions;  // one, or a blend sorted by threshold
        int blendParameter = -1;      // index into parameters(), or -1
        float speed = 1.0f;
        int speedParameter = -1;
        bool loop = false;
    };
    struct Condition {
        int parameter = -1;
        AnimatorCondition::Mode mode = AnimatorCondition::Mode::True;
        float threshold = 0.0f;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = -1;
        std::vector<Condition> conditions;
        float exitTime = -1.0f;
        float duration = 0.0f;
        bool canTransitionToSelf = false;
    };

    explicit AnimatorController(std::string name);

    const std::string& name() const { return name_; }

    // Parameters, each with its default. A name used already, or whose id
    // collides with another parameter's, is refused.
    bool addFloat(std::string name, float defaultValue = 0.0f);
    bool addBool(std::string name, bool defaultValue = false);

    // A state. Refused: an empty or repeated name, no clip, a blend whose
    // parameter is not a float parameter or with a point without a clip, a
    // speed parameter that is not a float parameter, a non-finite speed.
    // The first state added is the default state.
    bool addState(const AnimatorStateDef& def);
    bool setDefaultState(std::string_view name);

    // A transition. Refused: an unknown state, a condition on an unknown
    // parameter or of the wrong kind (Greater/Less need a float, True/False a
    // bool), a negative or non-finite duration.
    bool addTransition(const AnimatorTransitionDef& def);

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    // Any-state transitions first, then state transitions, each in the order
    // added: the first whose conditions hold is taken.
    const std::vector<Transition>& transitions() const { return transitions_; }
    // Every joint name any clip of the controller animates, once each.
    const std::vector<std::string>& joints() const { return joints_; }
    int defaultState() const { return defaultState_; }

    // Index into parameters() / states(), or -1.
    int parameterIndex(int id) const;
    int parameterIndex(std::string_view name) const { return parameterIndex(animatorParameterId(name)); }
    int stateIndex(std::string_view name) const;

    // Changes with every successful add or set; animators playing the
    // controller re-read it (and restart from the default state) when it does.
    std::uint64_t revision() const { return revision_; }

    // The blend of `state` at parameter value `value`: motions `a` and `b`
    // with `b` weighted `weightB` (a == b with weight 0 for a single clip).
    static void blendPair(const State& state, float value, int& a, int& b, float& weightB);

private:
    bool addParameter(AnimatorParameter parameter);
    bool floatParameter(std::string_view state, std::string_view role, const std::string& name, int& index);
    Motion makeMotion(float threshold, MotionClipPtr clip);
    bool resolveCondition(const AnimatorTransitionDef& def, const AnimatorCondition& c, Condition& out);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<std::string> joints_;
    int defaultState_ = -1;
    std::size_t anyStateCount_ = 0;  // the first transitions_ are any-state ones
    std::uint64_t revision_ = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace ww
