#pragma once
// A sound of the scene: a clip with a loop flag and a volume, played from
// the start, stopped or paused. Stopping or destroying the source, or
// deactivating its object, silences it.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace ww {

class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(AudioClipPtr clip, bool loop) : clip(std::move(clip)), loop(loop) {}
    AudioSource(const AudioSource& other);

    AudioClipPtr clip;
    bool loop = false;
    bool playOnEnable = false;

    float volume() const { return volume_; }
    // 0..1; applies at once to a sound that is playing.
    void setVolume(float v);

    // Starts the clip from its beginning, stopping what this source played.
    void play();
    void stop();
    // Holds the sound where it is; play() starts over, unpause() continues.
    void pause();
    void unpause();
    // True while the clip sounds or is paused; false once a one-shot ended.
    bool isPlaying() const;
    bool isPaused() const { return paused_ && isPlaying(); }

protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioMixer;
    AudioBackend* backend() const;

    float volume_ = 1.0f;
    AudioBackend::Voice voice_ = AudioBackend::kNoVoice;
    bool paused_ = false;
};

}  // namespace ww
