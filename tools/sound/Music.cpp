#include "Music.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Instruments.h"
#include "dsp/Dynamics.h"
#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"
#include "dsp/Reverb.h"

namespace snd::music {

namespace {

// ---------------------------------------------------------------------------------------------
// Notation: a line is "e5:1 g5:1 c6:2 r:2 | ..." with lengths in eighth notes; "|" marks a bar
// line and checks that the bar holds exactly eight eighths, which catches typing slips.

struct Note {
    double start;   // eighths from the start of the line
    double length;  // eighths
    int midi;       // -1 for a rest
};

int pitchClass(char letter) {
    static constexpr int kFromA[] = {9, 11, 0, 2, 4, 5, 7};
    const int l = std::tolower(static_cast<unsigned char>(letter)) - 'a';
    if (l < 0 || l > 6) throw std::runtime_error(std::string("bad note letter ") + letter);
    return kFromA[l];
}

int noteNumber(std::string_view name) {
    if (name.empty()) throw std::runtime_error("empty note");
    int pc = pitchClass(name[0]);
    std::size_t i = 1;
    if (i < name.size() && name[i] == '#') {
        ++pc, ++i;
    } else if (i + 1 < name.size() && name[i] == 'b') {
        --pc, ++i;
    }
    if (i >= name.size()) throw std::runtime_error("note without octave: " + std::string(name));
    const int octave = std::stoi(std::string(name.substr(i)));
    return 12 * (octave + 1) + pc;  // c4 = 60
}

std::vector<Note> parseLine(std::string_view text) {
    std::vector<Note> notes;
    double pos = 0.0, barStart = 0.0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size()) break;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        const std::string_view token = text.substr(i, j - i);
        i = j;
        if (token == "|") {
            if (std::fabs(pos - barStart - 8.0) > 1e-9)
                throw std::runtime_error("bar of " + std::to_string(pos - barStart) +
                                         " eighths in: " + std::string(text));
            barStart = pos;
            continue;
        }
        const std::size_t colon = token.find(':');
        if (colon == std::string_view::npos)
            throw std::runtime_error("token without length: " + std::string(token));
        const double length = std::stod(std::string(token.substr(colon + 1)));
        const std::string_view name = token.substr(0, colon);
        notes.push_back({pos, length, name == "r" ? -1 : noteNumber(name)});
        pos += length;
    }
    return notes;
}

struct Chord {
    int rootClass;
    std::vector<int> intervals;
};

Chord parseChord(std::string_view symbol) {
    Chord c{pitchClass(symbol[0]), {}};
    std::size_t i = 1;
    if (i < symbol.size() && symbol[i] == '#') ++c.rootClass, ++i;
    if (i < symbol.size() && symbol[i] == 'b') --c.rootClass, ++i;
    c.rootClass = (c.rootClass + 12) % 12;
    const std::string_view q = symbol.substr(i);
    if (q.empty())
        c.intervals = {0, 4, 7};
    else if (q == "m")
        c.intervals = {0, 3, 7};
    else if (q == "7")
        c.intervals = {0, 4, 7, 10};
    else if (q == "m7")
        c.intervals = {0, 3, 7, 10};
    else if (q == "maj7")
        c.intervals = {0, 4, 7, 11};
    else if (q == "sus4")
        c.intervals = {0, 5, 7};
    else
        throw std::runtime_error("unknown chord " + std::string(symbol));
    return c;
}

