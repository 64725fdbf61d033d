/*
 * Synthesises the game's sound cues and measures their samples, since a test can't listen to them.
 * Simple measures cover length, loudness and silence at the ends, and a seam score compares the
 * jump at a loop's join with its surroundings. Spectrum measures run through the FFT into energy
 * per frequency bin, then into a band profile or an average frequency; tempo comes from how
 * loudness rises over time. Most tests share one cached set of clips, which they must not change.
 * The helpers assume interleaved stereo, which the format test checks.
 */
#include "art/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <string>
#include <vector>

namespace {

using art::Cue;

// Maps 16-bit samples to -1.0 up to just below 1.0.
constexpr double kFullScale = 32768.0;

struct Expected {
    Cue cue;
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

// Rows follow the order of the enum, because the first test compares row i with the i-th cue.
const Expected kExpected[] = {
    {Cue::ButtonClick, "ButtonClick", 0.03, 0.2, false},
    {Cue::DialogueBox, "DialogueBox", 0.2, 0.8, false},
    {Cue::LevelComplete, "LevelComplete", 1.5, 3.0, false},
    {Cue::LevelFail, "LevelFail", 1.5, 3.0, false},
    {Cue::TaskCompleted, "TaskCompleted", 0.5, 1.2, false},
    {Cue::CheckPointClear, "CheckPointClear", 0.3, 0.8, false},
    {Cue::EngineTool, "EngineTool", 1.0, 2.0, true},
    {Cue::WheelTool, "WheelTool", 1.0, 2.0, true},
    {Cue::LightTool, "LightTool", 1.0, 2.0, true},
    {Cue::PaintingTool, "PaintingTool", 1.0, 2.0, true},
    {Cue::DentingTool, "DentingTool", 1.0, 2.0, true},
    {Cue::StickeringTool, "StickeringTool", 1.0, 2.0, true},
    {Cue::MainMenuMusic, "MainMenuMusic", 16.0, 30.0, true},
    {Cue::SelectionScreenMusic, "SelectionScreenMusic", 16.0, 30.0, true},
    {Cue::GameplayMusic, "GameplayMusic", 16.0, 30.0, true},
};

// Synthesised once for the whole file: the music alone takes a noticeable moment.
const std::vector<ww::AudioClipPtr>& clips() {
    static const std::vector<ww::AudioClipPtr> all = art::makeAllSounds();
    return all;
}

// The enum's value doubles as the index into the cached clips; at() throws for a value past the
// end.
const ww::AudioClip& clipOf(Cue cue) { return *clips().at(static_cast<std::size_t>(cue)); }

double sample(const ww::AudioClip& clip, std::size_t frame, int channel) {
    // Left and right alternate, so frame 3 of channel 1 is samples[7].
    return clip.samples[frame * 2 + static_cast<std::size_t>(channel)] / kFullScale;
}

double peakOf(const ww::AudioClip& clip) {
    double peak = 0.0;
    for (std::int16_t s : clip.samples) peak = std::max(peak, std::abs(s / kFullScale));
    return peak;
}

double rmsOf(const ww::AudioClip& clip) {
    double sum = 0.0;
    for (std::int16_t s : clip.samples) sum += (s / kFullScale) * (s / kFullScale);
    // Averages over the samples of both channels. An empty clip would give 0 / 0, and the NaN then
    // fails the loudness check.
    return std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

// How far the step from the last frame to the first stands out from the steps
// around it, for the step (order 1) or for the change of slope (order 2).
// 1 means "like its neighbours"; a click scores far higher.
double seamScore(const ww::AudioClip& clip, int channel, int order) {
    const std::size_t n = clip.frames();
    constexpr std::size_t kAround = 220;  // 5 ms on each side
    std::vector<double> joined;
    // Lays the end of the loop in front of its start, as playback does, so the join falls between
    // entries 219 and 220. The clip needs at least kAround frames, because the unsigned
    // subtraction would wrap.
    for (std::size_t i = n - kAround; i < n; ++i) joined.push_back(sample(clip, i, channel));
    for (std::size_t i = 0; i < kAround; ++i) joined.push_back(sample(clip, i, channel));
    for (int k = 0; k < order; ++k) {
        // Each pass replaces the values with the differences between neighbours, in place, and
        // drops the last entry: 440 values become 439, then 438.
        for (std::size_t i = 0; i + 1 < joined.size(); ++i) joined[i] = joined[i + 1] - joined[i];
        joined.pop_back();
    }
    // The differences that span the join from the last frame to the first.
    const std::size_t first = kAround - static_cast<std::size_t>(order);
    // At order 1 only entry 219 crosses the join. At order 2 entries 218 and 219 do, since each of
    // those draws on three neighbouring samples.
    double seam = 0.0;
    double around = 0.0;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        double& into = i >= first && i < kAround ? seam : around;
        into = std::max(into, std::abs(joined[i]));
    }
    // The floor of two sample steps keeps near silence from inflating the score: a seam of one
    // step amid zeros gives 0.5 instead of a division by zero.
    return seam / std::max(around, 2.0 / kFullScale);
}

// In-place radix-2 transform without scaling. The size must be a power of two, since both stages
// work by halving and doubling.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Puts the input into bit-reversed order, with j counting from the top bit down: for n = 8, i
    // = 1 pairs with j = 4 and i = 3 with j = 6. Swapping only when i < j keeps a pair from being
    // swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Merges transforms of half the length into longer ones, doubling until the whole array is
    // covered; wn steps round the unit circle to supply the phase for each pair.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

// Energy per frequency bin, averaged over up to 32 Hann windows spread over the clip.
std::vector<double> powerByFrequency(const ww::AudioClip& clip) {
    constexpr std::size_t kSize = 2048;
    std::vector<double> power(kSize / 2, 0.0);
    const std::size_t frames = clip.frames();
    // A clip shorter than one window still gets one, padded with zeros: 1323 frames give 1 window,
    // while 100000 would give 48 and are capped at 32.
    const std::size_t windows = std::clamp<std::size_t>(frames / kSize, 1, 32);
    for (std::size_t w = 0; w < windows; ++w) {
        // Spaces the windows evenly, so the first starts at frame 0 and the last ends on the final
        // frame. The inner max avoids dividing by zero when there is only one window.
        const std::size_t start =
            frames > kSize ? (frames - kSize) * w / std::max<std::size_t>(windows - 1, 1) : 0;
        std::vector<std::complex<double>> x(kSize, 0.0);
        for (std::size_t i = 0; i < kSize && start + i < frames; ++i) {
            // Fades each window to zero at its edges, so that cutting a piece out of the sound
            // doesn't smear energy over the spectrum.
            const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / kSize);
            x[i] = 0.5 * (sample(clip, start + i, 0) + sample(clip, start + i, 1)) * hann;
        }
        fft(x);
        // The upper half of the bins mirrors the lower for real input, so it is left out. The sums
        // are used only as shares of a total, so the number of windows cancels out.
        for (std::size_t k = 0; k < kSize / 2; ++k) power[k] += std::norm(x[k]);
    }
    return power;
}

// The 2048 must match kSize in powerByFrequency, or the bins are given the wrong frequencies.
double binHz(std::size_t bin) { return static_cast<double>(bin) * ww::AudioClip::kSampleRate / 2048.0; }

// Share of the energy in each of 24 log-spaced bands from 40 Hz to 16 kHz.
std::vector<double> bandProfile(const ww::AudioClip& clip) {
    constexpr int kBands = 24;
    const std::vector<double> power = powerByFrequency(clip);
    std::vector<double> bands(kBands, 0.0);
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double hz = binHz(k);
        // Keeps the band index between 0 and 23. On the logarithmic scale 40 Hz falls in band 0
        // and 1000 Hz in band 12, as 24 * ln(25) / ln(400) is about 12.9.
        if (hz < 40.0 || hz >= 16000.0) continue;
        const auto band = static_cast<int>(kBands * std::log(hz / 40.0) / std::log(16000.0 / 40.0));
        bands[static_cast<std::size_t>(band)] += power[k];
    }
    const double total = std::accumulate(bands.begin(), bands.end(), 0.0);
    // Dividing by the total removes loudness, so two cues can't pass as different merely because
    // one is quieter.
    for (double& b : bands) b /= total;
    return bands;
}

