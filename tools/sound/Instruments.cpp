#include "Instruments.h"

#include <algorithm>
#include <cmath>

#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"

namespace snd::inst {

Mono modes(double hz, std::initializer_list<Mode> list, double attack, double length) {
    Mono out(toSamples(length), 0.0f);
    const std::size_t attackSamples = std::max<std::size_t>(1, toSamples(attack));
    for (const Mode& p : list) {
        const double f = hz * p.ratio;
        if (f >= kSampleRate * 0.45) continue;
        // Rotating phasor and a per-sample decay factor: no sin/exp per sample.
        const double w = kTwoPi * f / kSampleRate;
        const double c = std::cos(w), s = std::sin(w);
        const double fall = std::exp(-6.9077552789821 / (p.t60 * kSampleRate));
        double re = 1.0, im = 0.0, a = p.amp;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const double ramp = i < attackSamples ? static_cast<double>(i) / attackSamples : 1.0;
            out[i] += static_cast<float>(a * ramp * im);
            const double nr = re * c - im * s;
            im = re * s + im * c;
            re = nr;
            a *= fall;
        }
    }
    return out;
}

Mono mallet(double hz, float velocity, Rng& rng) {
    // Lower bars ring longer, as on the real instrument.
    const double ring = std::clamp(1.6 - (hz - 200.0) / 900.0, 0.35, 1.6);
    Mono out = modes(hz, {{1.0, 1.0, ring}, {3.99, 0.22 * velocity, ring * 0.18}, {9.8, 0.05, 0.04}}, 0.0015,
                     ring + 0.05);
    // Felt knock: a few milliseconds of dark noise.
    OnePole lp;
    lp.setCutoff(hz * 3.0);
    const std::size_t knock = toSamples(0.006);
    for (std::size_t i = 0; i < knock && i < out.size(); ++i)
        out[i] += 0.25f * lp.lowpass(whiteNoise(rng)) * (1.0f - static_cast<float>(i) / knock);
    scale(out, velocity);
    return out;
}

Mono musicBox(double hz, float velocity) {
    Mono out =
        modes(hz, {{1.0, 1.0, 2.0}, {2.0, 0.18, 0.9}, {5.43, 0.12, 0.25}, {9.0, 0.04, 0.08}}, 0.001, 2.0);
    scale(out, velocity);
    return out;
}

Mono chime(double hz, double ring, float velocity) {
    // Modes of a bar free at both ends.
    Mono out = modes(
        hz,
        {{1.0, 1.0, ring}, {2.756, 0.45, ring * 0.5}, {5.404, 0.22, ring * 0.25}, {8.933, 0.1, ring * 0.12}},
        0.0008, ring);
    scale(out, velocity);
    return out;
}

Mono flute(double hz, double gate, float velocity, Rng& rng) {
    const Adsr env{0.06, 0.25, 0.85, 0.12};
    const double length = env.length(gate);
    Mono out(toSamples(length));
    Oscillator osc(Wave::Sine, rng.uniform());
    double phase2 = 0.0, phase3 = 0.0;
    Biquad breath;
    breath.set(Biquad::Type::Bandpass, hz * 2.0, 1.5);
    const double vibRate = 5.2;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double vibDepth = 0.005 * std::clamp((t - 0.2) / 0.3, 0.0, 1.0);
        const double f = hz * (1.0 + vibDepth * std::sin(kTwoPi * vibRate * t));
        const float a = env.at(t, gate);
        double s = osc.tick(f);
        s += 0.22 * std::sin(kTwoPi * phase2) + 0.07 * std::sin(kTwoPi * phase3);
        phase2 += 2.0 * f / kSampleRate, phase2 -= std::floor(phase2);
        phase3 += 3.0 * f / kSampleRate, phase3 -= std::floor(phase3);
        // The breath is strongest on the attack ("chiff") and stays faintly under the tone.
        const double chiff = 0.25 * std::exp(-t / 0.04) + 0.05;
        s += chiff * 4.0 * breath.process(whiteNoise(rng));
        out[i] = static_cast<float>(s * a * velocity * 0.8);
    }
    return out;
}

Mono pluck(double hz, double gate, float velocity, double brightness, Rng& rng) {
    const double ring = 2.2;
    const double length = std::min(gate + 0.12, ring);
    Mono out(toSamples(length + 0.08));
    // Loop delay D + 0.5 (the two-point average) equals one period.
    const double D = kSampleRate / hz - 0.5;
    const std::size_t size = static_cast<std::size_t>(D) + 4;
    std::vector<double> line(size, 0.0);
    std::size_t w = 0;
    const double heldLoss = std::pow(10.0, -3.0 / (ring * hz));
    const double dampLoss = std::pow(10.0, -3.0 / (0.08 * hz));
    const std::size_t excite = static_cast<std::size_t>(D);
    // Two gentle low-passes colour the pluck; a soft window keeps its first cycle from clacking.
    OnePole colour1, colour2;
    colour1.setCutoff(300.0 + brightness * 7000.0);
    colour2.setCutoff(300.0 + brightness * 7000.0);
    double prev = 0.0;
    const std::size_t release = toSamples(gate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double rp = static_cast<double>(w) - D;
        while (rp < 0) rp += size;
        const std::size_t r0 = static_cast<std::size_t>(rp) % size;
        const std::size_t r1 = (r0 + 1) % size;
        const double frac = rp - std::floor(rp);
        // Reading back in time: r0 is the older sample.
        const double y = line[r0] * (1.0 - frac) + line[r1] * frac;
        const double loss = i < release ? heldLoss : dampLoss;
        const double fb = loss * 0.5 * (y + prev);
        prev = y;
        const double window = std::sin(kPi * (i + 0.5) / excite);
        const double x = i < excite ? colour2.lowpass(colour1.lowpass(whiteNoise(rng))) * window : 0.0;
        line[w] = x + fb;
        w = (w + 1) % size;
        out[i] = static_cast<float>(y);
    }
    removeDc(out);
    fadeOut(out, toSamples(0.06));
    scale(out, velocity * 2.2f);
    return out;
}

