#pragma once
// A sound as 16-bit signed PCM, mono or stereo, interleaved. Clips are
// generated at start-up by the game's own synthesiser; the mixer backend
// plays them as they are and the silent backend only needs their length.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ww {

struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    int sampleRate = kSampleRate;
    int channels = 2;
    std::vector<std::int16_t> samples;  // frames × channels, interleaved

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double lengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace ww
