/*
 * Builds joint tracks key by key and reads poses back from them. The two key-adding calls first
 * let checkTime vet and perhaps move the time, then check the value, and only then let trackFor
 * create a track, so a refused key leaves no empty track behind. storeKey keeps each track sorted,
 * and both sample functions rely on that order when bracket searches it. The length set at
 * construction is the upper bound for the key times that follow.
 */
#include "platform/anim/MotionClip.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace ww {
namespace {

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool finite(const glm::quat& q) { return finite(glm::vec3(q.x, q.y, q.z)) && std::isfinite(q.w); }

// Inserts or replaces the key at `key.time`, keeping the track sorted.
template <class Key>
void storeKey(std::vector<Key>& keys, const Key& key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    // Times are compared exactly. With keys at 0 and 1, a key at 1 overwrites the second, while
    // one at 0.5 goes in between.
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        keys.insert(at, key);
    }
}

// The pair of keys around `time` and the fraction between them.
template <class Key>
const Key* bracket(const std::vector<Key>& keys, float time, const Key*& next, float& fraction) {
    fraction = 0.0f;
    // `next` is not written on this path; the sample functions start it at null.
    if (keys.empty()) return nullptr;
    next = nullptr;
    if (!(time > keys.front().time)) return &keys.front();  // also a time that is not a number
    if (time >= keys.back().time) return &keys.back();
    // Here `time` lies strictly between the first and last key, so both neighbours exist. The
    // later one is strictly after `time`, which keeps the divisor above zero. Keys at 0, 1 and 3
    // with time 1.5 give the pair 1 and 3 and the fraction 0.25.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key* before = &*(after - 1);
    next = &*after;
    fraction = (time - before->time) / (next->time - before->time);
    return before;
}

}  // namespace

MotionClip::MotionClip(std::string name, float length, bool loop) : name_(std::move(name)), loop_(loop) {
    // NaN would pass the `< 0` test, hence the separate finiteness check. The message reads name_
    // because the parameter has already been moved from.
    if (!std::isfinite(length) || length < 0.0f) {
        Log::error("Clip '", name_, "': length ", length, " s refused; it plays as a single pose");
        length = 0.0f;
    }
    length_ = length;
}

bool MotionClip::checkTime(std::string_view what, float& time) const {
    if (!std::isfinite(time)) {
        Log::error("Clip '", name_, "': ", what, " key at a time that is not a number, refused");
        return false;
    }
    if (time < 0.0f || time > length_) {
        const float clamped = std::clamp(time, 0.0f, length_);
        Log::warn("Clip '", name_, "': ", what, " key at ", time, " s lies outside the clip (0 to ", length_,
                  " s); moved to ", clamped, " s");
        time = clamped;
    }
    return true;
}

// The reference holds only until another track is added, since push_back may move the tracks;
// callers use it at once.
MotionClip::JointTrack& MotionClip::trackFor(std::string_view joint) {
    const int index = findTrack(joint);
    if (index >= 0) return tracks_[static_cast<std::size_t>(index)];
    tracks_.push_back(JointTrack{std::string(joint), {}, {}});
    return tracks_.back();
}

int MotionClip::findTrack(std::string_view joint) const {
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i].joint == joint) return static_cast<int>(i);
    return -1;
}

bool MotionClip::addRotationKey(std::string_view joint, float time, const glm::quat& rotation) {
    const std::string what = "rotation of '" + std::string(joint) + "'";
    if (!checkTime(what, time)) return false;
    // A quaternion of almost no length gives no direction to normalise. Other lengths are accepted
    // and scaled, so (2, 0, 0, 0) is stored as identity.
    if (!finite(rotation) || glm::length(rotation) < 1e-6f) {
        Log::error("Clip '", name_, "': ", what, " key at ", time, " s is not a rotation, refused");
        return false;
    }
    storeKey(trackFor(joint).rotations, RotationKey{time, glm::normalize(rotation)});
    return true;
}

bool MotionClip::addPositionKey(std::string_view joint, float time, const glm::vec3& position) {
    const std::string what = "position of '" + std::string(joint) + "'";
    if (!checkTime(what, time)) return false;
    if (!finite(position)) {
        Log::error("Clip '", name_, "': ", what, " key at ", time, " s is not a number, refused");
        return false;
    }
    storeKey(trackFor(joint).positions, PositionKey{time, position});
    return true;
}

bool MotionClip::addEvent(float time, std::string operation, const OpArg& arg) {
    return insertAnimationEvent(events_, name_, length_, time, std::move(operation), arg);
}

void MotionClip::setRootVelocity(const glm::vec3& unitsPerSecond) {
    // A refused velocity leaves the earlier one in force.
    if (!finite(unitsPerSecond)) {
        Log::error("Clip '", name_, "': root velocity is not a number, refused");
        return;
    }
    rootVelocity_ = unitsPerSecond;
}

glm::quat MotionClip::sample(const std::vector<RotationKey>& keys, float time) {
    const RotationKey* next = nullptr;
    float f = 0.0f;
    const RotationKey* key = bracket(keys, time, next, f);
    if (!key) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Without a `next` key the time is at or beyond an end of the track, and the end key is
    // returned unblended.
    return next ? glm::slerp(key->rotation, next->rotation, f) : key->rotation;
}

glm::vec3 MotionClip::sample(const std::vector<PositionKey>& keys, float time) {
    const PositionKey* next = nullptr;
    float f = 0.0f;
    const PositionKey* key = bracket(keys, time, next, f);
    if (!key) return glm::vec3(0.0f);
    return next ? glm::mix(key->position, next->position, f) : key->position;
}

}  // namespace ww