// Mean frequency weighted by energy: equal energy at 100 Hz and 300 Hz gives 200 Hz. Bin 0 is
// skipped because it holds the constant offset, not a tone.
double centroidHz(const ww::AudioClip& clip) {
    const std::vector<double> power = powerByFrequency(clip);
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        weighted += binHz(k) * power[k];
        total += power[k];
    }
    return weighted / total;
}

// Beat period in seconds: the lag between 0.4 and 0.8 s at which the rise of
// loudness best repeats, read round the loop.
double beatSeconds(const ww::AudioClip& clip) {
    constexpr std::size_t kHop = 256;
    std::vector<double> energy;
    // Takes the loudness of successive blocks of 256 frames; a shorter remainder at the end is
    // dropped.
    for (std::size_t start = 0; start + kHop <= clip.frames(); start += kHop) {
        double sum = 0.0;
        for (std::size_t i = start; i < start + kHop; ++i)
            sum += std::pow(sample(clip, i, 0) + sample(clip, i, 1), 2);
        energy.push_back(std::sqrt(sum / kHop));
    }
    std::vector<double> onset(energy.size());
    for (std::size_t i = 0; i < energy.size(); ++i) {
        // Keeps only rises in loudness, which mark the start of notes. Block 0 is compared with
        // the last block because the music loops, and adding the size before subtracting keeps the
        // unsigned index from wrapping.
        onset[i] = std::max(0.0, energy[i] - energy[(i + energy.size() - 1) % energy.size()]);
    }
    const double hop = static_cast<double>(kHop) / ww::AudioClip::kSampleRate;
    double bestScore = -1.0;
    std::size_t bestLag = 0;
    // Tries whole blocks as lags, so the period is only as fine as one block. The range of 0.4 to
    // 0.8 seconds corresponds to 150 down to 75 beats a minute.
    for (auto lag = static_cast<std::size_t>(0.4 / hop); lag <= static_cast<std::size_t>(0.8 / hop); ++lag) {
        double score = 0.0;
        for (std::size_t i = 0; i < onset.size(); ++i) score += onset[i] * onset[(i + lag) % onset.size()];
        // Among equal scores the shortest lag wins. Starting at -1 lets the first lag count even
        // if the clip has no rises at all.
        if (score > bestScore) {
            bestScore = score;
            bestLag = lag;
        }
    }
    return static_cast<double>(bestLag) * hop;
}

