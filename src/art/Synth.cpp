/*
 * Text patterns become lists of Note, voices render those notes additively into a stereo Buffer,
 * effects rework the bus in place, and toClip rounds the result to 16-bit interleaved samples.
 * Voices reach the bus through Buffer::add or addSignal, which both wrap around a looping bus and
 * cut at the edges of a one-shot. An effect acts only on what is already in the bus, so voices
 * have to be added before it runs, and level changes belong after the effects that alter the peak.
 * The snare and hat advance the Noise passed to them, so the order of those calls is part of the
 * sound.
 */
#include "art/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>

namespace art::synth {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kSineTableSize = 4096;

// Built on first use and shared from then on. The table has one entry more than a full turn, so
// interpolation can read index i + 1 without wrapping.
const std::vector<float>& sineTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t(kSineTableSize + 1);
        for (int i = 0; i <= kSineTableSize; ++i) {
            t[i] = static_cast<float>(std::sin(2.0 * kPi * i / kSineTableSize));
        }
        return t;
    }();
    return table;
}

// Phases are kept non-negative; truncation is much cheaper than floor here.
double wrapPhase(double phase) {
    const double p = phase - static_cast<double>(static_cast<long long>(phase));
    // A negative phase still lands in range: -0.25 truncates to 0, leaves -0.25 and comes back as
    // 0.75.
    return p < 0.0 ? p + 1.0 : p;
}

