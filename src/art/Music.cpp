/*
 * Renders three looping pieces of music into buffers: a menu tune, a slower one for the selection
 * screens and a faster one for play. Small factories return instrument settings by value, and
 * strings of notes become timed notes added to one bus per track. Each track derives its length,
 * its patterns and its echo time from one step length, so they stay aligned when the tempo number
 * changes. The parts go in first and finish() has to come last, since it processes the whole mix.
 */
#include "art/Music.h"

#include <initializer_list>
#include <vector>

namespace art::music {

namespace {

using namespace synth;

// Handed to normalise() at the end of each track, so that all three come out at one peak level
// whatever was mixed into them.
constexpr float kPeak = 0.85f;

// A pattern line covers one bar of sixteen steps, because playDrums() moves on by sixteen steps
// for each bar. The gains scale the velocity of each hit, and hatGain serves both the closed and
// the open line.
struct DrumKit {
    const char* kick;
    const char* snare;
    const char* hat;
    const char* openHat;
    float kickGain;
    float snareGain;
    float hatGain;
};

// Plays one bar of each drum line `bars` times; a `lastBar` snare line, when
// given, replaces the snare of the final bar as a fill into the loop.
void playDrums(Buffer& bus, Noise& noise, const DrumKit& kit, double step, int bars, const char* lastBar) {
    const double bar = step * 16.0;
    for (int b = 0; b < bars; ++b) {
        const double offset = bar * b;
        for (const Note& hit : parseHits(kit.kick, step, offset))
            kick(bus, hit.start, kit.kickGain * hit.velocity);
        // A null lastBar keeps the regular line to the end. In the main menu (0.15 s steps, 8
        // bars) the last bar starts at 16.8 s, and its fill adds hits on steps 14 and 15, at 18.9
        // s and 19.05 s of a 19.2 s loop.
        const char* snareLine = b == bars - 1 && lastBar != nullptr ? lastBar : kit.snare;
        for (const Note& hit : parseHits(snareLine, step, offset)) {
            snare(bus, noise, hit.start, kit.snareGain * hit.velocity, -0.1f);
        }
        for (const Note& hit : parseHits(kit.hat, step, offset)) {
            hat(bus, noise, hit.start, kit.hatGain * hit.velocity, 0.3f, false);
        }
        for (const Note& hit : parseHits(kit.openHat, step, offset)) {
            hat(bus, noise, hit.start, kit.hatGain * hit.velocity, -0.3f, true);
        }
    }
}

// Makes one inner vector of note numbers per string, in the order given, which is the order of the
// bars. The number of strings has to match the calling track's kBars.
std::vector<std::vector<int>> progression(std::initializer_list<const char*> bars) {
    std::vector<std::vector<int>> chords;
    for (const char* names : bars) chords.push_back(chord(names));
    return chords;
}

// The tune gets its own echo before it joins the mix; the room is shared.
void addLead(Buffer& bus, const Instrument& instrument, const std::vector<Note>& notes, double echoSeconds,
             float feedback, float wet) {
    // As long as the bus, so note times mean the same in both. Echoing the bus itself would also
    // repeat the chords and bass already on it.
    Buffer lead(bus.seconds(), true);
    playNotes(lead, instrument, notes);
    echo(lead, echoSeconds, feedback, wet, true);
    bus.mix(lead, 1.0f);
}

// Reverb comes first so that its tail is saturated along with the dry parts. Normalising comes
// last because both earlier steps change the level.
void finish(Buffer& bus, float reverbWet) {
    reverb(bus, reverbWet, 0.55f);
    saturate(bus, 1.6f);
    normalise(bus, kPeak);
}

// ---- main menu ----

Instrument electricPiano() {
    Instrument keys;
    keys.mix2 = 0.25f;
    keys.ratio2 = 2.0f;
    keys.env = {0.004f, 0.5f, 0.25f, 0.25f};
    // Low because three chord notes sound together: 3 x 0.09 = 0.27, close to the single bass
    // note's 0.22.
    keys.gain = 0.09f;
    keys.pan = -0.25f;
    return keys;
}

Instrument sawBass() {
    Instrument bass;
    bass.wave = Wave::Saw;
    bass.cutoff = 350.0f;
    bass.cutoffEnv = 900.0f;
    bass.env = {0.005f, 0.2f, 0.5f, 0.06f};
    bass.gain = 0.22f;
    bass.gate = 0.85f;
    return bass;
}

Instrument squareLead() {
    Instrument tune;
    tune.wave = Wave::Square;
    tune.cutoff = 1800.0f;
    tune.cutoffEnv = 2000.0f;
    tune.env = {0.01f, 0.3f, 0.6f, 0.1f};
    tune.vibratoHz = 5.0f;
    tune.vibratoCents = 10.0f;
    tune.vibratoDelay = 0.2f;
    tune.gain = 0.12f;
    tune.pan = 0.15f;
    tune.gate = 0.9f;
    return tune;
}

// ---- selection screens ----

Instrument warmPad() {
    Instrument pad;
    pad.wave = Wave::Saw;
    pad.wave2 = Wave::Saw;
    pad.mix2 = 0.5f;
    pad.detuneCents = 9.0f;
    pad.cutoff = 700.0f;
    pad.cutoffEnv = 500.0f;
    pad.env = {0.35f, 1.0f, 0.8f, 0.6f};
    // Four chord notes sound at once, so their gains add up to 0.24.
    pad.gain = 0.06f;
    pad.gate = 0.95f;
    return pad;
}

Instrument roundBass() {
    Instrument bass;
    bass.wave2 = Wave::Triangle;
    bass.mix2 = 0.3f;
    bass.cutoff = 800.0f;
    bass.env = {0.01f, 0.4f, 0.6f, 0.12f};
    bass.gain = 0.22f;
    bass.gate = 0.9f;
    return bass;
}

Instrument marimba() {
    Instrument bar;
    bar.mix2 = 0.15f;
    bar.ratio2 = 4.0f;  // the bright overtone of a tuned wooden bar
    bar.env = {0.002f, 0.18f, 0.0f, 0.1f};
    bar.gain = 0.28f;
    bar.pan = 0.2f;
    return bar;
}

// ---- gameplay ----

Instrument pulseArp() {
    Instrument arp;
    arp.wave = Wave::Pulse;
    arp.cutoff = 1200.0f;
    arp.cutoffEnv = 3000.0f;
    arp.env = {0.002f, 0.12f, 0.2f, 0.05f};
    arp.gain = 0.07f;
    arp.pan = -0.3f;
    return arp;
}

Instrument drivingBass() {
    Instrument bass;
    bass.wave = Wave::Saw;
    bass.wave2 = Wave::Square;
    bass.mix2 = 0.3f;
    bass.ratio2 = 0.5f;  // a sub-octave under the saw
    bass.cutoff = 250.0f;
    bass.cutoffEnv = 1200.0f;
    bass.env = {0.003f, 0.12f, 0.4f, 0.04f};
    bass.gain = 0.25f;
    bass.gate = 0.8f;
    return bass;
}

Instrument sawLead() {
    Instrument lead;
    lead.wave = Wave::Saw;
    lead.wave2 = Wave::Square;
    lead.mix2 = 0.4f;
    lead.detuneCents = 7.0f;
    lead.cutoff = 1400.0f;
    lead.cutoffEnv = 2400.0f;
    lead.env = {0.008f, 0.25f, 0.65f, 0.08f};
    lead.vibratoHz = 5.5f;
    lead.vibratoCents = 15.0f;
    // Slightly longer than one melody eighth in gameplay() (about 0.238 s), so quick notes stay
    // straight and held ones gain vibrato.
    lead.vibratoDelay = 0.25f;
    lead.gain = 0.11f;
    lead.pan = 0.2f;
    lead.gate = 0.9f;
    return lead;
}

}  // namespace

Buffer mainMenu() {
    constexpr int kBars = 8;
    // 100 beats a minute, two eighths a beat: 0.3 s. Eight eighths a bar over 8 bars make the
    // buffer 19.2 s long.
    const double eighth = 60.0 / 100.0 / 2.0;
    Buffer bus(eighth * 8 * kBars, true);
    Noise noise(0x3A11);

    playNotes(bus, electricPiano(),
              sequenceChords(progression({"C4 E4 G4", "B3 D4 G4", "A3 C4 E4", "A3 C4 F4", "C4 E4 G4",
                                          "B3 D4 G4", "A3 C4 F4", "B3 D4 G4"}),
                             "x-.x-.x-", eighth, 8));
    playNotes(bus, sawBass(),
              sequenceChords(progression({"C2 G2 C3", "G1 D2 G2", "A1 E2 A2", "F1 C2 F2", "C2 G2 C3",
                                          "G1 D2 G2", "F1 C2 F2", "G1 D2 G2"}),
                             "0-.0-.12", eighth, 8));
    // Each group between bar signs holds eight symbols, one per eighth, and there are kBars
    // groups. An edit has to keep both counts or the tune drifts against the chords. The echo
    // comes after 0.45 s, three sixteenths, so it falls between the eighths.
    addLead(bus, squareLead(),
            parseNotes("G5 - E5 G5 C6 - G5 - | B5 - A5 G5 D5 - G5 - | A5 - C6 - E5 - A5 G5 |"
                       "F5 - A5 - C6 - A5 - | E5 G5 C6 - E6 - D6 C6 | B5 - D6 - G5 - B5 - |"
                       "A5 - C6 - F5 - A5 G5 | G5 - D5 - G5 - . .",
                       eighth),
            eighth * 1.5, 0.3f, 0.35f);
    const DrumKit kit{"x.......x.x.....", "....x.......x...", "o.x.o.x.o.x.o.xo", "", 0.38f, 0.22f, 0.06f};
    // Drum patterns count sixteenths, hence half an eighth per step: 16 x 0.15 s = 2.4 s, the same
    // bar as the other parts.
    playDrums(bus, noise, kit, eighth / 2.0, kBars, "....x.......x.oo");
    finish(bus, 0.2f);
    return bus;
}

Buffer selectionScreens() {
    constexpr int kBars = 8;
    // 88 beats a minute: an eighth is about 0.341 s, a bar 2.73 s and the loop 21.8 s.
    const double eighth = 60.0 / 88.0 / 2.0;
    Buffer bus(eighth * 8 * kBars, true);
    Noise noise(0x5E1E);

    // Neighbouring chord notes go to opposite sides: width without a second layer of voices.
    Instrument pad = warmPad();
    const std::vector<Note> padNotes =
        sequenceChords(progression({"G3 Bb3 D4 F4", "G3 Bb3 C4 E4", "F3 A3 C4 E4", "F3 A3 C4 D4",
                                    "F3 A3 Bb3 D4", "G3 A3 C4 E4", "G3 Bb3 D4 F4", "G3 Bb3 C4 E4"}),
                       "x-------", eighth, 8);
    for (std::size_t i = 0; i < padNotes.size(); ++i) {
        // Every chord here has four notes, an even number, so each bar starts on the left again.
        pad.pan = i % 2 == 0 ? -0.5f : 0.5f;
        // Calls playNote() directly because the pan differs from note to note. The gate is
        // therefore applied here: a pad note of a whole bar, 2.73 s, is held for about 2.59 s.
        playNote(bus, pad, padNotes[i].start, padNotes[i].length * pad.gate, midiHz(padNotes[i].midi));
    }
    playNotes(bus, roundBass(),
              sequenceChords(progression({"G1 D2 G2", "C2 G2 C3", "F1 C2 F2", "D2 A2 D3", "Bb1 F2 Bb2",
                                          "A1 E2 A2", "G1 D2 G2", "C2 G2 C3"}),
                             "0--01-2-", eighth, 8));
    addLead(bus, marimba(),
            parseNotes("Bb4 - D5 - F5 - D5 - | E5 - G5 - Bb5 - A5 G5 | A5 - - - . . C6 A5 |"
                       "F5 - E5 - D5 - C5 - | D5 - F5 - A5 - F5 - | E5 - G5 - C6 - A5 G5 |"
                       "F5 - D5 - Bb4 - D5 F5 | E5 - - - . . C5 D5",
                       eighth),
            eighth * 1.5, 0.35f, 0.3f);
    const DrumKit kit{"x.........x.....", "....o.......o...", "o.x.o.x.o.x.o.xo", "", 0.3f, 0.14f, 0.035f};
    playDrums(bus, noise, kit, eighth / 2.0, kBars, nullptr);
    finish(bus, 0.35f);
    return bus;
}

Buffer gameplay() {
    constexpr int kBars = 12;
    // The step here is a sixteenth, not an eighth: 60 / 126 / 4 is about 0.119 s, so a bar lasts
    // 1.90 s and 12 bars 22.9 s.
    const double sixteenth = 60.0 / 126.0 / 4.0;
    Buffer bus(sixteenth * 16 * kBars, true);
    Noise noise(0x6A3E);

    // The last chord, E major, leads back to the A minor of the first bar when the loop restarts.
    playNotes(
        bus, pulseArp(),
        sequenceChords(progression({"A3 C4 E4", "A3 C4 F4", "G3 C4 E4", "G3 B3 D4", "A3 C4 E4", "A3 C4 F4",
                                    "G3 C4 E4", "G3 B3 D4", "A3 D4 F4", "A3 C4 F4", "G3 B3 D4", "G#3 B3 E4"}),
                       "0123 2103 0123 2132", sixteenth, 16));
    playNotes(
        bus, drivingBass(),
        sequenceChords(progression({"A1 E2 A2", "F1 C2 F2", "C2 G2 C3", "G1 D2 G2", "A1 E2 A2", "F1 C2 F2",
                                    "C2 G2 C3", "G1 D2 G2", "D2 A2 D3", "F1 C2 F2", "G1 D2 G2", "E1 B1 E2"}),
                       "0-2-0-2-0-2-1-2-", sixteenth, 16));
    // The melody is written in eighths, so its step is two sixteenths; eight symbols fill the same
    // bar as the sixteen steps of the other parts.
    addLead(bus, sawLead(),
            parseNotes("A5 - - C6 B5 A5 E5 - | F5 - A5 - C6 - A5 - | G5 - E5 - C5 - E5 G5 |"
                       "B5 - - - D6 - B5 - | A5 - C6 - E6 - D6 C6 | C6 - A5 - F5 - A5 C6 |"
                       "E6 - D6 C6 G5 - E5 - | D6 - B5 - G5 - - - | F5 - A5 - D6 - C6 A5 |"
                       "C6 - A5 - F5 - A5 - | B5 - D6 - G6 - F6 D6 | E6 - - - G#5 - B5 -",
                       sixteenth * 2.0),
            sixteenth * 3.0, 0.25f, 0.25f);
    const DrumKit kit{
        "x...x...x...x...", "....x.......x...", "ox.xox.xox.xox.x", "..o...o...o...o.", 0.5f, 0.25f, 0.05f};
    playDrums(bus, noise, kit, sixteenth, kBars, "....x.......xoxx");
    finish(bus, 0.18f);
    return bus;
}

}  // namespace art::music