Mono bass(double hz, double gate, float velocity) {
    const Adsr amp{0.004, 0.3, 0.55, 0.07};
    Mono out(toSamples(amp.length(gate)));
    Oscillator sine(Wave::Sine), saw(Wave::Saw);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double cutoff = hz * (2.0 + 6.0 * std::exp(-t / 0.05));
        const double body = sine.tick(hz);
        const double edge = filter.process(saw.tick(hz), cutoff, 0.8).low;
        out[i] = static_cast<float>((0.8 * body + 0.45 * edge) * amp.at(t, gate) * velocity);
    }
    return out;
}

Mono pad(double hz, double gate, float velocity, Rng& rng) {
    const Adsr amp{0.35, 0.6, 0.8, 0.7};
    Mono out(toSamples(amp.length(gate)));
    const double detune[] = {-0.0035, 0.0, 0.0041};
    Oscillator saws[] = {Oscillator(Wave::Saw, rng.uniform()), Oscillator(Wave::Saw, rng.uniform()),
                         Oscillator(Wave::Saw, rng.uniform())};
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        double s = 0.0;
        for (int k = 0; k < 3; ++k) s += saws[k].tick(hz * (1.0 + detune[k]));
        const double cutoff = std::min(hz * 3.5, 2200.0);
        out[i] = static_cast<float>(filter.process(static_cast<float>(s / 3.0), cutoff, 0.6).low *
                                    amp.at(t, gate) * velocity);
    }
    return out;
}

Mono brass(double hz, double gate, float velocity) {
    const Adsr amp{0.025, 0.2, 0.8, 0.12};
    Mono out(toSamples(amp.length(gate)));
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.37);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double rise = std::min(1.0, t / 0.03);
        const double bright = rise * (0.45 + 0.55 * std::exp(-t / 0.12));
        const double vib = 1.0 + 0.004 * std::clamp((t - 0.25) / 0.2, 0.0, 1.0) * std::sin(kTwoPi * 5.5 * t);
        const double s = 0.5 * (a.tick(hz * vib * 0.998) + b.tick(hz * vib * 1.002));
        const double cutoff = hz * (1.2 + 6.0 * bright * velocity);
        out[i] = static_cast<float>(filter.process(static_cast<float>(s), cutoff, 0.9).low * amp.at(t, gate) *
                                    velocity);
    }
    return out;
}

Mono trombone(double hz, double gate, float velocity, double bend, double vibrato) {
    const Adsr amp{0.04, 0.3, 0.85, 0.15};
    Mono out(toSamples(amp.length(gate)));
    Oscillator a(Wave::Saw), b(Wave::Saw, 0.21);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double bendPart = std::clamp((t - gate * 0.45) / (gate * 0.55), 0.0, 1.0);
        const double vib =
            1.0 + vibrato * std::clamp((t - 0.15) / 0.15, 0.0, 1.0) * std::sin(kTwoPi * 4.5 * t);
        const double f = hz * std::pow(2.0, bend * bendPart / 12.0) * vib;
        const double s = 0.5 * (a.tick(f * 0.997) + b.tick(f * 1.003));
        // The mute opens after the attack and closes again towards the end of the note.
        const double open = std::sin(kPi * std::clamp(t / (gate + 0.05), 0.0, 1.0));
        const double cutoff = f * (1.0 + 5.0 * open * std::min(1.0, t / 0.06));
        out[i] = static_cast<float>(filter.process(static_cast<float>(s), cutoff, 2.2).low * amp.at(t, gate) *
                                    velocity * 0.8);
    }
    return out;
}

Mono chip(double hz, double gate, float velocity, double pulseWidth) {
    const Adsr amp{0.002, 0.08, 0.6, 0.03};
    Mono out(toSamples(amp.length(gate)));
    Oscillator sq(Wave::Square);
    sq.setPulseWidth(pulseWidth);
    OnePole soften;
    soften.setCutoff(6000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        out[i] = soften.lowpass(sq.tick(hz)) * amp.at(t, gate) * velocity * 0.5f;
    }
    return out;
}

