#pragma once
// Events that clips carry: at a set time of the clip, a named operation runs
// on the components of the animated object (a pick-up clip tells the hand it
// holds the tool; an intro clip enables the Play button). Shared by skeletal
// clips (MotionClip, played by Animator) and property clips (PropertyClip,
// played by Animation).

#include "platform/core/Operation.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

class SceneObject;

struct AnimationEvent {
    float time = 0.0f;      // seconds into the clip, within [0, length]
    std::string operation;  // name of the operation called (see Operation.h)
    OpArg arg;              // none, integer, real or boolean; never an object
};

// Inserts an event into `events`, kept sorted by time (events of equal time
// keep the order they were added in). A non-finite time, an empty operation
// name or an object argument is refused with a log line naming `clipName`;
// a time outside [0, length] is clamped into it with a log line. Returns
// whether the event was added.
bool insertAnimationEvent(std::vector<AnimationEvent>& events, std::string_view clipName, float length,
                          float time, std::string operation, const OpArg& arg);

// Most wraps of one looping clip looked at in one update: a clip a few
// milliseconds long under a frame of seconds would otherwise call its events
// thousands of times in one frame.
inline constexpr int kMaxLoopsPerUpdate = 1000;

// Calls `fire(event)` for each event passed while the clip's phase went from
// `from` to `to` (phase = clip time / length, counted in cycles: 2.5 is the
// middle of the third loop; from <= to). An event at phase p fires when
// from < p <= to, or also when p == from if `includeStart` (the clip has just
// started, so events at time 0 fire). Looping clips fire once per loop in
// time order; one-shot clips only within [0, 1]. `fire` returns false to stop
// (the animated object went inactive). Returns false when it was stopped or
// when more than kMaxLoopsPerUpdate loops were passed (the rest is skipped).
template <class Fire>
bool forEachEventPassed(const std::vector<AnimationEvent>& events, float length, bool loop, double from,
                        double to, bool includeStart, Fire&& fire) {
    if (events.empty() || !(to >= from)) return true;
    if (!(length > 0.0f)) {
        // A clip without duration is a single pose: its events fire when it starts.
        if (!includeStart) return true;
        for (const AnimationEvent& e : events)
            if (!fire(e)) return false;
        return true;
    }
    if (!loop) {
        from = std::min(from, 1.0);
        to = std::min(to, 1.0);
    }
    const double firstLoop = loop ? std::floor(from) : 0.0;
    const double lastLoop = loop ? std::floor(to) : 0.0;
    if (lastLoop - firstLoop >= kMaxLoopsPerUpdate) return false;
    for (double k = firstLoop; k <= lastLoop; k += 1.0) {
        for (const AnimationEvent& e : events) {
            const double p = k + static_cast<double>(e.time) / length;
            const bool afterStart = p > from || (includeStart && p >= from);
            if (afterStart && p <= to && !fire(e)) return false;
        }
    }
    return true;
}

// Runs `event` on every live component of `target` that offers its operation
// (enabled or not, as scene messages reach every script of an object). An
// argument the operation does not take is reported by Component::invoke.
// Returns whether any component offered the operation.
bool sendAnimationEvent(SceneObject& target, const AnimationEvent& event);

// Remembers which messages an animated object has already logged, so that a
// fault of the clip data is reported once per object and name, not per frame.
class LogOnce {
public:
    // True the first time `key` is seen.
    bool first(std::string_view key) {
        if (seen_.find(key) != seen_.end()) return false;  // no allocation on a repeat
        seen_.emplace(key);
        return true;
    }

private:
    std::set<std::string, std::less<>> seen_;
};

}  // namespace ww