// Polynomial band-limited step: the correction that rounds off a jump of a
// naive saw or square within one sample of it.
double polyBlep(double t, double dt) {
    // Just after the jump the correction climbs from -1 at t = 0 to 0 at t = dt.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the jump it climbs from 0 to 1. Subtracted from a saw, the two halves bring both
    // sides of the drop to 0, its midpoint, instead of leaving a step from 1 to -1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Sine of a phase already in [0, 1), interpolated from the table.
inline float tableSine(double phase) {
    static const std::vector<float>& table = sineTable();
    const double x = phase * kSineTableSize;
    // The cap matters when wrapPhase is given a tiny negative phase, which rounds up to exactly
    // 1.0. The index then stays at 4095 with a fraction of 1, reading the final entry and nothing
    // beyond it.
    const std::size_t i = std::min(static_cast<std::size_t>(x), std::size_t{kSineTableSize - 1});
    const auto f = static_cast<float>(x - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * f;
}

// Rounds to the nearest frame. Bus lengths and note starts both go through here, so equal times
// give equal frame numbers.
std::ptrdiff_t toFrame(double seconds) { return static_cast<std::ptrdiff_t>(std::lround(seconds * kRate)); }

// Coefficient of a one-pole low-pass at `hz`: a cheap stand-in for the exact
// 1 - exp(-w), close to it up to a few kHz and stable all the way to Nyquist.
float onePole(double hz) {
    const double w = 2.0 * kPi * hz / kRate;
    return static_cast<float>(w / (1.0 + w));
}

// An exponential fall with time constant `tau` seconds, one sample a call.
class Decay {
public:
    // The multiplier is applied once a sample, so after tau seconds the value has fallen to 1/e,
    // about 0.37. The first call to next() returns exactly 1.
    explicit Decay(double tau) : mul_(std::exp(-1.0 / (tau * kRate))) {}
    double next() {
        const double v = value_;
        value_ *= mul_;
        return v;
    }

private:
    double value_ = 1.0;
    double mul_;
};

// Steps an envelope one sample at a time for a note held `held` seconds.
class EnvelopeRun {
public:
    // The lower limits keep zero times from dividing by zero. The release is at least 2 ms, about
    // 88 frames, so that even a note with no release of its own ends in a ramp; the same limit is
    // used for frames_, so the ramp finishes as the note does.
    EnvelopeRun(const Envelope& env, double held)
        : sustain_(env.sustain),
          decayMul_(std::exp(-1.0 / (std::max(env.decay, 1e-4f) * kRate))),
          attackFrames_(env.attack * kRate),
          perAttackFrame_(1.0 / std::max(env.attack * kRate, 1.0)),
          heldFrames_(held * kRate),
          perReleaseFrame_(1.0 / (std::max(env.release, 0.002f) * kRate)),
          frames_(toFrame(held + std::max(env.release, 0.002f))) {}

    // Frames from the start of the note to the end of its release.
    std::ptrdiff_t frames() const { return frames_; }

    double next() {
        const double n = frame_++;
        double level = 0.0;
        // The decay starts only when the attack is over, since above_ is left alone until then. An
        // attack of 0 skips this branch and starts at full level.
        if (n < attackFrames_) {
            level = n * perAttackFrame_;
        } else {
            level = sustain_ + (1.0 - sustain_) * above_;
            above_ *= decayMul_;
        }
        // The release scales whatever level the note has reached, so letting go during the attack
        // or decay causes no jump. Halfway through the release the factor is 0.5 * 0.5 = 0.25.
        if (n > heldFrames_) {
            const double x = std::min(1.0, (n - heldFrames_) * perReleaseFrame_);
            level *= (1.0 - x) * (1.0 - x);
        }
        return level;
    }

private:
    double sustain_;
    double decayMul_;
    double attackFrames_;
    double perAttackFrame_;
    double heldFrames_;
    double perReleaseFrame_;
    std::ptrdiff_t frames_;
    double frame_ = 0.0;
    double above_ = 1.0;  // share of the level above sustain still to fall
};

// Frames a feedback loop of `delayFrames` needs for its echoes to fall 100 dB.
double ringFrames(double delayFrames, double feedback) {
    // Each trip round the loop multiplies the echo by `feedback`, and 100 dB is a factor of 1e-5.
    // With 0.5 that takes about 16.6 trips, giving 17.6 delays with the first one counted. The cap
    // at 0.999 keeps the logarithm away from zero, and without feedback a single delay is enough.
    if (feedback <= 0.0) return delayFrames;
    return delayFrames * (1.0 + std::log(1e-5) / std::log(std::min(feedback, 0.999)));
}

// Stereo effects run once over a one-shot. Over a loop they first run a
// discarded pass over its last `warmFrames`, so the delay lines hold the
// loop's own tail when the kept pass starts at frame 0.
template <typename Step>
void runOver(Buffer& bus, Step& step, double warmFrames) {
    if (bus.loop) {
        // The warm-up is never longer than one pass of the loop, however long the effect rings.
        const auto warm = std::min(bus.frames(), static_cast<std::size_t>(warmFrames));
        for (std::size_t i = bus.frames() - warm; i < bus.frames(); ++i) {
            // Working on copies leaves the bus unchanged in the discarded pass; only the state
            // inside `step` carries over.
            float l = bus.left[i];
            float r = bus.right[i];
            step(l, r);
        }
    }
    for (std::size_t i = 0; i < bus.frames(); ++i) step(bus.left[i], bus.right[i]);
}

// Drops bar marks and whitespace, so that a character's index in the result is its step number.
std::string stripLayout(std::string_view text) {
    std::string steps;
    for (char c : text) {
        if (c != '|' && std::isspace(static_cast<unsigned char>(c)) == 0) steps.push_back(c);
    }
    return steps;
}

// The views point into `text`, so the characters behind it must outlive the result.
std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
        std::size_t j = i;
        while (j < text.size() && std::isspace(static_cast<unsigned char>(text[j])) == 0) ++j;
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// `last` holds indices because the note vector may reallocate as it grows. It is empty after a
// rest, so a hold there lengthens nothing.
void hold(std::vector<Note>& notes, const std::vector<std::size_t>& last, double stepSeconds) {
    for (std::size_t index : last) notes[index].length += stepSeconds;
}

// A delay line feeding back on itself. The slot is read before it is overwritten, which makes the
// delay exactly the line's length.
struct Comb {
    explicit Comb(std::size_t length) : line(length, 0.0f) {}
    float process(float x, float feedback, float damp) {
        const float y = line[pos];
        // A one-pole low-pass inside the loop: each round trip dulls the echo further, so high
        // frequencies die before low ones. `feedback` has to stay below 1 or the loop would not
        // fade.
        store = y * (1.0f - damp) + store * damp;
        line[pos] = x + store * feedback;
        if (++pos == line.size()) pos = 0;
        return y;
    }
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0.0f;
};

// Thickens the combs' echoes. A single impulse comes out at once as -1, then after each further
// line length as 1, 0.5, 0.25 and so on.
struct AllPass {
    explicit AllPass(std::size_t length) : line(length, 0.0f) {}
    float process(float x) {
        const float delayed = line[pos];
        line[pos] = x + delayed * 0.5f;
        if (++pos == line.size()) pos = 0;
        return delayed - x;
    }
    std::vector<float> line;
    std::size_t pos = 0;
};

// The classic Schroeder layout: parallel damped combs whose lengths stand in
// no simple ratio, so their echoes do not pile up into a metallic ring, shared
// by both sides, then an all-pass chain per side that spreads them in stereo.
struct Room {
    // The right side's all-pass lines are each 23 frames longer than the left's, so the two
    // outputs differ although the same comb sum feeds both.
    Room()
        : combs{Comb(1116), Comb(1277), Comb(1422), Comb(1557)},
          passesL{AllPass(556), AllPass(441)},
          passesR{AllPass(579), AllPass(464)} {}
    void process(float x, float feedback, float& outL, float& outR) {
        float sum = 0.0f;
        for (Comb& comb : combs) sum += comb.process(x, feedback, 0.3f);
        outL = passesL[1].process(passesL[0].process(sum));
        outR = passesR[1].process(passesR[0].process(sum));
    }
    std::array<Comb, 4> combs;
    std::array<AllPass, 2> passesL;
    std::array<AllPass, 2> passesR;
};

}  // namespace

// A bus has at least one frame, which the modulo in add() and addSignal() and the last-frame index
// in fadeEdges() rely on. `right` copies the size of `left`, so `left` must stay declared first.
Buffer::Buffer(double seconds, bool loops)
    : left(static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, toFrame(seconds))), 0.0f),
      right(left.size(), 0.0f),
      loop(loops) {}

