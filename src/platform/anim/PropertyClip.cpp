/*
 * Collects keys into one track for each pair of path and property, and interpolates a track's
 * value at a given time. addKey finishes its checks before it touches tracks_, so a refused key
 * changes nothing and no track is created without a key. Every property travels as a vec3, so one
 * key type and one sample function serve them all.
 */
#include "platform/anim/PropertyClip.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace ww {
namespace {

// "" and "A/B" pass; "/A", "A/" and "A//B" do not. The empty path is settled first because front()
// and back() need a character.
bool wellFormedPath(std::string_view path) {
    if (path.empty()) return true;
    if (path.front() == '/' || path.back() == '/') return false;
    return path.find("//") == std::string_view::npos;
}

}  // namespace

PropertyClip::PropertyClip(std::string name, float length, bool loop) : name_(std::move(name)), loop_(loop) {
    if (!std::isfinite(length) || length < 0.0f) {
        Log::error("Clip '", name_, "': length ", length, " s refused; it plays as a single frame");
        length = 0.0f;
    }
    length_ = length;
}

bool PropertyClip::addKey(std::string_view path, Property property, float time, const glm::vec3& value) {
    if (!wellFormedPath(path)) {
        Log::error("Clip '", name_, "': track path '", path, "' is malformed, key refused");
        return false;
    }
    if (!std::isfinite(time) || !std::isfinite(value.x) || !std::isfinite(value.y) ||
        !std::isfinite(value.z)) {
        Log::error("Clip '", name_, "': key of '", path, "' at ", time, " s is not a number, refused");
        return false;
    }
    // Clamping comes before the search, so in a clip of 1 s a key at 1.2 replaces an existing key
    // at 1.
    if (time < 0.0f || time > length_) {
        const float clamped = std::clamp(time, 0.0f, length_);
        Log::warn("Clip '", name_, "': key of '", path, "' at ", time, " s lies outside the clip (0 to ",
                  length_, " s); moved to ", clamped, " s");
        time = clamped;
    }
    auto track = std::find_if(tracks_.begin(), tracks_.end(),
                              [&](const Track& t) { return t.path == path && t.property == property; });
    // insert returns an iterator to the new track that is valid even if the vector moved, so the
    // code below works for old and new tracks alike.
    if (track == tracks_.end()) track = tracks_.insert(tracks_.end(), Track{std::string(path), property, {}});
    auto at = std::lower_bound(track->keys.begin(), track->keys.end(), time,
                               [](const Key& k, float t) { return k.time < t; });
    if (at != track->keys.end() && at->time == time) {
        at->value = value;
    } else {
        track->keys.insert(at, Key{time, value});
    }
    return true;
}

bool PropertyClip::addAlphaKey(std::string_view path, float time, float alpha) {
    return addKey(path, Property::Alpha, time, glm::vec3(alpha, 0.0f, 0.0f));
}

bool PropertyClip::addEvent(float time, std::string operation, const OpArg& arg) {
    return insertAnimationEvent(events_, name_, length_, time, std::move(operation), arg);
}

glm::vec3 PropertyClip::sample(const Track& track, float time) {
    const std::vector<Key>& keys = track.keys;
    if (keys.empty()) return glm::vec3(0.0f);
    if (!(time > keys.front().time)) return keys.front().value;  // also a time that is not a number
    if (time >= keys.back().time) return keys.back().value;
    auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    // Both neighbours exist because `time` is strictly inside the range. Values 10 at 0 s and 20
    // at 2 s give 12.5 at 0.5 s. Euler angles blend the same way: halfway from 350 to 10 degrees
    // is 180, not 0.
    const Key& a = *(after - 1);
    const Key& b = *after;
    return glm::mix(a.value, b.value, (time - a.time) / (b.time - a.time));
}

}  // namespace ww
