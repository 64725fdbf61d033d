/*
 * Turns play, stop, pause and volume calls into calls on the mixer's current backend, through a
 * voice handle that play() stores and stop() clears. A one-shot that ends by itself leaves its
 * handle behind, so isPlaying() asks the backend as well. Disabling or destroying the component
 * goes through stop().
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace ww {

// The voice handle and pause flag keep their defaults, so a copy starts silent and cannot stop the
// original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnEnable(other.playOnEnable),
      volume_(other.volume_) {}

AudioBackend* AudioSource::backend() const {
    // Without an engine play() does nothing and stop() merely forgets the handle.
    if (!Engine::exists()) return nullptr;
    return &engine().service<AudioMixer>().backend();
}

void AudioSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (voice_ != AudioBackend::kNoVoice)
        if (AudioBackend* b = backend()) b->setVolume(voice_, volume_);
}

void AudioSource::play() {
    AudioBackend* b = backend();
    if (!b || !clip) return;
    if (voice_ != AudioBackend::kNoVoice) b->stop(voice_);
    paused_ = false;
    AudioMixer& mixer = engine().service<AudioMixer>();
    voice_ = b->play(clip, loop, volume_);
    if (voice_ == AudioBackend::kNoVoice) return;
    mixer.track(*this);
    if (mixer.suspended()) b->setPaused(voice_, true);
}

void AudioSource::stop() {
    if (voice_ == AudioBackend::kNoVoice) return;
    if (AudioBackend* b = backend()) b->stop(voice_);
    voice_ = AudioBackend::kNoVoice;
    paused_ = false;
}

void AudioSource::pause() {
    if (!isPlaying() || paused_) return;
    paused_ = true;
    backend()->setPaused(voice_, true);
}

void AudioSource::unpause() {
    if (!isPlaying() || !paused_) return;
    paused_ = false;
    // While the mixer is suspended only the flag changes; the voice itself stays held.
    if (!engine().service<AudioMixer>().suspended()) backend()->setPaused(voice_, false);
}

bool AudioSource::isPlaying() const {
    if (voice_ == AudioBackend::kNoVoice) return false;
    AudioBackend* b = backend();
    return b && b->playing(voice_);
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace ww
