#pragma once
// Sound through SDL2_mixer. open() tries the system's audio device and, when
// there is none (a server, a container), falls back to SDL's dummy driver,
// which consumes sound in real time so voices still end on time; the log
// says so once. Only src/app includes this header.

#include "platform/audio/AudioBackend.h"

#include <memory>

namespace ww {

struct SdlMixerOpenResult {
    std::unique_ptr<AudioBackend> backend;  // nullptr when even the fallback failed
    bool deviceFound = false;
};

SdlMixerOpenResult openSdlMixerBackend();

}  // namespace ww