// The chord's tones, each placed in [low, low + 12), sorted upwards.
std::vector<int> voicing(const Chord& c, int low) {
    std::vector<int> notes;
    for (int iv : c.intervals) {
        const int pc = (c.rootClass + iv) % 12;
        notes.push_back(low + ((pc - low) % 12 + 12) % 12);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

// Bass root between E2 and D#3, where a synth bass sits well.
int bassRoot(const Chord& c) {
    return 40 + ((c.rootClass - 4) % 12 + 12) % 12;
}
int third(const Chord& c) {
    return c.intervals[1];
}

// ---------------------------------------------------------------------------------------------
// Arrangement: notes go onto stereo part buses; the mixdown adds room and echo per part and a
// gentle bus compressor. For a loop, every tail wraps round and the effects run over two
// cycles (keeping the second), so the end flows into the start exactly as bar to bar.

enum Part { kLead, kFlute, kKeys, kPad, kBass, kDrums, kPerc, kPartCount };

struct PartMix {
    float level, reverb, echo;
};

class Arrangement {
  public:
    Arrangement(std::size_t frames, double bpm, bool loop, Rng& rng)
        : frames_(frames), bpm_(bpm), loop_(loop), rng_(rng) {
        for (int p = 0; p < kPartCount; ++p) parts_.emplace_back(2, frames);
    }

    double seconds(double beats) const { return beats * 60.0 / bpm_; }
    double beatsPerSecond() const { return bpm_ / 60.0; }

    // Places a note at `beats`, nudged by up to `jitter` seconds so the parts breathe a little.
    void add(Part part, double beats, const Mono& note, float gain, float pan, double jitter = 0.004) {
        const double t = seconds(beats) + (jitter > 0 ? rng_.bipolar() * jitter : 0.0);
        mixPanned(parts_[part], note, static_cast<long>(std::lround(t * kSampleRate)), gain, pan, loop_);
    }

    void render(Clip& out, const std::array<PartMix, kPartCount>& mix, double room, double echoBeats) {
        Clip dry(2, frames_), send(2, frames_), echoSend(2, frames_);
        for (int p = 0; p < kPartCount; ++p) {
            for (int ch = 0; ch < 2; ++ch) {
                const Mono& src = parts_[p].channels[ch];
                for (std::size_t i = 0; i < frames_; ++i) {
                    dry.channels[ch][i] += src[i] * mix[p].level;
                    send.channels[ch][i] += src[i] * mix[p].reverb;
                    echoSend.channels[ch][i] += src[i] * mix[p].echo;
                }
            }
        }
        Reverb reverb(room, 0.45, 0.9);
        PingPongDelay echo(seconds(echoBeats), 0.35, 0.35);
        const int passes = loop_ ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            const bool keep = pass == passes - 1;
            for (std::size_t i = 0; i < frames_; ++i) {
                float el, er, rl, rr;
                echo.process(echoSend.channels[0][i], echoSend.channels[1][i], el, er);
                reverb.process(send.channels[0][i] + 0.5f * el, send.channels[1][i] + 0.5f * er, rl, rr);
                if (keep) {
                    dry.channels[0][i] += el + rl;
                    dry.channels[1][i] += er + rr;
                }
            }
        }
        Compressor comp(-16.0, 2.5, 0.01, 0.25);
        if (loop_) {
            // Prime the detector with one cycle so its state at the start equals the end's.
            for (std::size_t i = 0; i < frames_; ++i)
                comp.gainFor(std::max(std::fabs(dry.channels[0][i]), std::fabs(dry.channels[1][i])));
        }
        comp.process(dry, 0, frames_);
        out = std::move(dry);
    }

  private:
    std::size_t frames_;
    double bpm_;
    bool loop_;
    Rng& rng_;
    std::vector<Clip> parts_;
};

double hz(int midi) {
    return midiToHz(midi);
}

// Plays a parsed line on one part; `voice` renders a note from (midi, seconds).
template <class Voice>
void playLine(Arrangement& a, Part part, const std::vector<Note>& line, double startBeat, float gain,
              float pan, Voice voice) {
    for (const Note& n : line) {
        if (n.midi < 0) continue;
        a.add(part, startBeat + n.start / 2.0, voice(n.midi, a.seconds(n.length / 2.0)), gain, pan);
    }
}

// ---------------------------------------------------------------------------------------------
// Main theme: C major, 120 bpm, 26 bars of 4/4 = 52 s.
// Form: groove (2 bars), A on marimba (8), B on flute (8), A again on flute and marimba (8);
// the last bar sits on G and resolves into the groove's C when the loop comes round.

constexpr double kThemeBpm = 120.0;
constexpr int kThemeBars = 26;
constexpr const char* kThemeChords[kThemeBars] = {"C", "G",                                       // groove
                                                  "C", "Am", "F",  "G",  "C",  "Am", "Dm", "G",   // A
                                                  "F", "G",  "Em", "Am", "Dm", "G",  "C",  "G7",  // B
                                                  "C", "Am", "F",  "G",  "C",  "Am", "Dm", "G"};  // A'

constexpr const char* kMelodyA =
    "e5:1 g5:1 c6:2 g5:1 e5:1 g5:2 | a5:1 g5:1 e5:2 c5:2 e5:2 | f5:1 a5:1 c6:2 a5:1 f5:1 a5:2 | "
    "g5:3 f5:1 e5:2 d5:2 | e5:1 g5:1 c6:2 g5:1 e5:1 g5:2 | a5:1 b5:1 c6:2 b5:1 a5:1 e5:2 | "
    "f5:1 e5:1 d5:2 a5:2 f5:2 | d5:2 e5:1 f5:1 g5:2 r:2 |";
constexpr const char* kMelodyB =
    "a5:3 g5:1 f5:2 c5:2 | d5:3 e5:1 f5:2 d5:2 | g5:3 f5:1 e5:2 b4:2 | a4:2 c5:2 e5:2 a5:2 | "
    "a5:3 g5:1 f5:2 d5:2 | b4:2 d5:2 g5:2 f5:2 | e5:3 d5:1 c5:2 e5:2 | d5:4 g4:1 b4:1 d5:1 f5:1 |";
constexpr const char* kGroovePickup = "r:8 | r:4 g4:1 b4:1 d5:1 f5:1 |";

}  // namespace

