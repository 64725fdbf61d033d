/*
 * Checks a small software synthesiser: text patterns become timed notes or hits, notes and signals
 * are mixed into a stereo Buffer, echo, filter and level steps change the sound, and toClip turns
 * a buffer into 16-bit samples. Many tests run a table of cases, with SCOPED_TRACE marking the row
 * that failed. Expected positions are often frame numbers, and the echo and pitch figures take
 * kRate to be 44100 a second. The tests share no state: buffers, filters and noise sources are
 * built afresh where they are used.
 */
#include "art/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace art::synth;

struct Expect {
    double start;
    double length;
    int midi;
};

// The size check has to come first and be fatal, because the loop indexes both lists with the same
// i. ASSERT_EQ returns from this helper only, so the calling test carries on after a mismatch.
// Velocity is not compared.
void expectNotes(const std::vector<Note>& notes, const std::vector<Expect>& expected) {
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(notes[i].start, expected[i].start);
        EXPECT_DOUBLE_EQ(notes[i].length, expected[i].length);
        EXPECT_EQ(notes[i].midi, expected[i].midi);
    }
}

TEST(Synth, MidiFromNameReadsNotesAndRejectsOthers) {
    struct Case {
        const char* name;
        int midi;
    };
    // The accepted rows fit 12 * (octave + 1) plus the semitone: A4 is 12 * 5 + 9 = 69. G9 gives
    // 127, the top MIDI number, so G#9 at 128 is rejected. A leading b is the note B, while after
    // a letter it flattens, so b3 and Cb4 are both 59.
    const Case cases[] = {
        {"C4", 60},  {"A4", 69}, {"F#3", 54}, {"Bb5", 82}, {"b3", 59}, {"Cb4", 59}, {"C0", 12},  {"G9", 127},
        {"G#9", -1}, {"H4", -1}, {"C", -1},   {"C#", -1},  {"", -1},   {"C4x", -1}, {"C10", -1}, {"-", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);

        EXPECT_EQ(midiFromName(c.name), c.midi);
    }
}

TEST(Synth, ParseNotesHoldsRestsAndStacksChords) {
    // Each token takes 0.5 s, counted from 1.0, and the bar line takes none. C4 is the second
    // token, so it starts at 1.5, and its hold makes it 1.0 long; E4+G4 is the sixth and gives two
    // notes at 3.5.
    const std::vector<Note> notes = parseNotes("- C4 - . - E4+G4 - | A4 bogus A4 -", 0.5, 1.0);

    // The leading hold and the hold after the rest have nothing to extend; "bogus" rests.
    expectNotes(notes, {{1.5, 1.0, 60}, {3.5, 1.0, 64}, {3.5, 1.0, 67}, {4.5, 0.5, 69}, {5.5, 1.0, 69}});
}

TEST(Synth, SequenceChordsPlaysEachBarsChord) {
    // The second chord is given out of order: digits count from its lowest note,
    // and past its top continue an octave up.
    const std::vector<std::vector<int>> progression = {{60, 64, 67}, {64, 57, 60}, {}};

    // Four steps of 0.25 make a bar of one second, and the space takes no step. Digits count from
    // 0, so 3 in a three-note chord is the lowest note plus 12: 60 gives 72, and 57 gives 69. The
    // empty third chord leaves its bar silent.
    const std::vector<Note> notes = sequenceChords(progression, "x- 3.", 0.25, 4);

    expectNotes(notes, {{0.0, 0.5, 60},
                        {0.0, 0.5, 64},
                        {0.0, 0.5, 67},
                        {0.5, 0.25, 72},
                        {1.0, 0.5, 57},
                        {1.0, 0.5, 60},
                        {1.0, 0.5, 64},
                        {1.5, 0.25, 69}});
}

TEST(Synth, ParseHitsReadsAccentsAndIgnoresLayout) {
    // Spaces and the bar line take no time, so the last x is step 6 and starts at 6 * 0.125 =
    // 0.75. The unknown ? adds no hit.
    const std::vector<Note> hits = parseHits("x.o. | ..x?", 0.125);

    ASSERT_EQ(hits.size(), 3u);
    EXPECT_DOUBLE_EQ(hits[0].start, 0.0);
    EXPECT_FLOAT_EQ(hits[0].velocity, 1.0f);
    EXPECT_DOUBLE_EQ(hits[1].start, 0.25);
    EXPECT_FLOAT_EQ(hits[1].velocity, 0.5f);
    EXPECT_DOUBLE_EQ(hits[2].start, 0.75);
}