void Buffer::add(std::ptrdiff_t frame, float l, float r) {
    const auto count = static_cast<std::ptrdiff_t>(frames());
    if (frame < 0 || frame >= count) {
        if (!loop) return;
        // The remainder keeps the sign of the frame: in a bus of 10 frames, -3 gives -3 and is
        // then lifted to 7.
        frame %= count;
        if (frame < 0) frame += count;
    }
    left[static_cast<std::size_t>(frame)] += l;
    right[static_cast<std::size_t>(frame)] += r;
}

void Buffer::mix(const Buffer& other, float gain) {
    // Only the overlap is mixed; a longer `other` is cut here even when this bus loops.
    const std::size_t count = std::min(frames(), other.frames());
    for (std::size_t i = 0; i < count; ++i) {
        left[i] += other.left[i] * gain;
        right[i] += other.right[i] * gain;
    }
}

Pan::Pan(float position) {
    // Maps -1..1 to a quarter turn, so the squares of the two gains add up to 1. The centre gives
    // 0.7071 on both sides, and -1 gives 1 and 0.
    const double angle = (std::clamp(position, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    left = static_cast<float>(std::cos(angle));
    right = static_cast<float>(std::sin(angle));
}

float Noise::next() {
    // These shifts never turn a non-zero state into zero, and zero would repeat forever, which is
    // why the constructor replaces a zero seed.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from -1 up to just below 1.
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Noise::uniform(float lo, float hi) { return lo + (next() * 0.5f + 0.5f) * (hi - lo); }

float sine(double phase) { return tableSine(wrapPhase(phase)); }

namespace {

inline float waveSample(Wave wave, double phase, double step) {
    switch (wave) {
        case Wave::Sine:
            return tableSine(phase);
        case Wave::Triangle:
            // Starts at its peak: 1 at phase 0, -1 at phase 0.5. It has no jumps, so it needs no
            // step correction.
            return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
        case Wave::Saw:
            return static_cast<float>(2.0 * phase - 1.0 - polyBlep(phase, step));
        case Wave::Square:
            // The rising edge at phase 0 adds a correction and the falling edge at 0.5 subtracts
            // one; shifting the phase by half a turn moves that edge to 0, where polyBlep expects
            // it.
            return static_cast<float>((phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, step) -
                                      polyBlep(wrapPhase(phase + 0.5), step));
        // The raw pulse averages 0.25 - 0.75 = -0.5, so the shifted wave swings between 1.5 and
        // -0.5.
        case Wave::Pulse:  // +0.5 takes out the offset of a 25 % duty cycle
            return static_cast<float>((phase < 0.25 ? 1.0 : -1.0) + polyBlep(phase, step) -
                                      polyBlep(wrapPhase(phase + 0.75), step) + 0.5);
    }
    return 0.0f;
}

}  // namespace

float oscillator(Wave wave, double phase, double step) { return waveSample(wave, phase, step); }

double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

int midiFromName(std::string_view name) {
    static constexpr std::array<int, 7> kSemitone = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name.size() < 2) return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = kSemitone[static_cast<std::size_t>(letter - 'A')];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') {
        // An accidental may cross the octave: "Cb4" has semitone -1 and becomes 59, the same note
        // as "B3".
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= name.size()) return -1;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) return -1;
        octave = octave * 10 + (name[i] - '0');
        // Leaving here also keeps a long run of digits from overflowing the integer.
        if (octave > 9) return -1;
    }
    // "Bb5" gives 12 * 6 + 10 = 82. The range check still matters for octave 9, where "G9" is 127
    // but "A9" would be 129.
    const int midi = 12 * (octave + 1) + semitone;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

