// The real mixer, writing its output to a file through SDL's disk driver, so
// the test hears what a player would.

#include "platform/backends/sdl_mixer/SdlMixerBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// Plays a short generated tone through the backend, waits for the voice to end by itself, then
// searches the recorded output for a loud sample. The environment has to name the disk driver and
// its file before the backend opens, and the backend is destroyed before the recording is read
// back.
TEST(SdlMixerBackend, ClipReallySoundsAndOneShotEnds) {
    const auto file =
        std::filesystem::temp_directory_path() / ("ww-disk-audio-" + std::to_string(::getpid()));
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto opened = ww::openSdlMixerBackend();
    ASSERT_NE(opened.backend, nullptr);

    auto clip = std::make_shared<ww::AudioClip>();
    clip->name = "beep";
    // A fifth of a second at 440 Hz, with each value pushed twice, once per channel.
    for (int i = 0; i < ww::AudioClip::kSampleRate / 5; ++i) {
        const auto s =
            static_cast<std::int16_t>(12000 * std::sin(i * 2 * M_PI * 440.0 / ww::AudioClip::kSampleRate));
        clip->samples.push_back(s);
        clip->samples.push_back(s);
    }
    auto voice = opened.backend->play(clip, false, 1.0f);
    ASSERT_NE(voice, ww::AudioBackend::kNoVoice);
    EXPECT_TRUE(opened.backend->playing(voice));
    // Waits about two seconds at most (200 times 10 ms), so a voice that never ends fails the next
    // check instead of hanging the test.
    for (int i = 0; i < 200 && opened.backend->playing(voice); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(opened.backend->playing(voice));
    opened.backend.reset();
    ::unsetenv("SDL_AUDIODRIVER");

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    long peak = 0;
    // Samples are rebuilt low byte first, and an odd last byte is left out.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto s = static_cast<std::int16_t>((static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                                 static_cast<unsigned char>(bytes[i]));
        peak = std::max(peak, std::labs(s));
    }
    EXPECT_GT(peak, 8000);  // the tone reached the output
}

}  // namespace