TEST(Sounds, EveryCueHasItsNameLengthAndFormat) {
    // Stops here if the counts differ, because the loop below uses one index for both lists.
    ASSERT_EQ(clips().size(), std::size(kExpected));

    for (std::size_t i = 0; i < std::size(kExpected); ++i) {
        const Expected& e = kExpected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(art::allCues()[i], e.cue);
        EXPECT_EQ(art::cueName(e.cue), e.name);
        EXPECT_EQ(art::cueLoops(e.cue), e.loops);
        const ww::AudioClip& clip = clipOf(e.cue);
        EXPECT_EQ(clip.name, e.name);
        EXPECT_EQ(clip.sampleRate, ww::AudioClip::kSampleRate);
        EXPECT_EQ(clip.channels, 2);
        EXPECT_EQ(clip.samples.size() % 2, 0u);
        EXPECT_GE(clip.lengthSeconds(), e.minSeconds);
        EXPECT_LE(clip.lengthSeconds(), e.maxSeconds);
    }
}

TEST(Sounds, EveryCueIsAudibleAndBelowFullScale) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const ww::AudioClip& clip = clipOf(e.cue);

        // The peak limit leaves headroom below clipping, and the RMS limit catches a clip that is
        // silent or nearly so.
        EXPECT_LE(peakOf(clip), 0.9);
        EXPECT_GE(rmsOf(clip), 0.03);
    }
}

TEST(Sounds, OneShotsStartAndEndInSilence) {
    for (const Expected& e : kExpected) {
        if (e.loops) continue;
        SCOPED_TRACE(e.name);
        const ww::AudioClip& clip = clipOf(e.cue);

        for (int channel = 0; channel < 2; ++channel) {
            // The first and last frames must stay under one percent of full scale, since a sudden
            // step from or to silence is heard as a click.
            EXPECT_LT(std::abs(sample(clip, 0, channel)), 0.01);
            EXPECT_LT(std::abs(sample(clip, clip.frames() - 1, channel)), 0.01);
        }
    }
}

