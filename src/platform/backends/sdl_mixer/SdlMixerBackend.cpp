#include "platform/backends/sdl_mixer/SdlMixerBackend.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ww {
namespace {

constexpr int kChannels = 32;  // voices heard at once; more are refused, not queued

struct Chunk {
    AudioClipPtr clip;             // keeps the samples alive
    std::vector<Uint8> converted;  // in the device's format, when the clip's is another
    Mix_Chunk* chunk = nullptr;
};

class SdlMixerBackend final : public AudioBackend {
public:
    SdlMixerBackend(int freq, Uint16 format, int channels)
        : freq_(freq), format_(format), channels_(channels) {
        Mix_AllocateChannels(kChannels);
        owner_.assign(kChannels, kNoVoice);
    }
    ~SdlMixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [clip, c] : chunks_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool silent() const override { return false; }

    Voice play(const AudioClipPtr& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return kNoVoice;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            Log::warn("Sound '", clip->name, "' not played: all ", kChannels, " channels busy");
            return kNoVoice;
        }
        Mix_Volume(channel, toMixVolume(volume));
        const Voice v = nextVoice_++;
        owner_[channel] = v;
        channelOf_[v] = channel;
        return v;
    }

    void stop(Voice v) override {
        const int ch = channel(v);
        if (ch >= 0) Mix_HaltChannel(ch);
        channelOf_.erase(v);
    }

    void setPaused(Voice v, bool paused) override {
        const int ch = channel(v);
        if (ch < 0) return;
        if (paused) {
            Mix_Pause(ch);
        } else {
            Mix_Resume(ch);
        }
    }

    void setVolume(Voice v, float volume) override {
        const int ch = channel(v);
        if (ch >= 0) Mix_Volume(ch, toMixVolume(volume));
    }

    bool playing(Voice v) const override {
        const int ch = channel(v);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

private:
    static int toMixVolume(float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // The channel still playing voice `v`, or -1 once another voice took it.
    int channel(Voice v) const {
        auto it = channelOf_.find(v);
        if (it == channelOf_.end()) return -1;
        return owner_[it->second] == v ? it->second : -1;
    }

    Mix_Chunk* chunkFor(const AudioClipPtr& clip) {
        if (!clip || clip->samples.empty() || clip->channels < 1 || clip->sampleRate < 1) return nullptr;
        auto it = chunks_.find(clip.get());
        if (it != chunks_.end()) return it->second.chunk;
        Chunk c;
        c.clip = clip;
        SDL_AudioCVT cvt;
        const int needed = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels),
                                             clip->sampleRate, format_, static_cast<Uint8>(channels_), freq_);
        if (needed < 0) {
            Log::error("Sound '", clip->name, "' cannot be converted for the device: ", SDL_GetError());
            return nullptr;
        }
        const int bytes = static_cast<int>(clip->samples.size() * sizeof(std::int16_t));
        if (needed > 0) {
            c.converted.resize(static_cast<std::size_t>(bytes) * std::max(1, cvt.len_mult));
            std::memcpy(c.converted.data(), clip->samples.data(), bytes);
            cvt.buf = c.converted.data();
            cvt.len = bytes;
            SDL_ConvertAudio(&cvt);
            c.converted.resize(static_cast<std::size_t>(cvt.len_cvt));
            c.chunk = Mix_QuickLoad_RAW(c.converted.data(), static_cast<Uint32>(c.converted.size()));
        } else {
            // Already in the device's format: the mixer reads the clip's own
            // samples (it never writes them), rather than a second copy of
            // every clip played, megabytes for the music.
            auto* samples = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data()));
            c.chunk = Mix_QuickLoad_RAW(samples, static_cast<Uint32>(bytes));
        }
        if (!c.chunk) {
            Log::error("Sound '", clip->name, "' cannot be loaded: ", Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* result = c.chunk;
        chunks_.emplace(clip.get(), std::move(c));
        return result;
    }

    int freq_;
    Uint16 format_;
    int channels_;
    std::unordered_map<const AudioClip*, Chunk> chunks_;
    std::vector<Voice> owner_;
    std::unordered_map<Voice, int> channelOf_;
    Voice nextVoice_ = 0;
};

// ALSA prints a page of its own errors on stderr when a machine has no sound
// card, before SDL tells us the same in one line. The library is the one SDL
// loads itself; when it is there, its printing goes to a handler that drops it.
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietenAlsa() {
    // The browser's audio is Web Audio: no ALSA, and no dlopen to find one.
#ifndef __EMSCRIPTEN__
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&ignoreAlsaMessage);
        return true;  // the library stays loaded: SDL uses this same copy
    }();
    (void)done;
#endif
}

bool openMixer() {
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

}  // namespace

SdlMixerOpenResult openSdlMixerBackend() {
    SdlMixerOpenResult r;
    r.deviceFound = openMixer();
    if (!r.deviceFound) {
        const std::string why = SDL_GetError();
        Mix_Quit();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!openMixer()) {
            Log::error("No sound: the audio device could not be opened (", why,
                       ") and neither could SDL's dummy driver (", SDL_GetError(), ")");
            return r;
        }
        Log::info("No sound device (", why, "): the game runs silent");
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    r.backend = std::make_unique<SdlMixerBackend>(freq, format, channels);
    return r;
}

}  // namespace ww
