/*
 * Simulates playback by timing alone: a voice counts as playing for as long as its record stays in
 * the map, and advance removes one-shots whose time is up. Handles count upwards instead of being
 * reused, so calls with an ended voice find no record and do nothing.
 */
#include "platform/audio/AudioBackend.h"

#include <unordered_map>

namespace ww {
namespace {

class SilentAudioBackend final : public AudioBackend {
public:
    bool silent() const override { return true; }

    Voice play(const AudioClipPtr& clip, bool loop, float volume) override {
        if (!clip) return kNoVoice;
        const Voice v = next_++;
        // Only the length is kept, not the clip. A one-shot without frames has length 0 and ends
        // at the next advance.
        voices_[v] = {clip->lengthSeconds(), 0.0, loop, false, volume};
        return v;
    }
    void stop(Voice v) override { voices_.erase(v); }
    void setPaused(Voice v, bool paused) override {
        if (auto it = voices_.find(v); it != voices_.end()) it->second.paused = paused;
    }
    void setVolume(Voice v, float volume) override {
        if (auto it = voices_.find(v); it != voices_.end()) it->second.volume = volume;
    }
    bool playing(Voice v) const override { return voices_.count(v) != 0; }

    void advance(double seconds) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            VoiceState& s = it->second;
            // A one-shot of 2 s advanced by 1.5 s and then 0.5 s ends on the second call; time
            // passed while paused adds nothing.
            if (!s.paused) s.elapsed += seconds;
            if (!s.loop && s.elapsed >= s.length) {
                // erase already returns the following element, so the iterator is stepped only in
                // the other branch.
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct VoiceState {
        double length;
        double elapsed;
        bool loop;
        bool paused;
        float volume;
    };
    std::unordered_map<Voice, VoiceState> voices_;
    Voice next_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace ww