std::vector<int> chord(std::string_view names) {
    std::vector<int> notes;
    for (std::string_view token : tokens(names)) {
        const int midi = midiFromName(token);
        if (midi >= 0) notes.push_back(midi);
    }
    return notes;
}

// With steps of 0.5 s, "C4 - . E4" gives C4 at 0 s lasting 1 s and E4 at 1.5 s. Starts are
// multiplied out from the step count, so rounding errors do not build up over a long melody.
std::vector<Note> parseNotes(std::string_view text, double stepSeconds, double startSeconds) {
    std::vector<Note> notes;
    std::vector<std::size_t> last;
    int step = 0;
    for (std::string_view token : tokens(text)) {
        if (token == "|") continue;
        if (token == "-") {
            hold(notes, last, stepSeconds);
            ++step;
            continue;
        }
        // Cleared before the token is read, so a rest or unknown token also ends what a later "-"
        // could hold.
        last.clear();
        std::size_t begin = 0;
        // A piece may be empty, as after the '+' in "C4+"; midiFromName rejects it and the other
        // notes still sound.
        while (begin <= token.size()) {
            std::size_t end = token.find('+', begin);
            if (end == std::string_view::npos) end = token.size();
            const int midi = midiFromName(token.substr(begin, end - begin));
            if (midi >= 0) {
                last.push_back(notes.size());
                notes.push_back({startSeconds + step * stepSeconds, stepSeconds, midi, 1.0f});
            }
            begin = end + 1;
        }
        ++step;
    }
    return notes;
}

std::vector<Note> sequenceChords(const std::vector<std::vector<int>>& progression, std::string_view rhythm,
                                 double stepSeconds, int stepsPerBar) {
    const std::string steps = stripLayout(rhythm);
    std::vector<Note> notes;
    if (steps.empty() || stepsPerBar <= 0) return notes;
    std::vector<std::size_t> last;
    const auto total = static_cast<std::size_t>(stepsPerBar) * progression.size();
    for (std::size_t s = 0; s < total; ++s) {
        // The rhythm wraps on its own length, not on the bar, so a 12-step rhythm over 16-step
        // bars starts at a different place in each of the first four bars.
        const char c = steps[s % steps.size()];
        std::vector<int> bar = progression[s / static_cast<std::size_t>(stepsPerBar)];
        std::sort(bar.begin(), bar.end());
        const double start = static_cast<double>(s) * stepSeconds;
        // Handled before `last` is cleared. A hold at the start of a bar therefore prolongs the
        // previous chord and does not strike the new one.
        if (c == '-') {
            hold(notes, last, stepSeconds);
            continue;
        }
        last.clear();
        if (bar.empty()) continue;
        if (c == 'x') {
            for (int midi : bar) {
                last.push_back(notes.size());
                notes.push_back({start, stepSeconds, midi, 1.0f});
            }
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            const auto index = static_cast<std::size_t>(c - '0');
            // For the sorted chord 57, 60, 64 the digit 4 picks index 1 and adds one octave: 60 +
            // 12 = 72.
            const int midi = bar[index % bar.size()] + 12 * static_cast<int>(index / bar.size());
            last.push_back(notes.size());
            notes.push_back({start, stepSeconds, midi, 1.0f});
        }
    }
    return notes;
}

