#pragma once
// A clip that moves, scales, turns or fades an object and its children: the
// dialogs sliding away, a button pulsing, an intro sequence. Played by the
// Animation component of the object it is given to; track paths are relative
// to that object.
//
// Built once and then shared read-only; every add call checks its data and
// refuses or corrects bad values with a log line naming the clip.

#include "platform/anim/AnimationEvent.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

class PropertyClip {
public:
    enum class Property {
        LocalPosition,  // Transform local position
        LocalScale,     // Transform local scale
        LocalEuler,     // local rotation as Euler angles in degrees (x, y, z), interpolated per angle
        Alpha,          // value.x in [0, 1], given to every Fadeable on the target and below it
    };
    struct Key {
        float time;  // seconds into the clip
        glm::vec3 value;
    };
    struct Track {
        // The target: "" is the animated object itself, "Panel/Title" its
        // child named Panel and that one's child named Title.
        std::string path;
        Property property;
        std::vector<Key> keys;  // sorted by time, never empty
    };

    // `length` in seconds (negative or non-finite: logged, 0). A one-shot
    // clip stops at its end and leaves its last values in place; a looping
    // clip repeats until stopped.
    PropertyClip(std::string name, float length, bool loop = false);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }

    // Adds a key to the track of (path, property), created on first use; a
    // key at the time of an existing one replaces it. Times outside
    // [0, length] are clamped with a log line; a non-finite value or a
    // malformed path (empty part, leading or trailing '/') is refused.
    bool addKey(std::string_view path, Property property, float time, const glm::vec3& value);
    bool addAlphaKey(std::string_view path, float time, float alpha);

    // An event calling `operation` on the animated object's components when
    // playback passes `time` (see AnimationEvent.h for the checks).
    bool addEvent(float time, std::string operation, const OpArg& arg = {});

    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }

    // The track's value at `time` (seconds, clamped to its keys), linear
    // between keys.
    static glm::vec3 sample(const Track& track, float time);

private:
    std::string name_;
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<Track> tracks_;
    std::vector<AnimationEvent> events_;
};

using PropertyClipPtr = std::shared_ptr<const PropertyClip>;

}  // namespace ww
