#pragma once
// The engine's sound output: owns the backend and advances it every frame.
// Sounds play in real time: the game's time scale (its pause) does not slow
// them, but while a full-screen advert suspends the game every voice is
// paused, as a phone pauses an app behind it.
//
// Headless runs and tests use the silent backend (the default); the
// application installs the SDL2_mixer backend for a window.

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

#include <memory>
#include <vector>

namespace ww {

class AudioSource;

class AudioMixer : public EngineService {
public:
    explicit AudioMixer(Engine& engine);

    AudioBackend& backend() { return *backend_; }
    // Replaces the output; sounds playing on the old one end.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    bool suspended() const { return suspended_; }

    void afterFrame() override;
    void suspendedFrame() override;

private:
    friend class AudioSource;
    void track(AudioSource& source);
    void setSuspended(bool suspended);
    void advanceClock();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    bool suspended_ = false;
    double lastRealTime_ = 0.0;
};

}  // namespace ww