Mono kick(float velocity) {
    Mono out(toSamples(0.35));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double f = 48.0 + 110.0 * std::exp(-t / 0.028);
        phase += f / kSampleRate;
        const double a = std::min(1.0, t / 0.0015) * decay60(t, 0.33);
        out[i] = static_cast<float>(std::sin(kTwoPi * phase) * a * velocity);
    }
    fadeOut(out, toSamples(0.02));
    return out;
}

Mono snare(float velocity, Rng& rng) {
    Mono out(toSamples(0.22));
    Biquad hp;
    hp.set(Biquad::Type::Highpass, 1500.0, 0.7);
    Biquad body;
    body.set(Biquad::Type::Peak, 3500.0, 1.0, 4.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double tone = std::sin(kTwoPi * 190.0 * t) * decay60(t, 0.08);
        const double noise = body.process(hp.process(whiteNoise(rng))) * decay60(t, 0.17);
        out[i] = static_cast<float>((0.45 * tone + 0.6 * noise) * std::min(1.0, t / 0.001) * velocity);
    }
    fadeOut(out, toSamples(0.02));
    return out;
}

Mono hat(float velocity, bool open, Rng& rng) {
    const double t60 = open ? 0.28 : 0.045;
    Mono out(toSamples(t60 + 0.01));
    Biquad hp1, hp2;
    hp1.set(Biquad::Type::Highpass, 7000.0, 0.7);
    hp2.set(Biquad::Type::Highpass, 7000.0, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        out[i] = static_cast<float>(hp2.process(hp1.process(whiteNoise(rng))) * decay60(t, t60) * velocity);
    }
    fadeOut(out, toSamples(0.005));
    return out;
}

Mono shaker(float velocity, Rng& rng) {
    Mono out(toSamples(0.09));
    Biquad bp;
    bp.set(Biquad::Type::Bandpass, 6500.0, 1.2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double a = std::min(1.0, t / 0.012) * decay60(t, 0.08);
        out[i] = static_cast<float>(bp.process(whiteNoise(rng)) * a * velocity * 1.5);
    }
    fadeOut(out, toSamples(0.005));
    return out;
}

Mono bubble(double hz, float velocity) {
    // Damping of a resonating bubble grows with its pitch; the pitch rises while it rings.
    const double d = 0.043 * hz + 0.0014 * std::pow(hz, 1.5);
    const double length = 6.9 / d;
    Mono out(toSamples(length));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        const double f = hz * (1.0 + 0.12 * d * t);
        phase += f / kSampleRate;
        const double a = std::min(1.0, t / 0.0015) * std::exp(-d * t);
        out[i] = static_cast<float>(std::sin(kTwoPi * phase) * a * velocity);
    }
    fadeOut(out, std::min<std::size_t>(out.size(), toSamples(0.004)));
    return out;
}

Mono metalClank(double hz, double ring, float velocity, Rng& rng) {
    // Modes of a short tube, slightly detuned per hit so repeats do not sound stamped.
    const double d = 1.0 + 0.01 * rng.bipolar();
    Mono out = modes(hz * d,
                     {{1.0, 1.0, ring},
                      {1.58, 0.7, ring * 0.8},
                      {2.31, 0.55, ring * 0.6},
                      {2.94, 0.4, ring * 0.45},
                      {3.71, 0.3, ring * 0.35},
                      {4.55, 0.22, ring * 0.25},
                      {5.8, 0.15, ring * 0.15}},
                     0.0005, ring + 0.02);
    Biquad bp;
    bp.set(Biquad::Type::Bandpass, 3000.0, 0.8);
    const std::size_t hit = toSamples(0.008);
    for (std::size_t i = 0; i < hit && i < out.size(); ++i)
        out[i] += 1.2f * bp.process(whiteNoise(rng)) * (1.0f - static_cast<float>(i) / hit);
    scale(out, velocity * 0.35f);
    return out;
}

Mono woodBlock(double hz, float velocity, Rng& rng) {
    Mono out = modes(hz, {{1.0, 1.0, 0.05}, {2.57, 0.35, 0.025}, {4.1, 0.12, 0.012}}, 0.0004, 0.07);
    OnePole lp;
    lp.setCutoff(4000.0);
    const std::size_t hit = toSamples(0.002);
    for (std::size_t i = 0; i < hit && i < out.size(); ++i) out[i] += 0.6f * lp.lowpass(whiteNoise(rng));
    scale(out, velocity);
    return out;
}

void sparkles(Layer& layer, Rng& rng, double from, double to, int count, int lowMidi, int highMidi,
              float gain) {
    // Pentatonic, so any mix of sparkles stays in tune with the C-major music.
    static constexpr int kPenta[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < count; ++i) {
        const int octave = lowMidi / 12 + rng.below((highMidi - lowMidi) / 12 + 1);
        const int m = std::clamp(octave * 12 + kPenta[rng.below(5)], lowMidi, highMidi);
        const double t = from + (to - from) * (i + rng.uniform() * 0.8) / count;
        layer.add(t, chime(midiToHz(m), 0.5 + rng.uniform() * 0.5, 1.0f),
                  gain * static_cast<float>(rng.range(0.5, 1.0)));
    }
}

}  // namespace snd::inst
