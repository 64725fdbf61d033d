#pragma once
// A skeletal clip: keyframed local rotations (and optionally positions) of
// joints found by name under the animated object, events at set times, and
// the root velocity with which the clip carries its character along.
//
// Clips are built once (scene or art code) and then shared, read-only, by
// every controller and animator that plays them. Every add call checks its
// data where it is built and refuses or corrects bad values with a log line
// naming the clip.

#include "platform/anim/AnimationEvent.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ww {

class MotionClip {
public:
    struct RotationKey {
        float time;          // seconds into the clip
        glm::quat rotation;  // local rotation of the joint, unit length
    };
    struct PositionKey {
        float time;
        glm::vec3 position;  // local position of the joint
    };
    struct JointTrack {
        std::string joint;                   // name of a descendant object of the animated object
        std::vector<RotationKey> rotations;  // sorted by time; may be empty
        std::vector<PositionKey> positions;  // sorted by time; may be empty
    };

    // `length` in seconds; a negative or non-finite length is logged and
    // becomes 0 (a clip of one pose). A looping clip repeats for as long as
    // its state plays; a one-shot clip holds its last pose.
    MotionClip(std::string name, float length, bool loop);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }

    // Adds a key to the joint's track (created on first use). A key at the
    // time of an existing one replaces it. Times outside [0, length] are
    // clamped with a log line; non-finite values and a zero quaternion are
    // refused. The rotation is normalised. Return whether a key was stored.
    bool addRotationKey(std::string_view joint, float time, const glm::quat& rotation);
    bool addPositionKey(std::string_view joint, float time, const glm::vec3& position);

    // An event calling `operation` on the animated object's components when
    // playback passes `time` (see AnimationEvent.h for the checks).
    bool addEvent(float time, std::string operation, const OpArg& arg = {});

    // Velocity in the character's own frame, units per second at playback
    // speed 1 (x right, y up, z forward: a walk is about (0, 0, 1.2)).
    // Non-finite components are refused with a log line.
    void setRootVelocity(const glm::vec3& unitsPerSecond);
    const glm::vec3& rootVelocity() const { return rootVelocity_; }

    const std::vector<JointTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }
    // Index of the joint's track, or -1.
    int findTrack(std::string_view joint) const;

    // The value of a track at `time` (seconds, clamped to the keys' range):
    // spherical interpolation (shortest arc) between rotation keys, linear
    // between position keys. An empty track gives identity / zero.
    static glm::quat sample(const std::vector<RotationKey>& keys, float time);
    static glm::vec3 sample(const std::vector<PositionKey>& keys, float time);

private:
    JointTrack& trackFor(std::string_view joint);
    bool checkTime(std::string_view what, float& time) const;

    std::string name_;
    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<JointTrack> tracks_;
    std::vector<AnimationEvent> events_;
    glm::vec3 rootVelocity_{0.0f};
};

using MotionClipPtr = std::shared_ptr<const MotionClip>;

}  // namespace ww
