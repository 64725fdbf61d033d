#pragma once
// The small synthesiser behind the game's sounds and music: oscillators,
// envelopes, filters, seeded noise, drums, a text sequencer and a few effects,
// all mixing into a float stereo bus that becomes a 16-bit clip at the end.
// Everything is deterministic: noise comes from a generator the caller seeds.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace art::synth {

inline constexpr double kRate = ww::AudioClip::kSampleRate;

// Float stereo mix bus, nominal range -1..1. A looping bus wraps writes past
// its end round to its start, so a note or echo that rings over the loop point
// sounds at the top of the next pass, exactly as it would when played looped.
// A one-shot bus drops them.
struct Buffer {
    Buffer(double seconds, bool loop);

    std::size_t frames() const { return left.size(); }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
    // Adds a frame at `frame`, which may lie outside the bus (see above).
    void add(std::ptrdiff_t frame, float l, float r);
    // Mixes `other` in, scaled by `gain`, starting at frame 0.
    void mix(const Buffer& other, float gain);

    std::vector<float> left;
    std::vector<float> right;
    bool loop;
};

// Equal-power gains for a pan position from -1 (left) to 1 (right).
struct Pan {
    explicit Pan(float position);
    float left;
    float right;
};

// White noise in -1..1 from a 32-bit xorshift generator.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    float next();
    // Uniform in [lo, hi).
    float uniform(float lo, float hi);

private:
    std::uint32_t state_;
};

// Sine of a phase given in cycles (1.0 = a full turn), from a table.
float sine(double phase);

enum class Wave { Sine, Triangle, Saw, Square, Pulse };  // Pulse has a 25 % duty cycle

// One sample of `wave` at `phase` in [0, 1); `step` is the phase advance per
// sample, used to round off the steps of saw and square so high notes do not alias.
float oscillator(Wave wave, double phase, double step);

// Level of a note over time: a linear rise, an exponential fall towards the
// sustain level, and once the note is let go a smooth fall to silence.
struct Envelope {
    float attack = 0.005f;  // s to reach full level
    float decay = 0.3f;     // s, time constant of the fall to the sustain level
    float sustain = 0.7f;   // 0..1, level while held
    float release = 0.15f;  // s from letting go to silence
};

// A playable voice: two oscillators, a two-pole low-pass whose cutoff follows
// the envelope, vibrato, and an optional pitch glide.
struct Instrument {
    Wave wave = Wave::Sine;
    Wave wave2 = Wave::Sine;
    float mix2 = 0.0f;         // 0..1 share of the second oscillator
    float ratio2 = 1.0f;       // frequency ratio of the second oscillator
    float detuneCents = 0.0f;  // extra detune of the second oscillator
    float cutoff = 18000.0f;   // Hz, low-pass cutoff with the envelope at rest
    float cutoffEnv = 0.0f;    // Hz added to the cutoff at full envelope level
    Envelope env;
    float gain = 0.3f;
    float pan = 0.0f;  // -1..1
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float vibratoDelay = 0.0f;  // s before the vibrato is fully in
    float glide = 1.0f;         // pitch ratio reached after glideTime; 1 keeps the pitch
    float glideTime = 0.1f;     // s
    float gate = 1.0f;          // share of a sequenced note's written length that is held
};

// A note of a sequence: start and held length in seconds, pitch as a MIDI number.
struct Note {
    double start;
    double length;
    int midi;
    float velocity;
};

double midiHz(double midi);

// MIDI number of a note name such as "C4" (middle C, 60), "F#3" or "Bb5";
// -1 when the text is not a note.
int midiFromName(std::string_view name);

// The notes named in `names`, separated by spaces ("A2 E3 A3"); unknown names are skipped.
std::vector<int> chord(std::string_view names);

// Melody notation, one token a step: a note name ("E5"), several joined by
// '+' to sound together ("C4+E4+G4"), "-" to hold the notes before for one
// more step, "." for a rest; "|" marks a bar and takes no time. Unknown
// tokens rest.
std::vector<Note> parseNotes(std::string_view text, double stepSeconds, double startSeconds = 0.0);

// Plays a rhythm over a chord progression, one chord a bar of `stepsPerBar`
// steps. Each character of `rhythm` is a step ('x' the whole chord, a digit
// the chord's note of that index counted upwards and continuing an octave up
// past the top, '-' hold, '.' rest; spaces and '|' take no time). The rhythm
// repeats until the progression ends.
std::vector<Note> sequenceChords(const std::vector<std::vector<int>>& progression, std::string_view rhythm,
                                 double stepSeconds, int stepsPerBar);

// Drum notation, one character a step: 'x' a hit, 'o' a soft hit, anything
// else a rest; spaces and '|' take no time. Returns start and velocity.
std::vector<Note> parseHits(std::string_view text, double stepSeconds, double startSeconds = 0.0);

// One note from `start` s, held `held` s and then let go over the envelope's
// release; `velocity` scales the instrument's gain.
void playNote(Buffer& out, const Instrument& instrument, double start, double held, double hz,
              float velocity = 1.0f);
// Plays each note for `gate` of its written length.
void playNotes(Buffer& out, const Instrument& instrument, const std::vector<Note>& notes);

// A struck bell or chime: inharmonic partials that die away, high ones first.
void playBell(Buffer& out, double start, double hz, double decaySeconds, float gain, float pan);

// Drum voices; each reads its noise from `noise`.
void kick(Buffer& out, double start, float gain);
void snare(Buffer& out, Noise& noise, double start, float gain, float pan);
void hat(Buffer& out, Noise& noise, double start, float gain, float pan, bool open);

// Second-order filter (RBJ cookbook forms), direct form I.
class Biquad {
public:
    void lowPass(double hz, double q);
    void highPass(double hz, double q);
    void bandPass(double hz, double q);  // 0 dB at the centre
    float process(float x);

private:
    void set(double b0, double b1, double b2, double a0, double a1, double a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Runs `filter` over a mono signal in place. When `loop` is set it first runs
// one silent pass so the filter starts in the state the end of the signal leaves
// it in, and the filtered loop joins without a step.
void filterSignal(std::vector<float>& signal, Biquad& filter, bool loop);

// Mono signal placed in the bus with a pan position.
void addSignal(Buffer& out, const std::vector<float>& signal, std::ptrdiff_t startFrame, float gain,
               float pan);

// Feedback echo; `pingPong` sends each repeat to the other side.
void echo(Buffer& bus, double delaySeconds, float feedback, float wet, bool pingPong);
// A small room: parallel damped combs into series all-passes, per channel.
void reverb(Buffer& bus, float wet, float size);

// Scales the bus so its loudest sample has magnitude `peak`.
void normalise(Buffer& bus, float peak);
// Gentle saturation of the loudest moments: the bus is scaled so its peak is
// `drive` (1..3), then bent by a soft curve, so drum hits no longer set the
// level of a whole mix on their own. Follow with normalise().
void saturate(Buffer& bus, float drive);
// Ramps the first and last moments of a one-shot to silence so it starts and ends without a click.
void fadeEdges(Buffer& bus, double inSeconds, double outSeconds);

// Whole cycles of `hz` over `seconds` rounded to the nearest count, as a
// frequency: a steady tone or modulation at it repeats exactly every loop.
double loopHz(double hz, double seconds);

ww::AudioClipPtr toClip(const Buffer& bus, std::string name);

}  // namespace art::synth