void mainTheme(Clip& out, Rng& rng) {
    const double barBeats = 4.0;
    Arrangement a(out.frames(), kThemeBpm, true, rng);
    if (std::llabs(static_cast<long long>(toSamples(a.seconds(kThemeBars * barBeats))) -
                   static_cast<long long>(out.frames())) > 1)
        throw std::runtime_error("theme length does not match its bars");

    auto malletVoice = [&](int m, double) { return inst::mallet(hz(m), 0.9f, rng); };
    auto fluteVoice = [&](int m, double len) { return inst::flute(hz(m), len * 0.92, 0.8f, rng); };

    playLine(a, kLead, parseLine(kGroovePickup), 0.0, 0.75f, -0.15f, malletVoice);
    const auto melodyA = parseLine(kMelodyA);
    const auto melodyB = parseLine(kMelodyB);
    playLine(a, kLead, melodyA, 2 * barBeats, 1.0f, -0.15f, malletVoice);
    playLine(a, kFlute, melodyB, 10 * barBeats, 1.0f, 0.1f, fluteVoice);
    playLine(a, kFlute, melodyA, 18 * barBeats, 0.9f, 0.1f, fluteVoice);
    playLine(a, kLead, melodyA, 18 * barBeats, 0.55f, -0.25f, malletVoice);

    for (int bar = 0; bar < kThemeBars; ++bar) {
        const double b0 = bar * barBeats;
        const Chord chord = parseChord(kThemeChords[bar]);
        const bool groove = bar < 2, sectionB = bar >= 10 && bar < 18, last = bar == kThemeBars - 1;

        // Off-beat strums, strings a few milliseconds apart.
        const auto keys = voicing(chord, 60);
        for (int e = 1; e < 8; e += 2) {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const double t = b0 + e * 0.5 + k * 0.014 * a.beatsPerSecond();
                a.add(kKeys, t, inst::pluck(hz(keys[k]), 0.2, 0.5f, 0.45, rng), 1.0f,
                      0.35f - 0.1f * static_cast<float>(k));
            }
        }
        // Under B the marimba turns to broken chords.
        if (sectionB) {
            const auto arp = voicing(chord, 64);
            static constexpr int kOrder[] = {0, 1, 2, 1, 0, 1, 2, 1};
            for (int e = 0; e < 8; ++e)
                a.add(kLead, b0 + e * 0.5, inst::mallet(hz(arp[kOrder[e] % arp.size()]), 0.6f, rng), 0.45f,
                      -0.3f);
        }
        if (sectionB || bar >= 18) {
            for (int note : voicing(chord, 55)) {
                a.add(kPad, b0, inst::pad(hz(note), a.seconds(barBeats) - 0.05, 0.5f, rng), 1.0f, -0.5f, 0.0);
                a.add(kPad, b0, inst::pad(hz(note + 12), a.seconds(barBeats) - 0.05, 0.25f, rng), 1.0f, 0.5f,
                      0.0);
            }
        }

        // Bass: root, fifth, octave, fifth; a walk up into the next bar at the end of each A.
        const int root = bassRoot(chord);
        struct Step {
            double eighth, length;
            int offset;
        };
        const Step steps[] = {{0, 1.6, 0}, {3, 0.9, 7}, {4, 1.6, 12}, {6, 0.9, 7}};
        for (const Step& s : steps)
            a.add(kBass, b0 + s.eighth * 0.5,
                  inst::bass(hz(root + s.offset), a.seconds(s.length * 0.5), 0.9f), 1.0f, 0.0f);
        if (bar == 9 || bar == 17)
            a.add(kBass, b0 + 3.5, inst::bass(hz(root + third(chord)), a.seconds(0.4), 0.8f), 1.0f, 0.0f);

        // Drums.
        for (int e = 0; e < 8; ++e) {
            const bool off = e % 2 == 1;
            a.add(kPerc, b0 + e * 0.5, inst::hat(off ? 0.5f : 0.3f, false, rng), 1.0f, 0.35f);
        }
        if (!groove) {
            for (int s = 0; s < 16; ++s)
                a.add(kPerc, b0 + s * 0.25, inst::shaker(s % 2 ? 0.35f : 0.2f, rng), 1.0f, -0.45f);
        }
        a.add(kDrums, b0, inst::kick(0.95f), 1.0f, 0.0f);
        if (!groove) {
            a.add(kDrums, b0 + 2.0, inst::kick(0.85f), 1.0f, 0.0f);
            if (sectionB) a.add(kDrums, b0 + 1.5, inst::kick(0.5f), 1.0f, 0.0f);
            a.add(kDrums, b0 + 1.0, inst::snare(0.55f, rng), 1.0f, 0.05f);
            a.add(kDrums, b0 + 3.0, inst::snare(0.55f, rng), 1.0f, 0.05f);
        }
        if ((sectionB && bar % 2 == 1) || bar >= 18)
            a.add(kPerc, b0 + 3.5, inst::hat(0.45f, true, rng), 1.0f, 0.35f);
        if (last) {
            // Little fill into the groove.
            const double fill[] = {3.25, 3.5, 3.75};
            for (int i = 0; i < 3; ++i)
                a.add(kDrums, b0 + fill[i], inst::snare(0.3f + 0.12f * i, rng), 1.0f, 0.05f);
        }
    }

    const std::array<PartMix, kPartCount> mix = {{
        {0.55f, 0.22f, 0.06f},  // marimba
        {0.42f, 0.25f, 0.14f},  // flute
        {0.38f, 0.18f, 0.0f},   // plucked chords
        {0.16f, 0.22f, 0.0f},   // pad
        {0.55f, 0.0f, 0.0f},    // bass
        {0.6f, 0.05f, 0.0f},    // kick and snare
        {0.22f, 0.06f, 0.0f},   // hats and shaker
    }};
    a.render(out, mix, 0.55, 0.75);
}

