/*
 * Feeds real time to the backend and pauses the voices of tracked sources while the engine is
 * suspended. Sources register through track when they start playing, and references to destroyed
 * ones are dropped whenever the suspension state changes.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace ww {

AudioMixer::AudioMixer(Engine& engine)
    : engine_(engine), backend_(makeSilentAudioBackend()), lastRealTime_(engine.realTime()) {}

void AudioMixer::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Voice handles mean something only to the backend that issued them, so sources give theirs up
    // while the old one is still installed.
    for (auto& s : sources_)
        if (AudioSource* src = s.get()) src->stop();
    sources_.clear();
    backend_ = backend ? std::move(backend) : makeSilentAudioBackend();
}

void AudioMixer::track(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), Ref<AudioSource>(source)) == sources_.end())
        sources_.emplace_back(source);
}

void AudioMixer::advanceClock() {
    const double now = engine_.realTime();
    if (!suspended_) backend_->advance(now - lastRealTime_);
    // The time moves on even while suspended, so voices are not charged for the gap on resuming.
    lastRealTime_ = now;
}

void AudioMixer::setSuspended(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    // Dead references must go first: the loop below uses each pointer unchecked.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    for (auto& s : sources_) {
        AudioSource* src = s.get();
        // Sources the game paused itself stay paused when the advert ends.
        if (src->isPlaying() && !src->paused_) backend_->setPaused(src->voice_, suspended);
    }
}

void AudioMixer::afterFrame() {
    // Time is counted before the state changes; suspendedFrame suspends first, so its time is not
    // counted.
    advanceClock();
    setSuspended(engine_.suspended());
}

void AudioMixer::suspendedFrame() {
    setSuspended(true);
    advanceClock();
}

}  // namespace ww
