/*
 * Files events into a clip's sorted list and delivers them to components by operation name. Bad
 * times and arguments are dealt with on insertion, so playback can rely on ordered events within
 * the clip.
 */
#include "platform/anim/AnimationEvent.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

namespace ww {

bool insertAnimationEvent(std::vector<AnimationEvent>& events, std::string_view clipName, float length,
                          float time, std::string operation, const OpArg& arg) {
    // Tested before the range check, because NaN compares false with both bounds and would slip
    // through.
    if (!std::isfinite(time) || operation.empty()) {
        Log::error("Clip '", clipName, "': event '", operation, "' at ", time, " s refused (",
                   operation.empty() ? "no operation name" : "time is not a number", ")");
        return false;
    }
    if (arg.kind == OpArg::Kind::object) {
        Log::error("Clip '", clipName, "': event '", operation,
                   "' refused: a clip cannot carry a scene object as argument");
        return false;
    }
    if (time < 0.0f || time > length) {
        const float clamped = std::clamp(time, 0.0f, length);
        Log::warn("Clip '", clipName, "': event '", operation, "' at ", time,
                  " s lies outside the clip (0 to ", length, " s); moved to ", clamped, " s");
        time = clamped;
    }
    // The upper bound keeps equal times in order: adding 1.0 to events at 0.5, 1.0 and 1.0 puts it
    // last.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, AnimationEvent{time, std::move(operation), arg});
    return true;
}

bool sendAnimationEvent(SceneObject& target, const AnimationEvent& event) {
    bool received = false;
    // By index: an operation may add components to the object while we walk it.
    for (std::size_t i = 0; i < target.components().size(); ++i) {
        Component& c = *target.components()[i];
        const auto ops = c.operations();
        const bool offers = std::any_of(ops.begin(), ops.end(),
                                        [&](const Operation& op) { return op.name == event.operation; });
        if (!offers) continue;
        // Set before the call and whatever comes of it, so an operation that is offered but
        // refuses the argument still counts as a receiver.
        received = true;
        c.invoke(event.operation, event.arg);
    }
    return received;
}

}  // namespace ww