// Intro: the same key at a storybook pace, 96 bpm, 8 bars = 20 s; music box over harp and
// pad, ending on a held C that rings out under the game's fade.
void intro(Clip& out, Rng& rng) {
    constexpr double kBpm = 96.0;
    constexpr int kBars = 8;
    constexpr const char* kChords[kBars] = {"C", "Em", "F", "C", "Am", "F", "G", "C"};
    constexpr const char* kMelody =
        "r:4 e5:2 g5:2 | b5:3 g5:1 e5:4 | a5:2 c6:2 a5:2 f5:2 | g5:6 e5:1 g5:1 | "
        "c6:3 b5:1 a5:2 e5:2 | f5:2 a5:2 c6:2 a5:2 | b5:2 d6:2 b5:2 g5:1 d6:1 | c6:8 |";
    constexpr const char* kCounter = "r:8 | r:8 | r:8 | r:8 | e5:8 | c5:8 | d5:8 | e5:8 |";

    Arrangement a(out.frames(), kBpm, false, rng);
    const double barBeats = 4.0;
    if (std::llabs(static_cast<long long>(toSamples(a.seconds(kBars * barBeats))) -
                   static_cast<long long>(out.frames())) > 1)
        throw std::runtime_error("intro length does not match its bars");

    playLine(a, kLead, parseLine(kMelody), 0.0, 1.0f, -0.1f,
             [&](int m, double) { return inst::musicBox(hz(m), 0.8f); });
    playLine(a, kFlute, parseLine(kCounter), 0.0, 0.5f, 0.2f,
             [&](int m, double len) { return inst::flute(hz(m), len * 0.9, 0.6f, rng); });

    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * barBeats;
        const Chord chord = parseChord(kChords[bar]);
        const bool last = bar == kBars - 1;
        const int r = 48 + chord.rootClass, t3 = third(chord);
        // Harp arpeggio; on the last bar a quick run up that is left to ring.
        if (!last) {
            const int arp[] = {r, r + 7, r + 12, r + 12 + t3, r + 19, r + 12 + t3, r + 12, r + 7};
            for (int e = 0; e < 8; ++e)
                a.add(kKeys, b0 + e * 0.5, inst::pluck(hz(arp[e]), 0.9, 0.55f, 0.3, rng), 1.0f,
                      -0.3f + 0.08f * e);
        } else {
            const int run[] = {r, r + 7, r + 12, r + 12 + t3, r + 19, r + 24};
            for (int e = 0; e < 6; ++e)
                a.add(kKeys, b0 + e * 0.25, inst::pluck(hz(run[e]), 1.8, 0.5f, 0.35, rng), 1.0f,
                      -0.3f + 0.1f * e);
        }
        const double padGate = last ? 1.4 : a.seconds(barBeats) - 0.05;
        for (int note : voicing(chord, 55))
            a.add(kPad, b0, inst::pad(hz(note), padGate, 0.45f, rng), 1.0f, (note % 2) ? -0.4f : 0.4f, 0.0);
        if (bar >= 2) {
            const double gate = last ? 1.6 : a.seconds(barBeats) - 0.1;
            a.add(kBass, b0, inst::bass(hz(bassRoot(chord)), gate, 0.6f), 1.0f, 0.0f, 0.0);
        }
        if (bar >= 4 && !last) {
            for (int e = 0; e < 8; ++e)
                a.add(kPerc, b0 + e * 0.5, inst::shaker(e % 2 ? 0.3f : 0.18f, rng), 1.0f, 0.4f);
        }
        if (last) {
            const int sparkle[] = {96, 91, 100, 88, 96};
            for (int i = 0; i < 5; ++i)
                a.add(kLead, b0 + 0.5 + i * 0.3, inst::chime(hz(sparkle[i]), 1.2, 0.25f), 1.0f,
                      -0.6f + 0.3f * i);
        }
    }
    const std::array<PartMix, kPartCount> mix = {{
        {0.5f, 0.3f, 0.12f},   // music box
        {0.3f, 0.3f, 0.1f},    // flute
        {0.45f, 0.25f, 0.0f},  // harp
        {0.2f, 0.3f, 0.0f},    // pad
        {0.4f, 0.0f, 0.0f},    // bass
        {0.0f, 0.0f, 0.0f},    // no kit
        {0.15f, 0.1f, 0.0f},   // shaker
    }};
    a.render(out, mix, 0.7, 0.75);
}

