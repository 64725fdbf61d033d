/*
 * Turns each Cue into a finished audio clip, computed from oscillators and noise rather than
 * loaded. makeSound picks the renderer; the renderer mixes notes, noise bursts and drones into a
 * Buffer, and finishCue fades, normalises and names the result. The three music buses skip
 * finishCue because they arrive already levelled. A cue that uses noise owns a generator with a
 * fixed seed and hands it to the helpers by reference, so adding or moving a draw changes the
 * noise that follows in that cue. Looping cues need their length, frequencies and event times to
 * agree with the loop.
 */
#include "art/Sounds.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "art/Music.h"
#include "art/Synth.h"

namespace art {

namespace {

using namespace synth;

// Normalised peaks: below the 0.9 ceiling, and lower for sounds that carry
// far at a given peak (hiss, hum) so no cue jumps out at one volume setting.
// The music sets its own (Music.cpp).
constexpr float kPeakCue = 0.85f;
// The wheel, engine, denting and stickering loops share this; lightTool passes its own 0.65 and
// paintingTool uses kPeakHiss.
constexpr float kPeakTool = 0.75f;
constexpr float kPeakHiss = 0.55f;

// A length in frames, rounded to the nearest one. The result is unsigned, so seconds must not be
// negative.
std::size_t toFrames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// The signed counterpart of toFrames, for positions in a bus rather than lengths.
std::ptrdiff_t frameAt(double seconds) { return static_cast<std::ptrdiff_t>(std::lround(seconds * kRate)); }

// A burst of noise with an exponential fall, through a band-pass: the raw
// material of clicks, knocks and crackle.
std::vector<float> noiseBurst(Noise& noise, double seconds, double tau, double hz, double q) {
    std::vector<float> burst(toFrames(seconds));
    for (std::size_t i = 0; i < burst.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The exponential alone would be cut off at a non-zero level, so the linear factor brings
        // it to zero at the end. With seconds 0.012 and tau 0.002, halfway through gives exp(-3) *
        // 0.5, about 0.025.
        burst[i] = noise.next() * static_cast<float>(std::exp(-t / tau) * (1.0 - t / seconds));
    }
    Biquad band;
    band.bandPass(hz, q);
    // Here false means a plain pass from start to end; the looped helpers pass true to filter
    // round the loop point.
    filterSignal(burst, band, false);
    return burst;
}

// A steady sawtooth that repeats exactly every `loopSeconds`, low-passed round
// the loop so its start continues its end.
std::vector<float> loopedDrone(double hz, double loopSeconds, double cutoff, double wobbleHz, float wobble) {
    const std::size_t frames = toFrames(loopSeconds);
    // Both the tone and its wobble go through loopHz, since a fractional cycle left over in either
    // would be heard as a step at the loop point.
    const double f = loopHz(hz, loopSeconds);
    const double w = loopHz(wobbleHz, loopSeconds);
    std::vector<float> drone(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Only the fractional part of the cycle count is kept, so the phase stays in [0, 1).
        const double phase = f * t - std::floor(f * t);
        // The wobble only lowers the level: the factor runs from 1 - 2 * wobble up to 1, so 0.3
        // gives 0.4 to 1.0.
        drone[i] = oscillator(Wave::Saw, phase, f / kRate) * (1.0f - wobble + wobble * sine(w * t));
    }
    Biquad low;
    low.lowPass(cutoff, 0.7);
    filterSignal(drone, low, true);
    return drone;
}

// Noise confined between lowCut and highCut, so lowCut sets the high-pass and highCut the
// low-pass. Raw noise has no seam, as its samples are unrelated; the filters' memory would create
// one, which is why both run round the loop.
std::vector<float> loopedNoise(Noise& noise, double loopSeconds, double lowCut, double highCut) {
    std::vector<float> hiss(toFrames(loopSeconds));
    for (float& x : hiss) x = noise.next();
    Biquad high;
    high.highPass(lowCut, 0.7);
    filterSignal(hiss, high, true);
    Biquad low;
    low.lowPass(highCut, 0.7);
    filterSignal(hiss, low, true);
    return hiss;
}

// Last step of every cue rendered here. Fading comes before normalising so that the peak is
// measured on what will be heard. A looping bus gets no fade, as that would leave a dip at each
// repeat. Because the whole bus is rescaled, the gains inside a cue set only the balance between
// its parts.
ww::AudioClipPtr finishCue(Buffer& bus, Cue cue, float peak) {
    if (!bus.loop) fadeEdges(bus, 0.001, 0.02);
    normalise(bus, peak);
    return toClip(bus, std::string(cueName(cue)));
}

// ---- interface cues and jingles ----

ww::AudioClipPtr buttonClick() {
    Buffer bus(0.09, false);
    Noise noise(0xC11C);
    Instrument tick;
    // The values are attack, decay, sustain and release. With sustain at 0 the note dies away by
    // its decay even while it is still held, which suits struck sounds.
    tick.env = {0.0008f, 0.018f, 0.0f, 0.02f};
    tick.gain = 0.8f;
    // Glide is a ratio on the starting pitch: 1900 Hz falls towards 1900 * 0.55 = 1045 Hz.
    tick.glide = 0.55f;
    tick.glideTime = 0.03f;
    playNote(bus, tick, 0.0, 0.05, 1900.0);
    Instrument body;
    body.wave = Wave::Triangle;
    body.env = {0.001f, 0.03f, 0.0f, 0.03f};
    body.gain = 0.4f;
    body.glide = 0.8f;
    playNote(bus, body, 0.0, 0.05, 620.0);
    addSignal(bus, noiseBurst(noise, 0.006, 0.0012, 4500.0, 0.8), 0, 0.5f, 0.0f);
    return finishCue(bus, Cue::ButtonClick, 0.8f);
}

// A band of noise swept upwards and across, closed by a pop.
ww::AudioClipPtr dialogueBox() {
    constexpr double kWhoosh = 0.3;
    Buffer bus(0.42, false);
    Noise noise(0xD1A1);
    Biquad band;
    const std::size_t frames = toFrames(kWhoosh);
    for (std::size_t i = 0; i < frames; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(frames);
        // The centre rises by equal ratios, from 500 Hz through about 1320 Hz at the midpoint
        // towards 3500 Hz. Retuning every 32 frames saves work in the inner loop, and frame 0 is
        // included, so the filter is tuned before its first sample.
        if (i % 32 == 0) band.bandPass(500.0 * std::pow(7.0, x), 1.4);
        // Squared, the sine starts and ends not only at zero but also with zero slope, so the
        // whoosh has no audible edge.
        const double swell = std::sin(std::numbers::pi * x);
        const float v = band.process(noise.next()) * static_cast<float>(swell * swell);
        const Pan pan(static_cast<float>(x * 0.8 - 0.4));
        bus.add(static_cast<std::ptrdiff_t>(i), v * pan.left, v * pan.right);
    }
    Instrument pop;
    pop.env = {0.002f, 0.05f, 0.0f, 0.06f};
    pop.gain = 0.35f;
    pop.glide = 1.7f;
    pop.glideTime = 0.04f;
    pop.pan = 0.3f;
    // Starts at 0.24 s, before the whoosh ends at 0.3 s, so the two overlap instead of leaving a
    // gap.
    playNote(bus, pop, 0.24, 0.06, 520.0);
    return finishCue(bus, Cue::DialogueBox, kPeakCue);
}

// The horn voice of levelComplete. It is returned by value, so the pad can change its gain and pan
// without touching the lead.
Instrument brass() {
    Instrument b;
    b.wave = Wave::Saw;
    b.wave2 = Wave::Square;
    b.mix2 = 0.3f;
    b.detuneCents = 6.0f;
    b.cutoff = 900.0f;
    b.cutoffEnv = 3500.0f;
    b.env = {0.012f, 0.25f, 0.6f, 0.15f};
    b.gain = 0.25f;
    b.vibratoHz = 5.5f;
    b.vibratoCents = 12.0f;
    b.vibratoDelay = 0.3f;
    return b;
}

// Rising C-major fanfare into a held chord with sparkles on top.
ww::AudioClipPtr levelComplete() {
    Buffer bus(2.2, false);
    Noise noise(0x1E7E);
    const Instrument lead = brass();
    // Steps last 0.1 s, so the final G5 falls on step 6, at 0.6 s, and the 17 steps end at 1.7 s.
    // The pad, bass, kick and cymbal start at that same 0.6 s, and pad and bass last 1.1 s to end
    // with the lead. A change of tempo here has to be carried over to all of them.
    playNotes(bus, lead, parseNotes("G4 C5 E5 G5 - E5 G5 - - - - - - - - - -", 0.1));
    Instrument pad = brass();
    pad.gain = 0.12f;
    pad.pan = -0.3f;
    playNotes(bus, pad, parseNotes("C4+E4+G4", 1.1, 0.6));
    Instrument bass;
    bass.wave = Wave::Triangle;
    bass.env = {0.01f, 0.6f, 0.5f, 0.2f};
    bass.gain = 0.35f;
    playNote(bus, bass, 0.6, 1.1, midiHz(48));
    const std::array<int, 4> sparkles = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (std::size_t i = 0; i < sparkles.size(); ++i) {
        // The bells enter at 0.65, 0.74, 0.83 and 0.92 s, just after the chord, on alternate
        // sides.
        playBell(bus, 0.65 + 0.09 * static_cast<double>(i), midiHz(sparkles[i]), 0.35, 0.08f,
                 i % 2 == 0 ? 0.5f : -0.5f);
    }
    kick(bus, 0.6, 0.2f);
    hat(bus, noise, 0.6, 0.1f, 0.2f, true);
    // Runs after all parts are mixed, so they share one room, and before finishCue, so the tail
    // counts towards the peak.
    reverb(bus, 0.3f, 0.5f);
    return finishCue(bus, Cue::LevelComplete, kPeakCue);
}

// The falling "wah, wah, wah, waaah": a chromatic descent ending in a sagging, wobbling note.
ww::AudioClipPtr levelFail() {
    Buffer bus(2.3, false);
    Instrument horn;
    horn.wave = Wave::Saw;
    horn.wave2 = Wave::Saw;
    horn.mix2 = 0.4f;
    horn.ratio2 = 0.5f;
    horn.detuneCents = 8.0f;
    horn.cutoff = 450.0f;
    horn.cutoffEnv = 1500.0f;
    horn.env = {0.03f, 0.25f, 0.6f, 0.12f};
    horn.gain = 0.3f;
    horn.vibratoHz = 5.0f;
    horn.vibratoCents = 20.0f;
    horn.vibratoDelay = 0.15f;
    horn.gate = 0.85f;
    // Nine steps of 0.13 s end at 1.17 s, just ahead of the last note at 1.2 s.
    playNotes(bus, horn, parseNotes("G4 - - F#4 - - F4 - -", 0.13));
    Instrument last = horn;
    // A ratio of 0.94 lets E4 sag by about a semitone, from roughly 330 to 310 Hz, spread over the
    // whole note.
    last.glide = 0.94f;
    last.glideTime = 0.9f;
    last.vibratoCents = 35.0f;
    last.env.sustain = 0.75f;
    playNote(bus, last, 1.2, 0.85, midiHz(64));
    Instrument pad;
    pad.wave = Wave::Triangle;
    pad.env = {0.2f, 0.8f, 0.6f, 0.3f};
    pad.gain = 0.1f;
    playNotes(bus, pad, parseNotes("E3+G3+B3", 0.85, 1.2));
    reverb(bus, 0.25f, 0.5f);
    return finishCue(bus, Cue::LevelFail, kPeakCue);
}

// Two bell strokes a fourth apart, on opposite sides. The E6 sounds together with the C6 but much
// more quietly, so it colours the second stroke instead of reading as a third note.
ww::AudioClipPtr taskCompleted() {
    Buffer bus(0.85, false);
    playBell(bus, 0.0, midiHz(79), 0.3, 0.5f, -0.2f);   // G5
    playBell(bus, 0.1, midiHz(84), 0.35, 0.55f, 0.2f);  // C6
    playBell(bus, 0.1, midiHz(88), 0.25, 0.2f, 0.0f);   // E6
    reverb(bus, 0.2f, 0.4f);
    return finishCue(bus, Cue::TaskCompleted, kPeakCue);
}

// The two-note rising blip of a coin pickup.
ww::AudioClipPtr checkPointClear() {
    Buffer bus(0.5, false);
    Instrument blip;
    blip.wave = Wave::Square;
    blip.cutoff = 5000.0f;
    blip.env = {0.002f, 0.15f, 0.3f, 0.12f};
    blip.gain = 0.25f;
    playNote(bus, blip, 0.0, 0.06, midiHz(83));   // B5
    playNote(bus, blip, 0.07, 0.25, midiHz(88));  // E6
    // An octave above the second note and starting with it, to give its attack some shine.
    playBell(bus, 0.07, midiHz(100), 0.12, 0.06f, 0.0f);
    return finishCue(bus, Cue::CheckPointClear, 0.8f);
}

// ---- tool loops ----
// Each renders into a looping bus: steady parts run at whole cycles per loop
// and events ring on round the loop point, so a held sound repeats seamlessly.

void ratchetClick(Buffer& bus, Noise& noise, double at, float gain, float pan) {
    // The noise is the click itself; the ping below is a quieter tone at 0.3 of its gain. Both
    // take the same time and pan, so they are heard as one event.
    addSignal(bus, noiseBurst(noise, 0.012, 0.002, 3200.0, 4.0), frameAt(at), gain, pan);
    Instrument ping;
    ping.env = {0.0005f, 0.003f, 0.0f, 0.004f};
    ping.gain = gain * 0.3f;
    ping.pan = pan;
    playNote(bus, ping, at, 0.004, 2400.0);
}

// A ratchet worked over a low motor drone: two strokes per loop, each a run of clicks closed by a
// duller knock.
ww::AudioClipPtr engineTool() {
    Buffer bus(1.6, true);
    Noise noise(0xE9E9);
    addSignal(bus, loopedDrone(55.0, bus.seconds(), 420.0, 9.0, 0.3f), 0, 0.35f, 0.0f);
    // The strokes lie 0.8 s apart, half of the 1.6 s loop, so the rhythm stays even across the
    // repeat. In the first, clicks run from 0.03 to about 0.47 s and the knock follows at 0.56 s.
    for (double stroke : {0.03, 0.83}) {
        for (int i = 0; i < 8; ++i) {
            ratchetClick(bus, noise, stroke + i / 16.0, noise.uniform(0.75f, 1.0f), 0.15f);
        }
        addSignal(bus, noiseBurst(noise, 0.05, 0.012, 700.0, 2.0), frameAt(stroke + 0.53), 0.9f, 0.1f);
    }
    return finishCue(bus, Cue::EngineTool, kPeakTool);
}

// Rapid hammer blows of the impact wrench over its motor whine and exhaust air.
ww::AudioClipPtr wheelTool() {
    Buffer bus(1.2, true);
    Noise noise(0x1A6A);
    const double seconds = bus.seconds();
    // At exactly 22 Hz, 1.2 s would hold 26.4 blows and the spacing would stumble at the loop
    // point. The adjusted rate makes rate * seconds whole, and lround then only removes
    // floating-point error.
    const double rate = loopHz(22.0, seconds);
    const double swell = loopHz(2.5, seconds);
    const auto hits = static_cast<int>(std::lround(rate * seconds));
    Instrument clank;
    clank.env = {0.0005f, 0.006f, 0.0f, 0.008f};
    Instrument thud = clank;
    thud.env.decay = 0.01f;
    for (int i = 0; i < hits; ++i) {
        const double at = i / rate;
        // The slow swell gives 0.6 to 1.0 and the random factor 0.85 to 1.0, so a blow lies
        // between 0.51 and 1.0. The same strength scales the noise, clank and thud, keeping their
        // balance.
        const float strength = (0.8f + 0.2f * sine(swell * at)) * noise.uniform(0.85f, 1.0f);
        addSignal(bus, noiseBurst(noise, 0.01, 0.0025, 1800.0, 3.0), frameAt(at), 0.9f * strength, 0.0f);
        clank.gain = 0.3f * strength;
        playNote(bus, clank, at, 0.008, 950.0);
        thud.gain = 0.4f * strength;
        playNote(bus, thud, at, 0.012, 180.0);
    }
    addSignal(bus, loopedDrone(310.0, seconds, 1500.0, 2.5, 0.2f), 0, 0.12f, 0.0f);
    addSignal(bus, loopedNoise(noise, seconds, 3000.0, 9000.0), 0, 0.08f, 0.3f);
    return finishCue(bus, Cue::WheelTool, kPeakTool);
}

// Mains hum with a faint tremolo, broken twice a loop by a crackling zap.
ww::AudioClipPtr lightTool() {
    Buffer bus(2.0, true);
    Noise noise(0x7A9F);
    const double seconds = bus.seconds();
    const double hum = loopHz(100.0, seconds);
    const double tremolo = loopHz(1.5, seconds);
    static constexpr float kHarmonics[] = {1.0f, 0.45f, 0.4f, 0.18f, 0.14f, 0.06f};
    std::vector<float> drone(bus.frames());
    for (std::size_t i = 0; i < drone.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        float v = 0.0f;
        // Multiples of a frequency that fits the loop fit it too, so no harmonic needs its own
        // loopHz. The bound of 6 must match the length of kHarmonics.
        for (int k = 0; k < 6; ++k) v += kHarmonics[k] * sine(hum * (k + 1) * t);
        drone[i] = v * (0.85f + 0.15f * sine(tremolo * t));
    }
    addSignal(bus, drone, 0, 0.15f, 0.0f);
    for (double at : {0.45, 1.3}) {
        std::vector<float> crackle = noiseBurst(noise, 0.09, 0.03, 4000.0, 1.5);
        // Chops the burst into slices of 44 frames, each at random left at full level or cut to
        // 0.15. This is done after the band-pass, which would otherwise smooth the hard steps that
        // make it crackle. The inner std::min covers a shorter last slice.
        for (std::size_t i = 0; i < crackle.size(); i += 44) {
            const bool on = noise.next() > 0.0f;
            for (std::size_t j = i; j < std::min(i + 44, crackle.size()); ++j)
                crackle[j] *= on ? 1.0f : 0.15f;
        }
        addSignal(bus, crackle, frameAt(at), 1.2f, -0.2f);
        Instrument chirp;
        chirp.env = {0.001f, 0.03f, 0.0f, 0.03f};
        chirp.gain = 0.12f;
        chirp.glide = 0.3f;
        chirp.glideTime = 0.06f;
        playNote(bus, chirp, at, 0.05, 2000.0);
    }
    return finishCue(bus, Cue::LightTool, 0.65f);
}

// Spray hiss, wide in stereo, with the slight flutter of the nozzle.
ww::AudioClipPtr paintingTool() {
    Buffer bus(1.5, true);
    Noise noise(0x5B4A);
    const double seconds = bus.seconds();
    // Three independent noises: one shared by both sides and one for each. Weighted 0.7 and 0.3,
    // the shared part carries 0.49 of 0.58 of the power, about 84 %, so the hiss is wide but keeps
    // a firm centre. Their length comes from bus.seconds() because the loop below indexes them by
    // bus frame.
    const std::vector<float> common = loopedNoise(noise, seconds, 2200.0, 9000.0);
    const std::vector<float> left = loopedNoise(noise, seconds, 2200.0, 9000.0);
    const std::vector<float> right = loopedNoise(noise, seconds, 2200.0, 9000.0);
    const double flutter = loopHz(7.0, seconds);
    const double drift = loopHz(0.67, seconds);
    for (std::size_t i = 0; i < bus.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Stays between 0.8 and 1.0. Seven flutters a second would make 10.5 in this loop, hence
        // loopHz.
        const float level = 0.9f + 0.07f * sine(flutter * t) + 0.03f * sine(drift * t);
        // Assigns rather than adds, so anything mixed into the bus before this loop would be lost.
        bus.left[i] = (0.7f * common[i] + 0.3f * left[i]) * level;
        bus.right[i] = (0.7f * common[i] + 0.3f * right[i]) * level;
    }
    return finishCue(bus, Cue::PaintingTool, kPeakHiss);
}

// A hammer on sheet metal: a dull thump, a short metallic ring and the impact click.
void hammerKnock(Buffer& bus, Noise& noise, double at, double pitch, float gain) {
    Instrument thump;
    thump.env = {0.001f, 0.05f, 0.0f, 0.06f};
    thump.gain = 0.9f * gain;
    thump.glide = 0.5f;
    thump.glideTime = 0.05f;
    // The pitch factor scales the thump and the ring but not the click, so knocks can differ while
    // the hammer stays the same. The thump falls by an octave, from 170 towards 85 Hz at pitch 1.
    playNote(bus, thump, at, 0.06, 170.0 * pitch);
    struct Partial {
        double hz;
        float level;
        float decay;  // s
    };
    // Inharmonic, as a struck panel rings; the high ones die first.
    static constexpr std::array<Partial, 4> kRing = {
        {{740, 0.5f, 0.12f}, {1230, 0.35f, 0.09f}, {1870, 0.25f, 0.07f}, {2710, 0.15f, 0.05f}}};
    for (const Partial& partial : kRing) {
        Instrument ring;
        ring.env = {0.0008f, partial.decay, 0.0f, 0.05f};
        ring.gain = partial.level * 0.5f * gain;
        ring.pan = 0.15f;
        // Each partial is held for three times its decay: 0.36 s for the 740 Hz one, but 0.15 s
        // for the 2710 Hz one.
        playNote(bus, ring, at, partial.decay * 3.0, partial.hz * pitch);
    }
    addSignal(bus, noiseBurst(noise, 0.008, 0.0015, 2500.0, 0.8), frameAt(at), 0.6f * gain, 0.0f);
}

// Three knocks 0.3 s apart, then a rest: the next one comes 0.6 s after the last, when the loop
// restarts at 0.02 s. Slightly different pitches and gains keep them from sounding like one
// repeated sample.
ww::AudioClipPtr dentingTool() {
    Buffer bus(1.2, true);
    Noise noise(0xDE47);
    hammerKnock(bus, noise, 0.02, 1.0, 1.0f);
    hammerKnock(bus, noise, 0.32, 0.97, 0.85f);
    hammerKnock(bus, noise, 0.62, 1.03, 0.95f);
    return finishCue(bus, Cue::DentingTool, kPeakTool);
}

// Back-and-forth rubbing of a squeegee: a squeak gliding up, then down, over
// a rub of noise, and the crackle of the backing peeling away.
ww::AudioClipPtr stickeringTool() {
    constexpr double kStroke = 0.32;
    Buffer bus(1.6, true);
    Noise noise(0x571C);
    // Four strokes of 0.4 s fill the 1.6 s loop exactly. Their number must stay even, or two
    // strokes in the same direction would meet at the loop point.
    for (int s = 0; s < 4; ++s) {
        const double at = 0.4 * s;
        const bool up = s % 2 == 0;
        std::vector<float> rub(toFrames(kStroke));
        for (std::size_t i = 0; i < rub.size(); ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(rub.size());
            // The half sine swells from zero and back, so each rub fades in and out within its
            // stroke.
            rub[i] = noise.next() * static_cast<float>(std::sin(std::numbers::pi * x));
        }
        Biquad band;
        band.bandPass(1400.0, 1.0);
        filterSignal(rub, band, false);
        addSignal(bus, rub, frameAt(at), 0.5f, up ? -0.2f : 0.2f);

        Instrument squeak;
        squeak.wave2 = Wave::Triangle;
        squeak.mix2 = 0.3f;
        squeak.vibratoHz = 28.0f;
        squeak.vibratoCents = 60.0f;
        squeak.env = {0.03f, 0.2f, 0.8f, 0.06f};
        squeak.gain = 0.25f;
        // Upwards goes from 1100 towards 1485 Hz and downwards from 1500 towards 1125 Hz, so each
        // stroke starts near the pitch where the previous one ended.
        squeak.glide = up ? 1.35f : 0.75f;
        squeak.glideTime = 0.25f;
        // Delay, length and release add up to 0.04 + 0.22 + 0.06 = 0.32 s, so the squeak ends with
        // its stroke.
        playNote(bus, squeak, at + 0.04, 0.22, up ? 1100.0 : 1500.0);

        for (int c = 0; c < 12; ++c) {
            // Crackles fall anywhere within the stroke, not in the 0.08 s pause after it.
            const double when = at + noise.uniform(0.0f, static_cast<float>(kStroke));
            addSignal(bus, noiseBurst(noise, 0.004, 0.0008, 5000.0, 1.0), frameAt(when),
                      noise.uniform(0.2f, 0.6f), noise.uniform(-0.6f, 0.6f));
        }
    }
    return finishCue(bus, Cue::StickeringTool, kPeakTool);
}

}  // namespace

// The order here is the order of makeAllSounds. A new cue must be added by hand: a list shorter
// than kCueCount still compiles, with the remaining entries set to the enumerator of value 0. The
// array is static, so the returned reference stays valid.
const std::array<Cue, kCueCount>& allCues() {
    static constexpr std::array<Cue, kCueCount> kCues = {
        Cue::ButtonClick,   Cue::DialogueBox,          Cue::LevelComplete, Cue::LevelFail,
        Cue::TaskCompleted, Cue::CheckPointClear,      Cue::EngineTool,    Cue::WheelTool,
        Cue::LightTool,     Cue::PaintingTool,         Cue::DentingTool,   Cue::StickeringTool,
        Cue::MainMenuMusic, Cue::SelectionScreenMusic, Cue::GameplayMusic,
    };
    return kCues;
}

// Returns views of string literals, which stay valid for the whole run. Without a default case, a
// compiler can warn about a cue left out; the final return catches values outside the enum.
std::string_view cueName(Cue cue) {
    switch (cue) {
        case Cue::ButtonClick:
            return "ButtonClick";
        case Cue::DialogueBox:
            return "DialogueBox";
        case Cue::LevelComplete:
            return "LevelComplete";
        case Cue::LevelFail:
            return "LevelFail";
        case Cue::TaskCompleted:
            return "TaskCompleted";
        case Cue::CheckPointClear:
            return "CheckPointClear";
        case Cue::EngineTool:
            return "EngineTool";
        case Cue::WheelTool:
            return "WheelTool";
        case Cue::LightTool:
            return "LightTool";
        case Cue::PaintingTool:
            return "PaintingTool";
        case Cue::DentingTool:
            return "DentingTool";
        case Cue::StickeringTool:
            return "StickeringTool";
        case Cue::MainMenuMusic:
            return "MainMenuMusic";
        case Cue::SelectionScreenMusic:
            return "SelectionScreenMusic";
        case Cue::GameplayMusic:
            return "GameplayMusic";
    }
    return "Unknown";
}

// Must agree with the loop flag each renderer gives its Buffer. Cues not listed count as
// one-shots, so a new loop has to be added here as well.
bool cueLoops(Cue cue) {
    switch (cue) {
        case Cue::EngineTool:
        case Cue::WheelTool:
        case Cue::LightTool:
        case Cue::PaintingTool:
        case Cue::DentingTool:
        case Cue::StickeringTool:
        case Cue::MainMenuMusic:
        case Cue::SelectionScreenMusic:
        case Cue::GameplayMusic:
            return true;
        default:
            return false;
    }
}

// Renders from scratch on every call and caches nothing, so callers should keep the clip.
ww::AudioClipPtr makeSound(Cue cue) {
    switch (cue) {
        case Cue::ButtonClick:
            return buttonClick();
        case Cue::DialogueBox:
            return dialogueBox();
        case Cue::LevelComplete:
            return levelComplete();
        case Cue::LevelFail:
            return levelFail();
        case Cue::TaskCompleted:
            return taskCompleted();
        case Cue::CheckPointClear:
            return checkPointClear();
        case Cue::EngineTool:
            return engineTool();
        case Cue::WheelTool:
            return wheelTool();
        case Cue::LightTool:
            return lightTool();
        case Cue::PaintingTool:
            return paintingTool();
        case Cue::DentingTool:
            return dentingTool();
        case Cue::StickeringTool:
            return stickeringTool();
        case Cue::MainMenuMusic:
            return toClip(music::mainMenu(), std::string(cueName(cue)));
        case Cue::SelectionScreenMusic:
            return toClip(music::selectionScreens(), std::string(cueName(cue)));
        case Cue::GameplayMusic:
            return toClip(music::gameplay(), std::string(cueName(cue)));
    }
    // A value outside the enum yields a clip with nothing set but its name, not a null pointer.
    auto unknown = std::make_shared<ww::AudioClip>();
    unknown->name = "Unknown";
    return unknown;
}

// Element i belongs to allCues()[i]. Every cue is rendered before this returns, music included.
std::vector<ww::AudioClipPtr> makeAllSounds() {
    std::vector<ww::AudioClipPtr> clips;
    clips.reserve(kCueCount);
    for (Cue cue : allCues()) clips.push_back(makeSound(cue));
    return clips;
}

}  // namespace art
