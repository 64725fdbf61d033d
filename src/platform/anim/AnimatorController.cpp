/*
 * Turns definitions that refer to each other by name into tables linked by index, and refuses
 * those that do not fit. Parameters, states and joint names are only ever appended, so an index
 * stored in a state, transition or clip slot stays valid as the controller grows. Each add step
 * runs its checks before it touches the shared lists, so a refused definition leaves lists and
 * revision as they were. The revision moves on each accepted change, which is how an animator
 * notices that its runtime state is out of date. The blend lookup at the end relies on the
 * threshold order set up when a state is added.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace ww {
namespace {

const char* modeName(AnimatorCondition::Mode mode) {
    switch (mode) {
        case AnimatorCondition::Mode::Greater:
            return "Greater";
        case AnimatorCondition::Mode::Less:
            return "Less";
        case AnimatorCondition::Mode::True:
            return "True";
        case AnimatorCondition::Mode::False:
            return "False";
    }
    return "?";
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

bool AnimatorController::addParameter(AnimatorParameter parameter) {
    if (parameter.name.empty()) {
        Log::error("Animator controller '", name_, "': a parameter without a name is refused");
        return false;
    }
    for (const AnimatorParameter& p : parameters_) {
        // Ids are compared as well as names because lookups go by id alone: of two names sharing
        // an id, the later one could never be found.
        if (p.name == parameter.name || p.id == parameter.id) {
            Log::error(
                "Animator controller '", name_, "': parameter '", parameter.name, "' refused, ",
                p.name == parameter.name ? "the name is taken" : "its id equals that of '" + p.name + "'");
            return false;
        }
    }
    parameters_.push_back(std::move(parameter));
    ++revision_;
    return true;
}

bool AnimatorController::addFloat(std::string name, float defaultValue) {
    if (!std::isfinite(defaultValue)) {
        Log::error("Animator controller '", name_, "': parameter '", name,
                   "' has a default that is not a number; 0 used");
        defaultValue = 0.0f;
    }
    // Hashed before the braces below, which move the name out first and would leave an emptied
    // string to hash.
    const int id = animatorParameterId(name);
    return addParameter({std::move(name), id, AnimatorParameterType::Float, defaultValue, false});
}

bool AnimatorController::addBool(std::string name, bool defaultValue) {
    const int id = animatorParameterId(name);
    return addParameter({std::move(name), id, AnimatorParameterType::Bool, 0.0f, defaultValue});
}

int AnimatorController::parameterIndex(int id) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == id) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// `index` is written even on failure (-1, or the index of a bool parameter), so a caller must drop
// its half-built state when this returns false.
bool AnimatorController::floatParameter(std::string_view state, std::string_view role,
                                        const std::string& name, int& index) {
    index = parameterIndex(name);
    if (index >= 0 && parameters_[static_cast<std::size_t>(index)].type == AnimatorParameterType::Float)
        return true;
    Log::error("Animator controller '", name_, "': state '", state, "' refused, its ", role, " '", name,
               index < 0 ? "' is not a parameter" : "' is not a float parameter");
    return false;
}

// Needs a non-null clip; addState checks that first. Slots index the joint list shared by all
// clips: with joints {hips, spine}, a clip with tracks spine, arm appends arm and gets slots {1,
// 2}.
AnimatorController::Motion AnimatorController::makeMotion(float threshold, MotionClipPtr clip) {
    Motion m{threshold, std::move(clip), {}};
    for (const MotionClip::JointTrack& track : m.clip->tracks()) {
        auto it = std::find(joints_.begin(), joints_.end(), track.joint);
        if (it == joints_.end()) it = joints_.insert(joints_.end(), track.joint);
        m.slots.push_back(static_cast<int>(it - joints_.begin()));
    }
    return m;
}

bool AnimatorController::addState(const AnimatorStateDef& def) {
    auto refuse = [&](std::string_view why) {
        Log::error("Animator controller '", name_, "': state '", def.name, "' refused, ", why);
        return false;
    };
    if (def.name.empty()) return refuse("it has no name");
    if (stateIndex(def.name) >= 0) return refuse("the name is taken");
    if (!std::isfinite(def.speed)) return refuse("its speed is not a number");
    State s{def.name, {}, -1, def.speed, -1, false};
    if (!def.speedParameter.empty() &&
        !floatParameter(def.name, "speed parameter", def.speedParameter, s.speedParameter))
        return false;
    // A non-empty blend wins: `def.clip` is then ignored, and the blend parameter becomes
    // mandatory.
    if (def.blend.empty()) {
        if (!def.clip) return refuse("it has no clip");
        s.motions.push_back(makeMotion(0.0f, def.clip));
    } else {
        if (!floatParameter(def.name, "blend parameter", def.blendParameter, s.blendParameter)) return false;
        // All points are checked before the first makeMotion, which appends to the shared joint
        // list; refusing halfway would leave joints there that no state animates.
        for (const AnimatorBlendPoint& p : def.blend)
            if (!p.clip || !std::isfinite(p.threshold))
                return refuse("a blend point has no clip or no threshold");
        for (const AnimatorBlendPoint& p : def.blend) s.motions.push_back(makeMotion(p.threshold, p.clip));
        // blendPair needs ascending thresholds. The stable sort keeps points of equal threshold in
        // the order given.
        std::stable_sort(s.motions.begin(), s.motions.end(),
                         [](const Motion& a, const Motion& b) { return a.threshold < b.threshold; });
    }
    // Read after the sort, so the clip of lowest threshold decides, not the one listed first:
    // points given as 2 (looping) and 0 (one-shot) make a state that does not loop.
    s.loop = s.motions.front().clip->loop();
    states_.push_back(std::move(s));
    if (defaultState_ < 0) defaultState_ = 0;
    ++revision_;
    return true;
}

bool AnimatorController::setDefaultState(std::string_view name) {
    const int index = stateIndex(name);
    if (index < 0) {
        Log::error("Animator controller '", name_, "': default state '", name, "' does not exist");
        return false;
    }
    defaultState_ = index;
    ++revision_;
    return true;
}

// Checks run from missing parameter to wrong kind to bad threshold; the first must come first,
// since the second indexes the list with its result. A True/False condition's threshold is not
// checked.
bool AnimatorController::resolveCondition(const AnimatorTransitionDef& def, const AnimatorCondition& c,
                                          Condition& out) {
    using Mode = AnimatorCondition::Mode;
    out = Condition{parameterIndex(c.parameter), c.mode, c.threshold};
    const bool wantsFloat = c.mode == Mode::Greater || c.mode == Mode::Less;
    const char* why = nullptr;
    if (out.parameter < 0) {
        why = "is not a parameter";
    } else if ((parameters_[static_cast<std::size_t>(out.parameter)].type == AnimatorParameterType::Float) !=
               wantsFloat) {
        why = wantsFloat ? "is a bool, which a Greater/Less condition cannot test"
                         : "is a float, which a True/False condition cannot test";
    } else if (wantsFloat && !std::isfinite(c.threshold)) {
        why = "is compared with a threshold that is not a number";
    }
    if (!why) return true;
    Log::error("Animator controller '", name_, "': transition ", def.from.empty() ? "(any state)" : def.from,
               " -> ", def.to, " refused, its condition ", modeName(c.mode), " on '", c.parameter,
               "': the parameter ", why);
    return false;
}

bool AnimatorController::addTransition(const AnimatorTransitionDef& def) {
    auto refuse = [&](std::string_view why) {
        Log::error("Animator controller '", name_, "': transition ",
                   def.from.empty() ? "(any state)" : def.from, " -> ", def.to, " refused, ", why);
        return false;
    };
    Transition t;
    t.from = def.from.empty() ? -1 : stateIndex(def.from);
    t.to = stateIndex(def.to);
    // -1 in `t.from` means both "any state" and "not found", so the definition's name has to tell
    // them apart.
    if (!def.from.empty() && t.from < 0) return refuse("its source state does not exist");
    if (t.to < 0) return refuse("its target state does not exist");
    if (!std::isfinite(def.duration) || def.duration < 0.0f)
        return refuse("its duration is not 0 or more seconds");
    // Negative values pass, as they mean no waiting; only NaN and infinities are refused.
    if (!std::isfinite(def.exitTime)) return refuse("its exit time is not a number");
    for (const AnimatorCondition& c : def.conditions) {
        Condition resolved;
        if (!resolveCondition(def, c, resolved)) return false;
        t.conditions.push_back(resolved);
    }
    t.exitTime = def.exitTime;
    t.duration = def.duration;
    t.canTransitionToSelf = def.canTransitionToSelf;
    if (t.from < 0) {
        // Inserts behind the existing any-state transitions, using the count before its increment:
        // with any-state A, B and state transition X, a new any-state C gives A, B, C, X.
        // Appending it instead would let X be tried before C.
        transitions_.insert(transitions_.begin() + static_cast<std::ptrdiff_t>(anyStateCount_++),
                            std::move(t));
    } else {
        transitions_.push_back(std::move(t));
    }
    ++revision_;
    return true;
}

// Outside the threshold range one end motion plays alone, reported as a == b with weight 0. An
// empty motion list also yields 0, 0, so the indices are usable only for a state with motions.
void AnimatorController::blendPair(const State& state, float value, int& a, int& b, float& weightB) {
    a = b = 0;
    weightB = 0.0f;
    const std::size_t n = state.motions.size();
    if (n < 2 || !(value > state.motions.front().threshold)) return;  // also a value that is not a number
    if (value >= state.motions.back().threshold) {
        a = b = static_cast<int>(n - 1);
        return;
    }
    // No bounds check is needed: the value is below the last threshold here, so the loop stops at
    // the last motion at the latest. It leaves lo < value <= hi. With thresholds 0, 2, 6, a value
    // of 3 gives a = 1, b = 2, weightB = (3 - 2) / (6 - 2) = 0.25; a value of exactly 2 gives a =
    // 0, b = 1, weightB = 1.
    std::size_t i = 1;
    while (state.motions[i].threshold < value) ++i;
    const float lo = state.motions[i - 1].threshold;
    const float hi = state.motions[i].threshold;
    a = static_cast<int>(i - 1);
    b = static_cast<int>(i);
    weightB = hi > lo ? (value - lo) / (hi - lo) : 1.0f;
}

}  // namespace ww