// ---------------------------------------------------------------------------------------------
// Stings: short mono pieces in a small room.

namespace {

void brassChord(Layer& s, double t, std::initializer_list<int> notes, double gate, float gain) {
    for (int m : notes) s.add(t, inst::brass(hz(m), gate, 0.9f), gain);
}

// A cymbal-ish wash: long open hat with a slower fade.
Mono crash(Rng& rng, float velocity) {
    Mono m = inst::hat(velocity, true, rng);
    Mono tail = inst::hat(velocity * 0.5f, true, rng);
    mixInto(m, tail, toSamples(0.05), 1.0f);
    return m;
}

}  // namespace

void levelCompleted(Clip& out, Rng& rng) {
    Layer s(out, 0.35, 0.35f);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        s.add(i * 0.07, inst::mallet(hz(run[i]), 1.0f, rng), 0.8f);
        s.add(i * 0.07, inst::chip(hz(run[i] + 12), 0.05, 0.5f), 0.25f);
    }
    brassChord(s, 0.3, {72, 76, 79}, 0.55, 0.3f);
    s.add(0.3, inst::mallet(hz(84), 1.0f, rng), 0.7f);
    inst::sparkles(s, rng, 0.32, 0.8, 6, 91, 103, 0.25f);
    s.finish();
}

void levelFailed(Clip& out, Rng& /*rng*/) {
    Layer s(out, 0.3, 0.25f);
    // The classic sad trombone: three steps down and a long wobbling last note.
    const int notes[] = {58, 57, 56};
    for (int i = 0; i < 3; ++i) s.add(i * 0.32, inst::trombone(hz(notes[i]), 0.26, 0.9f, 0.0, 0.0), 1.0f);
    s.add(0.96, inst::trombone(hz(55), 0.85, 1.0f, -0.6, 0.02), 1.0f);
    s.add(0.96, inst::bass(hz(43), 0.8, 0.6f), 0.5f);
    s.finish();
}