std::vector<Note> parseHits(std::string_view text, double stepSeconds, double startSeconds) {
    std::vector<Note> hits;
    const std::string steps = stripLayout(text);
    for (std::size_t s = 0; s < steps.size(); ++s) {
        if (steps[s] != 'x' && steps[s] != 'o') continue;
        // The pitch is a placeholder 0; start and velocity carry the hit.
        hits.push_back({startSeconds + static_cast<double>(s) * stepSeconds, stepSeconds, 0,
                        steps[s] == 'x' ? 1.0f : 0.5f});
    }
    return hits;
}

void playNote(Buffer& out, const Instrument& ins, double start, double held, double hz, float velocity) {
    if (hz <= 0.0 || held < 0.0) return;
    // Pitch bend and filter cutoff change slowly: worked out once per block of
    // this many samples, which keeps the per-sample loop to oscillators and filter.
    constexpr std::ptrdiff_t kControlBlock = 16;
    EnvelopeRun level(ins.env, held);
    // A per-sample factor that multiplies up to `glide` over glideTime. glideFrames stops it
    // there, and the pitch then stays where it arrived.
    const double glideMul =
        std::pow(static_cast<double>(ins.glide), 1.0 / (std::max(ins.glideTime, 1e-4f) * kRate));
    const auto glideFrames = ins.glide != 1.0f ? toFrame(ins.glideTime) : 0;
    const double ratio2 = ins.ratio2 * std::pow(2.0, ins.detuneCents / 1200.0);
    // For small depths a shift in cents is nearly linear in frequency, so 20 cents becomes a swing
    // of about 1.2 % without a pow() per block.
    const double vibratoDepth = ins.vibratoCents * std::log(2.0) / 1200.0;
    // The highest cutoff the envelope can reach decides this. At 18000 Hz or more, which includes
    // the defaults, the filter is skipped altogether.
    const bool filtered = ins.cutoff + ins.cutoffEnv < 18000.0f;
    const bool second = ins.mix2 > 0.0f;

    std::vector<float> voice(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, level.frames())));
    double hzNow = hz;
    double phase1 = 0.0;
    double phase2 = 0.0;
    double step1 = hz / kRate;
    float a = 1.0f;
    float low1 = 0.0f;
    float low2 = 0.0f;
    for (std::size_t n = 0; n < voice.size(); ++n) {
        // Advanced on every sample, not once a block, because the envelope counts its own calls.
        // The value also drives the cutoff below.
        const double gain = level.next();
        if (n % kControlBlock == 0) {
            double bend = 1.0;
            if (vibratoDepth > 0.0) {
                const double t = static_cast<double>(n) / kRate;
                const double fadeIn = ins.vibratoDelay > 0.0f ? std::min(1.0, t / ins.vibratoDelay) : 1.0;
                bend += vibratoDepth * fadeIn * sine(t * ins.vibratoHz);
            }
            step1 = hzNow * bend / kRate;
            if (filtered) a = onePole(ins.cutoff + ins.cutoffEnv * gain);
        }

        float s = waveSample(ins.wave, phase1, step1);
        phase1 += step1;
        if (phase1 >= 1.0) phase1 -= 1.0;
        if (second) {
            // Taken from the bent step, so vibrato and glide move both oscillators together.
            const double step2 = step1 * ratio2;
            s = s * (1.0f - ins.mix2) + waveSample(ins.wave2, phase2, step2) * ins.mix2;
            phase2 += step2;
            // A high frequency ratio can advance this phase by more than one turn a sample, so a
            // single subtraction would not be enough.
            if (phase2 >= 1.0) phase2 = wrapPhase(phase2);
        }
        if (filtered) {
            // Two one-pole stages in series give the two-pole slope; both share the coefficient
            // last computed at a block start.
            low1 += a * (s - low1);
            low2 += a * (low1 - low2);
            s = low2;
        }
        // The glide advances every sample although the pitch is read once a block, so its total
        // does not depend on the block size.
        if (static_cast<std::ptrdiff_t>(n) < glideFrames) hzNow *= glideMul;
        voice[n] = s * static_cast<float>(gain);
    }
    // The voice is rendered in mono first, leaving panning and wrapping round the loop to
    // addSignal.
    addSignal(out, voice, toFrame(start), ins.gain * velocity, ins.pan);
}

