#pragma once
// Plays named PropertyClips on its object: one clip at a time, from its
// start, advanced after routines and delayed calls (frame phase 6) by the
// frame's game delta. A one-shot clip stops at its end and its last values
// stay; a looping clip plays until stop() or another play().
//
// The frame a clip is played in shows its first values; time starts counting
// from the next frame. While the object is inactive or the component disabled
// the clip is held where it is and resumes when they are back.

#include "platform/anim/PropertyClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace ww {

class Transform;

class Animation : public Component {
public:
    // Play the default clip from its start each time the component is
    // enabled (off unless set: most dialogs carry only a closing clip).
    bool playAutomatically = false;

    Animation() = default;
    // A copy (instantiate) takes the clips and settings, not the playback.
    Animation(const Animation& other);

    // Adds a clip; one of the same name is replaced (and stopped if it was
    // playing). The first clip added is the default one. A null clip is
    // refused with a log line.
    void addClip(PropertyClipPtr clip);
    bool setDefaultClip(std::string_view name);
    const PropertyClip* clip(std::string_view name) const;
    const PropertyClip* defaultClip() const;

    // Plays the named clip from its start, stopping whatever played. An
    // unknown name is logged once per component and name; returns false.
    bool play(std::string_view name);
    // Plays the default clip; false (logged once) when there is none.
    bool play();
    // Stops at once; the values the clip wrote stay.
    void stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool isPlaying(std::string_view name) const;
    // Seconds into the playing clip (0 when none plays).
    double time() const;
    // The clip started last, still named once it has ended ("" before any).
    const std::string& lastPlayed() const { return lastPlayed_; }
    // Changes with every play and stop.
    unsigned generation() const { return generation_; }

protected:
    void onEnable() override;
    void afterFrame() override;

private:
    bool start(int index);
    void sample(const PropertyClip& clip, float time);
    Transform* target(std::size_t track, const std::string& path);
    int indexOf(std::string_view name) const;

    std::vector<PropertyClipPtr> clips_;
    int default_ = -1;
    int playing_ = -1;
    double phase_ = 0.0;  // cycles of the playing clip
    bool entered_ = false;
    long startFrame_ = -1;
    unsigned generation_ = 0;  // changes with every play / stop
    std::string lastPlayed_;
    std::vector<Ref<Transform>> targets_;  // per track of the playing clip
    LogOnce reportedClips_;
    LogOnce reportedPaths_;
    LogOnce reportedEvents_;
};

}  // namespace ww