TEST(SynthBuffer, LoopWrapsWritesRoundAndOneShotDropsThem) {
    struct Case {
        bool loop;
        std::vector<float> left;
        std::vector<float> right;
    };
    // A frame written at 12 and one at -1; then 25 frames of 1, panned fully
    // left, from frame 5: a loop takes them round two and a half times.
    const Case cases[] = {
        {true, {2, 2, 3, 2, 2, 3, 3, 3, 3, 6}, {0, 0, 2, 0, 0, 0, 0, 0, 0, 4}},
        {false, {0, 0, 0, 0, 0, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop ? "loop" : "one-shot");
        Buffer bus(10.0 / kRate, c.loop);
        ASSERT_EQ(bus.frames(), 10u);

        // In the loop, 12 lands on frame 2 and -1 on frame 9. The signal covers 5 to 29, so frames
        // 0 to 4 are hit twice and 5 to 9 three times; left frame 9 becomes 3 + 3 = 6. The
        // one-shot keeps just the signal's first five frames.
        bus.add(12, 1.0f, 2.0f);
        bus.add(-1, 3.0f, 4.0f);
        addSignal(bus, std::vector<float>(25, 1.0f), 5, 1.0f, -1.0f);

        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_NEAR(bus.left[i], c.left[i], 1e-6) << "frame " << i;
            EXPECT_NEAR(bus.right[i], c.right[i], 1e-6) << "frame " << i;
        }
    }
}

TEST(SynthBuffer, EchoRepeatsRoundTheLoopPoint) {
    struct Case {
        bool loop;
        double impulse;
        std::size_t echoFrame;
        float echo;
    };
    const Case cases[] = {
        {false, 0.5, 33075, 0.5f},  // 0.5 s + 0.25 s
        {true, 0.9, 6615, 0.5f},    // 0.9 s + 0.25 s wraps to 0.15 s
        {false, 0.9, 6615, 0.0f},   // a one-shot has no start to wrap to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.impulse);
        Buffer bus(1.0, c.loop);
        // 0.9 s is frame 39690; the echo comes 11025 frames later at 50715, which a loop of 44100
        // frames wraps to 6615.
        bus.add(static_cast<std::ptrdiff_t>(c.impulse * kRate), 1.0f, 1.0f);

        echo(bus, 0.25, 0.0f, 0.5f, false);

        EXPECT_FLOAT_EQ(bus.left[c.echoFrame], c.echo);
        EXPECT_FLOAT_EQ(bus.right[c.echoFrame], c.echo);
    }
}

TEST(Synth, LoopedFilterJoinsItsEndToItsStart) {
    // A square wave of whole cycles: low-passed as a loop, its first samples
    // continue its last ones; filtered from rest, it starts with a step.
    constexpr std::size_t kFrames = 4410;
    std::vector<float> square(kFrames);
    // Half cycles of 147 samples fit 30 times into 4410, an even number, so the signal ends on -1
    // just where the next round starts on +1.
    for (std::size_t i = 0; i < kFrames; ++i) square[i] = (i / 147) % 2 == 0 ? 1.0f : -1.0f;
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "from rest");
        std::vector<float> signal = square;
        // Built inside the loop so that no filter state carries over from one case to the other.
        Biquad low;
        low.lowPass(300.0, 0.7);

        filterSignal(signal, low, loop);

        const float seam = std::abs(signal.front() - signal.back());
        const float nextStep = std::abs(signal[1] - signal[0]);
        if (loop) {
            EXPECT_LT(seam, 0.02f);
            EXPECT_LT(nextStep, 0.02f);
        } else {
            // From rest the output begins near 0, while its end has already followed the square
            // down towards -1.
            EXPECT_GT(seam, 0.5f);
        }
    }
}

TEST(Synth, ToClipRoundsClampsAndInterleaves) {
    Buffer bus(3.0 / kRate, false);
    bus.left = {0.5f, -1.5f, 0.0f};
    bus.right = {-0.25f, 2.0f, 1.0f / 32767.0f};

    const ww::AudioClipPtr clip = toClip(bus, "probe");

    EXPECT_EQ(clip->name, "probe");
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->sampleRate, ww::AudioClip::kSampleRate);
    // 0.5 * 32767 is 16383.5 and gives 16384, and -8191.75 gives -8192, so a truncating cast would
    // fail here. Values past full scale stop at 32767 either way, never -32768.
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{16384, -8192, -32767, 32767, 0, 1}));
}