void playNotes(Buffer& out, const Instrument& instrument, const std::vector<Note>& notes) {
    for (const Note& note : notes) {
        // The gate shortens only the held part; the release follows it. A 0.5 s note with a gate
        // of 0.8 is let go after 0.4 s.
        playNote(out, instrument, note.start, note.length * instrument.gate, midiHz(note.midi),
                 note.velocity);
    }
}

void playBell(Buffer& out, double start, double hz, double decaySeconds, float gain, float pan) {
    struct Partial {
        double ratio;
        float amplitude;
        double decayScale;
    };
    static constexpr std::array<Partial, 6> kPartials = {{
        {1.0, 1.0f, 1.0},
        {2.0, 0.5f, 0.6},
        {3.0, 0.3f, 0.4},
        {4.2, 0.22f, 0.3},
        {5.4, 0.15f, 0.22},
        {6.8, 0.1f, 0.16},
    }};
    const Pan p(pan);
    const std::ptrdiff_t first = toFrame(start);
    for (const Partial& partial : kPartials) {
        const double f = hz * partial.ratio;
        // The ratios ascend, so every later partial would be too high as well. At 3000 Hz the
        // fifth would lie at 16200 Hz, leaving four.
        if (f > 16000.0) break;
        const double tau = decaySeconds * partial.decayScale;
        const double length = 6.0 * tau;
        const auto count = toFrame(length);
        const double fall = std::exp(-1.0 / (tau * kRate));
        double level = 1.0;
        for (std::ptrdiff_t n = 0; n < count; ++n) {
            const double t = static_cast<double>(n) / kRate;
            // After six time constants the exponential still stands at about 0.25 %; the linear
            // factor takes it to zero so the partial does not end in a step. The 1.5 ms rise
            // softens the strike.
            const double shape = std::min(1.0, t / 0.0015) * (1.0 - t / length);
            const float v = sine(f * t) * static_cast<float>(level * shape) * partial.amplitude * gain;
            level *= fall;
            out.add(first + n, v * p.left, v * p.right);
        }
    }
}

void kick(Buffer& out, double start, float gain) {
    constexpr double kLength = 0.4;
    const auto count = toFrame(kLength);
    const std::ptrdiff_t first = toFrame(start);
    double phase = 0.0;
    Decay sweep(0.035);
    Decay fall(0.16);
    for (std::ptrdiff_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        // The pitch drops from 158 Hz towards 48 Hz and is near 88 Hz after 35 ms.
        const double hz = 48.0 + 110.0 * sweep.next();
        const double level = std::min(1.0, t / 0.001) * fall.next() * (1.0 - t / kLength);
        const float v = sine(phase) * static_cast<float>(level) * gain;
        // The phase is summed step by step because the frequency keeps changing; multiplying the
        // current frequency by the time would distort the sweep.
        phase += hz / kRate;
        out.add(first + n, v * 0.7071f, v * 0.7071f);
    }
}

void snare(Buffer& out, Noise& noise, double start, float gain, float pan) {
    constexpr double kLength = 0.25;
    const auto count = toFrame(kLength);
    const std::ptrdiff_t first = toFrame(start);
    const Pan p(pan);
    const float a = onePole(1500.0);
    float low = 0.0f;
    Decay bodyFall(0.05);
    Decay rattleFall(0.07);
    for (std::ptrdiff_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double fade = std::min(1.0, t / 0.001) * (1.0 - t / kLength);
        const float white = noise.next();
        // Tracks the low part of the noise, which is subtracted below to leave only the bright
        // rattle beside the 190 Hz body.
        low += a * (white - low);
        const double body = 0.6 * sine(190.0 * t) * bodyFall.next();
        const double rattle = (white - low) * rattleFall.next();
        const auto v = static_cast<float>((body + rattle) * fade) * gain;
        out.add(first + n, v * p.left, v * p.right);
    }
}

