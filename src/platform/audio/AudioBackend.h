#pragma once
// What the mixer needs of a sound output: voices that play a clip once or
// looping, at a volume, that can be paused, and that report whether they
// still sound. Two backends: SDL2_mixer for real output, and a silent one
// whose voices end when their clip would have ended.

#include "platform/audio/AudioClip.h"

#include <memory>

namespace ww {

class AudioBackend {
public:
    using Voice = int;  // handle; negative means none
    static constexpr Voice kNoVoice = -1;

    virtual ~AudioBackend() = default;
    virtual bool silent() const = 0;
    // Starts `clip` from its beginning. Returns kNoVoice when nothing could
    // play (no free channel, clip unusable).
    virtual Voice play(const AudioClipPtr& clip, bool loop, float volume) = 0;
    virtual void stop(Voice v) = 0;
    virtual void setPaused(Voice v, bool paused) = 0;
    virtual void setVolume(Voice v, float volume) = 0;  // 0..1
    virtual bool playing(Voice v) const = 0;            // paused voices still count as playing
    // Advances the backend's own clock (the silent backend only).
    virtual void advance(double /*realSeconds*/) {}
};

// The silent backend: nothing is heard, but a one-shot voice stops once its
// clip's length has passed in real time, and a looping one plays on.
std::unique_ptr<AudioBackend> makeSilentAudioBackend();

}  // namespace ww