void endScreenSad(Clip& out, Rng& rng) {
    Layer s(out, 0.5, 0.4f);
    const auto line = parseLine("e5:1 c5:1 d5:1 b4:1 a4:4 |");
    const double eighth = 0.34;
    for (const Note& n : line) s.add(n.start * eighth, inst::musicBox(hz(n.midi), 0.8f), 0.9f);
    s.add(0.0, inst::flute(hz(64), 0.6, 0.5f, rng), 0.35f);
    s.add(0.68, inst::flute(hz(62), 0.6, 0.5f, rng), 0.35f);
    s.add(1.36, inst::flute(hz(60), 1.2, 0.5f, rng), 0.35f);
    for (int m : {57, 60, 64}) s.add(0.0, inst::pad(hz(m), 0.6, 0.5f, rng), 0.5f);
    for (int m : {56, 59, 64}) s.add(0.68, inst::pad(hz(m), 0.6, 0.5f, rng), 0.5f);
    for (int m : {57, 60, 64}) s.add(1.36, inst::pad(hz(m), 0.9, 0.5f, rng), 0.5f);
    s.add(0.0, inst::bass(hz(45), 0.6, 0.5f), 0.5f);
    s.add(0.68, inst::bass(hz(40), 0.6, 0.5f), 0.5f);
    s.add(1.36, inst::bass(hz(45), 1.0, 0.5f), 0.5f);
    s.finish();
}

void endScreenTwoStar(Clip& out, Rng& rng) {
    Layer s(out, 0.35, 0.35f);
    // "Ta-ta-ta taaa ... ta-daa!"
    for (int i = 0; i < 3; ++i) s.add(i * 0.11, inst::brass(hz(67), 0.07, 0.9f), 0.5f);
    brassChord(s, 0.34, {72, 76, 79}, 0.42, 0.35f);
    s.add(0.82, inst::brass(hz(74), 0.08, 0.9f), 0.45f);
    brassChord(s, 0.95, {72, 76, 79, 84}, 0.8, 0.3f);
    for (int i = 0; i < 6; ++i) s.add(i * 0.055, inst::snare(0.25f + 0.05f * i, rng), 0.4f);
    s.add(0.34, inst::kick(0.8f), 0.6f);
    s.add(0.95, inst::kick(0.9f), 0.6f);
    s.add(0.95, crash(rng, 0.5f), 0.35f);
    inst::sparkles(s, rng, 0.95, 1.6, 6, 84, 100, 0.25f);
    s.finish();
}

void endScreenHiscore(Clip& out, Rng& rng) {
    Layer s(out, 0.45, 0.35f);
    for (int i = 0; i < 3; ++i) s.add(i * 0.12, inst::brass(hz(72), 0.08, 0.9f), 0.5f);
    brassChord(s, 0.36, {67, 72, 76, 79}, 0.45, 0.3f);
    s.add(0.9, inst::brass(hz(81), 0.2, 0.9f), 0.45f);
    brassChord(s, 0.9, {65, 69, 72}, 0.2, 0.2f);
    s.add(1.2, inst::brass(hz(83), 0.2, 0.9f), 0.45f);
    brassChord(s, 1.2, {67, 71, 74}, 0.2, 0.2f);
    brassChord(s, 1.5, {72, 76, 79, 84}, 1.2, 0.3f);
    // Timpani-like roll into the last chord, then the cymbal.
    for (int i = 0; i < 8; ++i) s.add(1.1 + i * 0.05, inst::kick(0.3f + 0.06f * i), 0.35f);
    s.add(0.36, inst::kick(0.9f), 0.6f);
    s.add(1.5, inst::kick(1.0f), 0.7f);
    s.add(1.5, crash(rng, 0.6f), 0.4f);
    const int arp[] = {84, 88, 91, 96, 100, 103};
    for (int i = 0; i < 6; ++i) s.add(1.5 + i * 0.08, inst::chime(hz(arp[i]), 1.0, 0.9f), 0.3f);
    inst::sparkles(s, rng, 1.9, 3.0, 10, 84, 103, 0.2f);
    s.finish();
}