void hat(Buffer& out, Noise& noise, double start, float gain, float pan, bool open) {
    const double tau = open ? 0.12 : 0.022;
    const double length = open ? 0.45 : 0.09;
    const auto count = toFrame(length);
    const std::ptrdiff_t first = toFrame(start);
    const Pan p(pan);
    const float a = onePole(6500.0);
    float low1 = 0.0f;
    float low2 = 0.0f;
    Decay fall(tau);
    for (std::ptrdiff_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / kRate;
        // One value is drawn per frame, so an open hat uses up more noise than a closed one.
        // Switching between them changes what later voices sharing the generator sound like.
        const float white = noise.next();
        low1 += a * (white - low1);
        low2 += a * (low1 - low2);
        const double level = std::min(1.0, t / 0.0005) * fall.next() * (1.0 - t / length);
        const auto v = static_cast<float>((white - low2) * level) * gain;
        out.add(first + n, v * p.left, v * p.right);
    }
}

// Dividing by a0 here spares process() a division per sample. The stored history is not reset, so
// a filter can be retuned in the middle of a signal.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
    b0_ = static_cast<float>(b0 / a0);
    b1_ = static_cast<float>(b1 / a0);
    b2_ = static_cast<float>(b2 / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
}

void Biquad::lowPass(double hz, double q) {
    // Clamping to between 10 Hz and 45 % of the sample rate keeps sin(w) positive. With a `q`
    // above zero, alpha is then positive too, which keeps the filter stable.
    const double w = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    set((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::highPass(double hz, double q) {
    const double w = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    set((1.0 + c) / 2.0, -(1.0 + c), (1.0 + c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

void Biquad::bandPass(double hz, double q) {
    const double w = 2.0 * kPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    set(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * std::cos(w), 1.0 - alpha);
}

float Biquad::process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older values must move first; the other way round, both history slots would hold the
    // newest sample.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void filterSignal(std::vector<float>& signal, Biquad& filter, bool loop) {
    if (loop) {
        // The outputs are thrown away and `signal` is untouched; only the filter's history
        // matters. Without `loop`, filtering starts from whatever history the filter already
        // carries.
        for (float x : signal) filter.process(x);
    }
    for (float& x : signal) x = filter.process(x);
}

void addSignal(Buffer& out, const std::vector<float>& signal, std::ptrdiff_t startFrame, float gain,
               float pan) {
    const Pan p(pan);
    const float gl = gain * p.left;
    const float gr = gain * p.right;
    const auto frames = static_cast<std::ptrdiff_t>(out.frames());
    std::size_t i = 0;
    while (i < signal.size()) {
        // Each pass copies the run that fits before the bus's end, then wraps or stops.
        std::ptrdiff_t at = startFrame + static_cast<std::ptrdiff_t>(i);
        if (at < 0 || at >= frames) {
            if (!out.loop) {
                if (at >= frames) return;
                // Skips the part before the bus begins: a start at -100 moves to sample 100, which
                // then lands on frame 0.
                i += static_cast<std::size_t>(-at);
                continue;
            }
            at %= frames;
            if (at < 0) at += frames;
        }
        // At least one sample is copied each time, so the loop always advances. A signal longer
        // than a looping bus wraps repeatedly and is summed over itself.
        const std::size_t run = std::min(signal.size() - i, static_cast<std::size_t>(frames - at));
        float* left = out.left.data() + at;
        float* right = out.right.data() + at;
        const float* in = signal.data() + i;
        for (std::size_t k = 0; k < run; ++k) {
            left[k] += in[k] * gl;
            right[k] += in[k] * gr;
        }
        i += run;
    }
}

void echo(Buffer& bus, double delaySeconds, float feedback, float wet, bool pingPong) {
    const auto length = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, toFrame(delaySeconds)));
    std::vector<float> lineL(length, 0.0f);
    std::vector<float> lineR(length, 0.0f);
    std::size_t pos = 0;
    auto step = [&](float& l, float& r) {
        // Both slots are read before being written, so the delay is `length` frames. The lines are
        // also fed before the wet signal is added below; otherwise the echo would be fed back
        // twice.
        const float dl = lineL[pos];
        const float dr = lineR[pos];
        if (pingPong) {
            // The input enters the left line as mono, and each line feeds the other. The first
            // repeat is heard on the left, the second on the right at `feedback` times the level,
            // the third on the left again.
            lineL[pos] = (l + r) * 0.5f + dr * feedback;
            lineR[pos] = dl * feedback;
        } else {
            lineL[pos] = l + dl * feedback;
            lineR[pos] = r + dr * feedback;
        }
        if (++pos == length) pos = 0;
        l += dl * wet;
        r += dr * wet;
    };
    runOver(bus, step, ringFrames(static_cast<double>(length), feedback));
}

void reverb(Buffer& bus, float wet, float size) {
    Room room;
    // Feedback runs from 0.7 to 0.98, so even the largest size still dies away; a size of 0.5
    // gives 0.84.
    const float feedback = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    auto step = [&](float& l, float& r) {
        float outL = 0.0f;
        float outR = 0.0f;
        // The small input gain offsets the build-up in the four summed combs, where a steady
        // signal grows by 1 / (1 - feedback), up to 50 times in each.
        room.process((l + r) * 0.015f, feedback, outL, outR);
        l += outL * wet;
        r += outR * wet;
    };
    runOver(bus, step, ringFrames(1600.0, feedback));  // the longest comb
}

void normalise(Buffer& bus, float peak) {
    float loudest = 0.0f;
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        loudest = std::max({loudest, std::abs(bus.left[i]), std::abs(bus.right[i])});
    }
    // A silent bus is left as it is, since there is no peak to divide by.
    if (loudest <= 0.0f) return;
    // One factor serves both channels, which preserves the stereo balance.
    const float scale = peak / loudest;
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        bus.left[i] *= scale;
        bus.right[i] *= scale;
    }
}

void saturate(Buffer& bus, float drive) {
    // The curve reaches exactly 1 at an input of 3 and is flat there, hence the upper limit. At
    // drive 3, a sample at a third of the peak comes out at 28 / 36, about 0.78, while the peak
    // becomes 1, so quieter parts gain on the hits.
    normalise(bus, std::clamp(drive, 1.0f, 3.0f));
    // A rational approximation of tanh, close enough below 3 and far cheaper.
    auto bend = [](float x) { return x * (27.0f + x * x) / (27.0f + 9.0f * x * x); };
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        bus.left[i] = bend(bus.left[i]);
        bus.right[i] = bend(bus.right[i]);
    }
}