TEST(Synth, NormaliseSetsThePeakAndLeavesSilenceAlone) {
    Buffer loud(3.0 / kRate, false);
    loud.left = {0.1f, -0.4f, 0.2f};
    loud.right = {0.0f, 0.3f, -0.2f};
    Buffer silent(3.0 / kRate, false);

    // The peak is the largest magnitude in either channel, here 0.4 on the left, so both are
    // scaled by 2 and the balance is kept. A silent buffer has a peak of 0, which must not become
    // a divisor.
    normalise(loud, 0.8f);
    normalise(silent, 0.8f);

    EXPECT_FLOAT_EQ(loud.left[1], -0.8f);
    EXPECT_FLOAT_EQ(loud.right[1], 0.6f);
    EXPECT_EQ(silent.left, std::vector<float>(3, 0.0f));
}

TEST(Synth, NoteStartsAndEndsSilentAndSoundsAtItsPitch) {
    Buffer bus(0.5, false);
    Instrument sine;
    sine.env = {0.01f, 0.1f, 0.5f, 0.05f};
    sine.gain = 1.0f;

    playNote(bus, sine, 0.1, 0.2, 441.0);

    const auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * kRate); };
    EXPECT_FLOAT_EQ(bus.left[at(0.1)], 0.0f);
    EXPECT_EQ(bus.left[at(0.36)], 0.0f);  // past held + release
    // 441 Hz crosses zero upwards every 100 samples.
    int upward = 0;
    // The window lies inside the held part, after the attack. Its 4410 samples hold 44.1 cycles,
    // and crossings at 4410 + 100k fall in it for k from 23 to 66, which is 44.
    for (std::size_t i = at(0.15); i < at(0.25); ++i) upward += bus.left[i] < 0.0f && bus.left[i + 1] >= 0.0f;
    EXPECT_EQ(upward, 44);
}

TEST(Synth, NoiseFollowsItsSeedOnly) {
    Noise a(7);
    Noise b(7);
    Noise c(8);
    Noise zero(0);
    bool differs = false;
    float lowest = 1.0f;
    float highest = -1.0f;
    float firstZero = zero.next();
    bool zeroMoves = false;
    for (int i = 0; i < 1000; ++i) {
        // Both same-seed sources must advance once per round to stay in step. The || tests below
        // stop drawing from the other two sources once a difference has been seen, which does no
        // harm to the result.
        const float x = a.next();
        EXPECT_EQ(x, b.next());
        differs = differs || x != c.next();
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        zeroMoves = zeroMoves || zero.next() != firstZero;
    }

    EXPECT_TRUE(differs);
    EXPECT_TRUE(zeroMoves);
    EXPECT_GE(lowest, -1.0f);
    EXPECT_LT(highest, 1.0f);
    EXPECT_LT(lowest, -0.9f);
    EXPECT_GT(highest, 0.9f);
}

TEST(Synth, PanKeepsPowerAcrossTheField) {
    struct Case {
        float position;
        float left;
        float right;
    };
    // The squares of left and right add up to 1, as in 0.7071 squared twice for the centre. A
    // position beyond the range is clamped, so -5 behaves as -1.
    const Case cases[] = {
        {-1.0f, 1.0f, 0.0f}, {0.0f, 0.70710678f, 0.70710678f}, {1.0f, 0.0f, 1.0f}, {-5.0f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);

        const Pan pan(c.position);

        EXPECT_NEAR(pan.left, c.left, 1e-6);
        EXPECT_NEAR(pan.right, c.right, 1e-6);
    }
}

TEST(Synth, LoopHzFitsWholeCyclesIntoTheLoop) {
    struct Case {
        double hz;
        double seconds;
        double expected;
    };
    // 22 Hz for 1.2 s is 26.4 cycles, which becomes 26. 0.1 Hz for 1.5 s is only 0.15 of a cycle,
    // and is raised to one whole cycle rather than dropping to 0 Hz.
    const Case cases[] = {{100.0, 2.0, 100.0}, {22.0, 1.2, 26.0 / 1.2}, {0.1, 1.5, 1.0 / 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);

        EXPECT_DOUBLE_EQ(loopHz(c.hz, c.seconds), c.expected);
    }
}

}  // namespace
