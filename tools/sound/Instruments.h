#pragma once
// The instrument voices shared by the music and the jingles. Each call renders one note,
// including its release tail, as a mono buffer starting at the note's onset.
#include <initializer_list>

#include "dsp/Layer.h"
#include "dsp/Rng.h"
#include "dsp/Signal.h"

namespace snd::inst {

// A resonating body as a sum of decaying sine modes; ratios are relative to `hz`.
struct Mode {
    double ratio, amp, t60;
};
Mono modes(double hz, std::initializer_list<Mode> list, double attack, double length);

// Wooden bar struck with a soft mallet (marimba): tuned overtone at 4x, short knock.
Mono mallet(double hz, float velocity, Rng& rng);
// Steel comb of a music box: bright, thin, long ring.
Mono musicBox(double hz, float velocity);
// Free metal bar (glockenspiel / chime): inharmonic partials; `ring` is the 60 dB decay time.
Mono chime(double hz, double ring, float velocity);
// Breathy sine lead with delayed vibrato.
Mono flute(double hz, double gate, float velocity, Rng& rng);
// Plucked string (Karplus-Strong); brightness 0..1.
Mono pluck(double hz, double gate, float velocity, double brightness, Rng& rng);
// Round synth bass with a little bite on the attack.
Mono bass(double hz, double gate, float velocity);
// Soft detuned-saw pad.
Mono pad(double hz, double gate, float velocity, Rng& rng);
// Brass-like lead for fanfares: saws through a filter that opens on the attack.
Mono brass(double hz, double gate, float velocity);
// Muted trombone with a "wah" on each note; the pitch may bend by `bend` semitones over the
// second half of the note, and `vibrato` is the depth (fraction of the pitch).
Mono trombone(double hz, double gate, float velocity, double bend, double vibrato);
// Square-wave chip voice, for game-like blips and coins.
Mono chip(double hz, double gate, float velocity, double pulseWidth = 0.5);

// Drum kit.
Mono kick(float velocity);
Mono snare(float velocity, Rng& rng);
Mono hat(float velocity, bool open, Rng& rng);
Mono shaker(float velocity, Rng& rng);

// One air bubble in water: a sine whose pitch rises as it decays.
Mono bubble(double hz, float velocity);

// Struck metal pipe: inharmonic modes and a short impact; `ring` is the 60 dB decay time.
Mono metalClank(double hz, double ring, float velocity, Rng& rng);
// Hollow wooden knock (clock tick, wood block).
Mono woodBlock(double hz, float velocity, Rng& rng);

// Scatters `count` chimes on the C pentatonic between two times and two notes.
void sparkles(Layer& layer, Rng& rng, double from, double to, int count, int lowMidi, int highMidi,
              float gain);

}  // namespace snd::inst