void wheelWin(Clip& out, Rng& rng) {
    Layer s(out, 0.35, 0.35f);
    const int run[] = {72, 76, 79, 84, 88, 91, 96};
    for (int i = 0; i < 7; ++i) {
        s.add(i * 0.05, inst::chip(hz(run[i]), 0.04, 0.7f, 0.25), 0.3f);
        s.add(i * 0.05, inst::mallet(hz(run[i]), 0.9f, rng), 0.5f);
    }
    brassChord(s, 0.38, {72, 76, 79}, 0.6, 0.28f);
    s.add(0.38, inst::chime(hz(96), 1.2, 1.0f), 0.35f);
    inst::sparkles(s, rng, 0.4, 1.3, 10, 84, 103, 0.25f);
    s.finish();
}

void wheelLose(Clip& out, Rng& /*rng*/) {
    Layer s(out, 0.3, 0.25f);
    // "Wah-wahhh": a comic step down with a droop on the second note.
    s.add(0.0, inst::trombone(hz(62), 0.28, 0.9f, 0.0, 0.0), 1.0f);
    s.add(0.36, inst::trombone(hz(61), 0.8, 1.0f, -1.0, 0.025), 1.0f);
    s.add(0.36, inst::bass(hz(37), 0.7, 0.5f), 0.4f);
    s.finish();
}

void worldUnlock(Clip& out, Rng& rng) {
    Layer s(out, 0.6, 0.45f);
    // Harp sweep up the C pentatonic, then a chord of chimes.
    const int penta[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 11; ++i) {
        const int m = 60 + 12 * (i / 5) + penta[i % 5];
        s.add(i * 0.055, inst::pluck(hz(m), 0.8, 0.6f, 0.6, rng), 0.6f);
    }
    for (int m : {84, 88, 91}) s.add(0.65, inst::chime(hz(m), 1.6, 1.0f), 0.3f);
    for (int m : {60, 64, 67}) s.add(0.6, inst::pad(hz(m), 1.0, 0.6f, rng), 0.5f);
    // Rising shimmer.
    Mono air(toSamples(0.9));
    Svf f;
    for (std::size_t i = 0; i < air.size(); ++i) {
        const double t = toSeconds(i);
        const double cut = 800.0 * std::pow(10.0, t / 0.9);
        air[i] = f.process(whiteNoise(rng), cut, 2.0).band * static_cast<float>(std::sin(kPi * t / 0.9));
    }
    s.add(0.0, air, 0.3f);
    inst::sparkles(s, rng, 0.7, 1.6, 10, 88, 103, 0.2f);
    s.finish();
}

void levelUnlock1(Clip& out, Rng& rng) {
    Layer s(out, 0.45, 0.35f);
    s.add(0.0, inst::chime(hz(91), 0.15, 0.6f), 0.5f);  // the lock's click
    s.add(0.04, inst::chime(hz(79), 1.0, 1.0f), 0.5f);
    s.add(0.17, inst::chime(hz(84), 1.2, 1.0f), 0.6f);
    s.add(0.17, inst::mallet(hz(72), 0.8f, rng), 0.4f);
    inst::sparkles(s, rng, 0.2, 0.9, 6, 91, 103, 0.18f);
    s.finish();
}

void levelUnlock2(Clip& out, Rng& rng) {
    Layer s(out, 0.45, 0.35f);
    const int notes[] = {76, 79, 84};
    for (int i = 0; i < 3; ++i) {
        s.add(i * 0.1, inst::chime(hz(notes[i]), 1.1, 1.0f), 0.45f);
        s.add(i * 0.1, inst::musicBox(hz(notes[i] - 12), 0.8f), 0.4f);
    }
    inst::sparkles(s, rng, 0.3, 1.0, 6, 91, 103, 0.18f);
    s.finish();
}

void go(Clip& out, Rng& /*rng*/) {
    Layer s(out, 0.3, 0.25f);
    s.add(0.0, inst::chip(hz(79), 0.06, 0.8f), 0.4f);
    s.add(0.08, inst::chip(hz(84), 0.28, 0.8f), 0.4f);
    brassChord(s, 0.08, {72, 76, 79}, 0.18, 0.3f);
    s.add(0.08, inst::chime(hz(96), 0.6, 1.0f), 0.25f);
    s.add(0.08, inst::kick(0.7f), 0.4f);
    s.finish();
}

}  // namespace snd::music