void fadeEdges(Buffer& bus, double inSeconds, double outSeconds) {
    const std::size_t frames = bus.frames();
    // Each ramp lasts at least one frame, which avoids dividing by zero and makes the first and
    // last frames silent. On a very short bus the ramps may overlap, and their gains multiply.
    const auto in =
        std::min(frames, static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, toFrame(inSeconds))));
    const auto out =
        std::min(frames, static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, toFrame(outSeconds))));
    for (std::size_t i = 0; i < in; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(in);
        bus.left[i] *= g;
        bus.right[i] *= g;
    }
    for (std::size_t i = 0; i < out; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(out);  // 0 on the last frame
        const std::size_t at = frames - 1 - i;
        bus.left[at] *= x * x;
        bus.right[at] *= x * x;
    }
}

double loopHz(double hz, double seconds) {
    if (seconds <= 0.0) return hz;
    // At 3.3 Hz over 2 s, 6.6 cycles round to 7, giving 3.5 Hz. At least one cycle is kept, so a
    // very slow modulation speeds up instead of stopping at 0 Hz.
    return std::max(1.0, std::round(hz * seconds)) / seconds;
}

ww::AudioClipPtr toClip(const Buffer& bus, std::string name) {
    auto clip = std::make_shared<ww::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = ww::AudioClip::kSampleRate;
    clip->channels = 2;
    clip->samples.resize(bus.frames() * 2);
    auto pcm = [](float x) {
        // Clamping comes first because converting a float outside the 16-bit range is undefined.
        const float v = std::clamp(x, -1.0f, 1.0f) * 32767.0f;
        // The cast truncates towards zero, so half a unit is added away from zero to round to
        // nearest: 0.5 becomes 16384 and -0.5 becomes -16384.
        return static_cast<std::int16_t>(v < 0.0f ? v - 0.5f : v + 0.5f);
    };
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        clip->samples[2 * i] = pcm(bus.left[i]);
        clip->samples[2 * i + 1] = pcm(bus.right[i]);
    }
    return clip;
}

}  // namespace art::synth