TEST(Sounds, LoopsJoinWithoutAClick) {
    for (const Expected& e : kExpected) {
        if (!e.loops) continue;
        SCOPED_TRACE(e.name);
        const ww::AudioClip& clip = clipOf(e.cue);

        for (int channel = 0; channel < 2; ++channel) {
            // Order 1 catches a jump in level at the join. Order 2 catches a kink, where the
            // levels meet but the slope changes abruptly.
            EXPECT_LE(seamScore(clip, channel, 1), 1.5);
            EXPECT_LE(seamScore(clip, channel, 2), 1.5);
        }
    }
}

TEST(Sounds, SeamCheckCatchesALoopCutMidCycle) {
    // The seam measure itself must see a click: the light tool's hum with a
    // third of a cycle cut off its end no longer joins its start.
    ww::AudioClip cut = clipOf(Cue::LightTool);
    // `cut` is a copy, so the cached clip keeps its length. A frame is two samples, so 2 * 147
    // removes 147 whole frames and the channels stay paired.
    cut.samples.resize(cut.samples.size() - 2 * 147);

    // Twice the limit that real loops must meet, so the measure separates good from bad with room
    // to spare.
    EXPECT_GT(seamScore(cut, 0, 1), 3.0);
    EXPECT_GT(seamScore(cut, 0, 2), 3.0);
}

TEST(Sounds, EveryCueSoundsDifferentFromEveryOther) {
    std::vector<std::vector<double>> profiles;
    for (const Expected& e : kExpected) profiles.push_back(bandProfile(clipOf(e.cue)));

    for (std::size_t a = 0; a < profiles.size(); ++a) {
        for (std::size_t b = a + 1; b < profiles.size(); ++b) {
            SCOPED_TRACE(std::string(kExpected[a].name) + " vs " + kExpected[b].name);
            // Each profile sums to 1, so the summed differences run from 0 for equal spectra to 2
            // for no overlap. A distance of 0.2 means a tenth of the energy lies in other bands.
            double distance = 0.0;
            for (std::size_t k = 0; k < profiles[a].size(); ++k)
                distance += std::abs(profiles[a][k] - profiles[b][k]);
            EXPECT_GT(distance, 0.2);
        }
    }
}

TEST(Sounds, MusicLoopsRunAtDistinctTempos) {
    // These are periods, so a larger number is a slower tempo. With the menu at 0.5 seconds, the
    // selection music would have to exceed 0.525.
    const double menu = beatSeconds(clipOf(Cue::MainMenuMusic));
    const double selection = beatSeconds(clipOf(Cue::SelectionScreenMusic));
    const double gameplay = beatSeconds(clipOf(Cue::GameplayMusic));

    // Selection screens are the calmest, gameplay the most driving.
    EXPECT_GT(selection, menu * 1.05);
    EXPECT_GT(menu, gameplay * 1.05);
}

TEST(Sounds, ToolSoundsHaveTheirCharacter) {
    struct Case {
        Cue cue;
        double minHz;
        double maxHz;
    };
    const Case cases[] = {
        {Cue::PaintingTool, 3000.0, 12000.0},  // hiss
        {Cue::LightTool, 80.0, 1000.0},        // hum
        {Cue::EngineTool, 80.0, 3000.0},       // motor under the ratchet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(art::cueName(c.cue));
        // A single average is enough to tell a hiss from a hum; the ranges are wide so that a
        // sound can be retuned without leaving its character.
        const double centroid = centroidHz(clipOf(c.cue));

        EXPECT_GE(centroid, c.minHz);
        EXPECT_LE(centroid, c.maxHz);
    }
}

TEST(Sounds, SynthesisIsDeterministic) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);

        // Builds the cue on its own and compares it with the one made by makeAllSounds, so the
        // samples may not depend on which cues were synthesised before.
        const ww::AudioClipPtr again = art::makeSound(e.cue);

        EXPECT_TRUE(again->samples == clipOf(e.cue).samples);
    }
}

TEST(Sounds, ValueOutsideTheEnumGivesAnEmptyUnknownClip) {
    const auto bogus = static_cast<Cue>(99);

    const ww::AudioClipPtr clip = art::makeSound(bogus);

    // An unknown cue still yields a clip object, only without samples, so callers have something
    // to hold instead of null.
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->samples.empty());
    EXPECT_EQ(clip->name, "Unknown");
    EXPECT_EQ(art::cueName(bogus), "Unknown");
    EXPECT_FALSE(art::cueLoops(bogus));
}

}  // namespace
