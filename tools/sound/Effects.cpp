#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Instruments.h"
#include "dsp/Envelope.h"
#include "dsp/Filter.h"
#include "dsp/Layer.h"
#include "dsp/Noise.h"
#include "dsp/Oscillator.h"

namespace snd::fx {

namespace {

double hz(int midi) {
    return midiToHz(midi);
}

// Noise through a band-pass whose centre follows `centre(t)`, shaped by `amp(t)`.
template <class Centre, class Amp>
Mono sweptNoise(double seconds, double q, Rng& rng, Centre centre, Amp amp) {
    Mono out(toSamples(seconds));
    Svf f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        out[i] = f.process(whiteNoise(rng), centre(t), q).band * static_cast<float>(amp(t));
    }
    return out;
}

// A very short burst of bright noise: the "tick" of a contact.
Mono click(double seconds, double brightness, Rng& rng) {
    Mono out(toSamples(seconds));
    Biquad hp;
    hp.set(Biquad::Type::Highpass, brightness, 0.7);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = hp.process(whiteNoise(rng)) * (1.0f - static_cast<float>(i) / out.size());
    return out;
}

// Bubbles scattered over [from, to) at `rate` per second, pitches log-uniform in [lo, hi].
// With `wrap` the bubbles near the end ring on into the start.
void scatterBubbles(Mono& dst, Rng& rng, double from, double to, double rate, double lo, double hi,
                    float gain, bool wrap) {
    double t = from;
    while (true) {
        t += -std::log(1.0 - rng.uniform()) / rate;  // Poisson arrivals
        if (t >= to) break;
        const double f = lo * std::pow(hi / lo, rng.uniform());
        // Small bubbles are higher and quieter.
        const float v = gain * static_cast<float>(rng.range(0.35, 1.0) * std::sqrt(lo / f));
        const Mono b = inst::bubble(f, v);
        const long at = static_cast<long>(t * kSampleRate);
        wrap ? mixWrapped(dst, b, at, 1.0f) : mixInto(dst, b, at, 1.0f);
    }
}

// Water moving in a tube: brown noise through a wandering two-stage low-pass and the tube's
// resonance.
Mono flow(double seconds, double tubeHz, Rng& rng, const Breakpoints& amp) {
    Mono out(toSamples(seconds));
    BrownNoise brown;
    Svf lp1, lp2;
    Biquad tube;
    tube.set(Biquad::Type::Peak, tubeHz, 3.0, 9.0);
    double walk = 0.5;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = toSeconds(i);
        if (i % 64 == 0) walk = std::clamp(walk + 0.08 * rng.bipolar(), 0.0, 1.0);
        const double cutoff = 300.0 + 700.0 * walk;
        const float x = lp2.process(lp1.process(brown.tick(rng), cutoff, 0.7).low, cutoff, 0.7).low;
        out[i] = tube.process(x) * amp.at(t);
    }
    return out;
}

}  // namespace

// ---- pipes -----------------------------------------------------------------------------------

void pipeTurn(Clip& out, Rng& rng) {
    Layer s(out);
    // Ratchet of the joint, a swish, and the clank as the piece lands square.
    for (int i = 0; i < 3; ++i)
        s.add(i * 0.035, inst::modes(2300.0 + 150.0 * i, {{1.0, 1.0, 0.015}, {1.7, 0.5, 0.01}}, 0.0003, 0.02),
              0.25f);
    s.add(0.0,
          sweptNoise(
              0.16, 1.2, rng, [](double t) { return 900.0 + 4000.0 * t; },
              [](double t) { return std::sin(kPi * t / 0.16); }),
          0.12f);
    s.add(0.13, inst::metalClank(370.0, 0.22, 1.0f, rng), 1.0f);
    s.add(0.13, inst::modes(140.0, {{1.0, 1.0, 0.08}}, 0.001, 0.1), 0.3f);
    s.finish();
}

void pipeJitter(Clip& out, Rng& rng) {
    Layer s(out);
    s.add(0.0, inst::metalClank(880.0, 0.04, 0.7f, rng), 1.0f);
    s.add(0.028, inst::metalClank(930.0, 0.035, 0.5f, rng), 1.0f);
    s.finish();
}

void pipeFling(Clip& out, Rng& rng) {
    Layer s(out);
    s.add(0.0, inst::metalClank(300.0, 0.5, 1.0f, rng), 1.0f);
    // The piece tumbles away: a falling whoosh whose loudness flickers with the spin.
    const double len = out.frames() / static_cast<double>(kSampleRate) - 0.05;
    s.add(0.02,
          sweptNoise(
              len, 1.4, rng, [&](double t) { return 2600.0 * std::pow(400.0 / 2600.0, t / len); },
              [&](double t) {
                  const double spin = 0.6 + 0.4 * std::sin(kTwoPi * (14.0 * t - 3.0 * t * t));
                  return std::min(1.0, t / 0.05) * std::pow(1.0 - t / len, 1.5) * spin;
              }),
          0.6f);
    s.finish();
}

namespace {

void pipeFill(Clip& out, Rng& rng, double tubeHz, double bubbleRate, double bubbleLow) {
    Layer s(out);
    const double len = toSeconds(out.frames());
    const Breakpoints amp{{0.0, 0.0}, {0.08, 1.0}, {len * 0.6, 0.85}, {len - 0.02, 0.0}};
    s.add(0.0, flow(len, tubeHz, rng, amp), 0.5f);
    // The gurgle: big bubbles while the water rushes in, thinning out as the piece fills.
    Mono gurgle(out.frames(), 0.0f);
    scatterBubbles(gurgle, rng, 0.02, len * 0.4, bubbleRate * 1.5, bubbleLow, bubbleLow * 2.5, 0.8f, false);
    scatterBubbles(gurgle, rng, len * 0.4, len * 0.75, bubbleRate * 0.6, bubbleLow * 1.2, bubbleLow * 3.0,
                   0.6f, false);
    // Trickle: a sprinkle of small bright drops on top.
    scatterBubbles(gurgle, rng, 0.05, len * 0.7, 14.0, 1500.0, 3200.0, 0.35f, false);
    s.add(0.0, gurgle, 1.0f);
    // First gulp as the water reaches the piece.
    s.add(0.0, inst::bubble(bubbleLow * 0.8, 0.8f), 1.0f);
    s.finish();
}

}  // namespace

void pipeFill1(Clip& out, Rng& rng) {
    pipeFill(out, rng, 380.0, 26.0, 300.0);
}
void pipeFill2(Clip& out, Rng& rng) {
    pipeFill(out, rng, 450.0, 32.0, 340.0);
}
void pipeFill3(Clip& out, Rng& rng) {
    pipeFill(out, rng, 520.0, 22.0, 280.0);
}
void pipeFill4(Clip& out, Rng& rng) {
    pipeFill(out, rng, 610.0, 36.0, 380.0);
}

// A jet of steam from a pipe joint: a hiss whose pressure bursts out and falls away. The hiss
// is noise through a broad resonance in the upper middle (the jet's edge tone, falling from
// about 6 to 3.5 kHz as the pressure drops), rolled off steeply above 9 kHz so it never turns
// to static; under it a softer, breathier rush near 1 kHz; both flutter with the turbulence.
void steam(Clip& out, Rng& rng) {
    const double len = toSeconds(out.frames());
    const Breakpoints burst{{0.0, 0.0}, {0.012, 1.0}, {0.06, 0.75}, {0.25, 0.85}, {len, 0.0}};
    Svf edge;
    Biquad lowCut, air1, air2, rushBand;
    lowCut.set(Biquad::Type::Highpass, 1400.0, 0.7);
    air1.set(Biquad::Type::Lowpass, 9000.0, 0.7);
    air2.set(Biquad::Type::Lowpass, 10500.0, 0.55);
    rushBand.set(Biquad::Type::Bandpass, 1100.0, 0.8);
    PinkNoise pink;
    OnePole turbulence, drift;
    turbulence.setCutoff(22.0);
    drift.setCutoff(3.0);
    Mono& m = out.channels[0];
    for (std::size_t i = 0; i < m.size(); ++i) {
        const double t = toSeconds(i);
        const double pressure = std::exp(-2.2 * t / len);  // 1 at the burst, ~0.1 at the end
        const float flutter = 1.0f + 1.8f * turbulence.lowpass(whiteNoise(rng));
        const double centre = (3500.0 + 2500.0 * pressure) * (1.0 + 0.6 * drift.lowpass(whiteNoise(rng)));
        const float white = whiteNoise(rng);
        const float jet = edge.process(white, centre, 0.9).band + 0.35f * lowCut.process(white);
        const float hiss = air2.process(air1.process(jet));
        const float rush = rushBand.process(pink.tick(rng)) * static_cast<float>(0.5 + 0.5 * pressure);
        m[i] = (hiss + 0.45f * rush) * burst.at(t) * flutter;
    }
    removeDc(m);
}

void valveTurn(Clip& out, Rng& rng) {
    Layer s(out);
    // Two squeaky half-second turns: a stick-slip friction tone, stuttering as the wheel grips.
    for (int turn = 0; turn < 2; ++turn) {
        const double start = 0.04 + turn * 0.48, len = 0.42;
        Mono squeak(toSamples(len));
        Oscillator tone(Wave::Square);
        tone.setPulseWidth(0.3);
        Svf body;
        double grip = 0.0;
        std::size_t next = 0;
        for (std::size_t i = 0; i < squeak.size(); ++i) {
            const double t = toSeconds(i);
            if (i >= next) {  // the next slip
                grip = rng.range(0.6, 1.0);
                next = i + toSamples(rng.range(0.018, 0.03));
            }
            grip *= 0.9993;
            const double f =
                (1150.0 + 120.0 * turn) * (1.0 + 0.12 * t / len + 0.01 * std::sin(kTwoPi * 23.0 * t));
            const double shape = std::sin(kPi * t / len);
            squeak[i] = body.process(tone.tick(f), f * 2.0, 3.0).band * static_cast<float>(grip * shape);
        }
        s.add(start, squeak, 0.45f);
        s.add(start, inst::metalClank(190.0, 0.2, 0.5f, rng), 0.5f);
    }
    s.add(0.98, inst::metalClank(240.0, 0.15, 0.8f, rng), 0.8f);
    s.finish();
}

// ---- power-ups -------------------------------------------------------------------------------

void fourWayFling(Clip& out, Rng& rng) {
    Layer s(out);
    const double len = toSeconds(out.frames()) - 0.02;
    // Flies in over a second, easing out: the swish rises, passes and settles; the spin slows.
    s.add(0.0,
          sweptNoise(
              len, 1.6, rng,
              [&](double t) { return 600.0 + 1800.0 * std::sin(kPi * std::min(1.0, t / len * 1.2)); },
              [&](double t) {
                  const double spin = 0.55 + 0.45 * std::sin(kTwoPi * (13.0 * t - 4.0 * t * t));
                  return std::sin(kPi * t / len) * spin;
              }),
          1.0f);
    s.finish();
}

void fourWayPlant(Clip& out, Rng& rng) {
    Layer s(out, 0.3, 0.2f);
    Mono thud(toSamples(0.3));
    double phase = 0.0;
    for (std::size_t i = 0; i < thud.size(); ++i) {
        const double t = toSeconds(i);
        phase += (45.0 + 70.0 * std::exp(-t / 0.04)) / kSampleRate;
        thud[i] = static_cast<float>(std::sin(kTwoPi * phase) * decay60(t, 0.25));
    }
    s.add(0.0, thud, 0.9f);
    s.add(0.0, inst::metalClank(260.0, 0.4, 1.0f, rng), 0.8f);
    // The white flash.
    s.add(0.03, inst::chime(hz(96), 0.5, 1.0f), 0.2f);
    s.add(0.07, inst::chime(hz(103), 0.4, 1.0f), 0.15f);
    s.finish();
}

void freeze(Clip& out, Rng& rng) {
    Layer s(out, 0.5, 0.3f);
    const double len = toSeconds(out.frames());
    // Whoomp of the cold blast.
    Mono blast(toSamples(0.35));
    double phase = 0.0;
    for (std::size_t i = 0; i < blast.size(); ++i) {
        const double t = toSeconds(i);
        phase += (80.0 + 160.0 * std::exp(-t / 0.06)) / kSampleRate;
        blast[i] = static_cast<float>(std::sin(kTwoPi * phase) * decay60(t, 0.3) * std::min(1.0, t / 0.01));
    }
    s.add(0.0, blast, 0.5f);
    // Ice crackling as it spreads, thinning out.
    for (int i = 0; i < 70; ++i) {
        const double t = 0.6 * std::pow(rng.uniform(), 1.6);
        s.add(t, click(0.0015, 3000.0, rng), static_cast<float>(rng.range(0.1, 0.5)));
    }
    // Glassy shimmer: a cluster of high bars, deliberately out of key.
    for (int i = 0; i < 9; ++i)
        s.add(rng.range(0.0, 0.45), inst::chime(rng.range(2600.0, 6500.0), rng.range(0.5, 0.9), 1.0f), 0.3f);
    // Cold wind.
    s.add(0.05,
          sweptNoise(
              len - 0.06, 3.0, rng, [](double t) { return 4200.0 - 1500.0 * t; },
              [&](double t) { return std::min(1.0, t / 0.25) * (1.0 - t / (len - 0.06)); }),
          0.15f);
    s.finish();
}

void timeBonus(Clip& out, Rng& rng) {
    Layer s(out, 0.4, 0.3f);
    s.add(0.0, inst::woodBlock(1900.0, 1.0f, rng), 0.7f);
    s.add(0.2, inst::woodBlock(1350.0, 1.0f, rng), 0.7f);
    const int up[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) s.add(0.42 + i * 0.07, inst::chime(hz(up[i]), 0.8, 1.0f), 0.35f);
    s.add(0.7, inst::chime(hz(100), 0.9, 1.0f), 0.3f);
    s.finish();
}

// ---- level clock ----------------------------------------------------------------------------

void timerRunOut(Clip& out, Rng& rng) {
    Layer s(out, 0.25, 0.15f);
    // Played once a second: tick with a warning beep, then the tock half a second later. The
    // beep carries the warning, so it is long enough to be heard as a tone, not a click.
    s.add(0.0, inst::woodBlock(2100.0, 1.0f, rng), 0.45f);
    s.add(0.0, inst::chip(hz(84), 0.13, 0.8f, 0.5), 0.55f);
    s.add(0.5, inst::woodBlock(1500.0, 1.0f, rng), 0.4f);
    s.finish();
}

void rush(Clip& out, Rng& rng) {
    Layer s(out);
    const double len = toSeconds(out.frames()) - 0.01;
    const double peakAt = len * 0.75;
    auto amp = [&](double t) {
        return t < peakAt ? std::pow(t / peakAt, 2.0) : std::max(0.0, 1.0 - (t - peakAt) / (len - peakAt));
    };
    s.add(0.0,
          sweptNoise(
              len, 2.5, rng, [&](double t) { return 300.0 * std::pow(20.0, std::min(t, peakAt) / peakAt); },
              amp),
          1.0f);
    // A thin rising whistle of the water on top.
    Mono whistle(toSamples(len));
    double phase = 0.0;
    for (std::size_t i = 0; i < whistle.size(); ++i) {
        const double t = toSeconds(i);
        phase += 400.0 * std::pow(4.0, std::min(t, peakAt) / peakAt) / kSampleRate;
        whistle[i] = static_cast<float>(std::sin(kTwoPi * phase) * amp(t));
    }
    s.add(0.0, whistle, 0.12f);
    s.finish();
}

// ---- coins, stars -----------------------------------------------------------------------------

void coinCollect(Clip& out, Rng& /*rng*/) {
    Layer s(out, 0.3, 0.2f);
    s.add(0.0, inst::chip(hz(83), 0.06, 0.9f, 0.5), 0.6f);
    s.add(0.07, inst::chip(hz(88), 0.35, 0.9f, 0.5), 0.6f);
    s.add(0.07, inst::chime(hz(100), 0.5, 1.0f), 0.2f);
    s.finish();
}

void coinCollectButton(Clip& out, Rng& rng) {
    Layer s(out, 0.3, 0.2f);
    s.add(0.0, click(0.003, 2000.0, rng), 0.4f);
    s.add(0.005, inst::chime(hz(91), 0.4, 1.0f), 0.5f);
    s.add(0.055, inst::chime(hz(96), 0.45, 1.0f), 0.5f);
    s.add(0.055, inst::chip(hz(84), 0.12, 0.7f, 0.25), 0.2f);
    s.finish();
}

void starAdd(Clip& out, Rng& rng) {
    Layer s(out, 0.45, 0.35f);
    const int up[] = {91, 96, 100};
    for (int i = 0; i < 3; ++i) s.add(i * 0.05, inst::chime(hz(up[i]), 0.6, 1.0f), 0.45f);
    inst::sparkles(s, rng, 0.12, 0.45, 5, 96, 108, 0.15f);
    s.finish();
}

void starLose(Clip& out, Rng& /*rng*/) {
    Layer s(out, 0.35, 0.25f);
    Mono pew(toSamples(0.32));
    double phase = 0.0;
    for (std::size_t i = 0; i < pew.size(); ++i) {
        const double t = toSeconds(i);
        phase += 1800.0 * std::pow(600.0 / 1800.0, t / 0.32) / kSampleRate;
        pew[i] = static_cast<float>(std::sin(kTwoPi * phase) * std::min(1.0, t / 0.005) * (1.0 - t / 0.32));
    }
    s.add(0.0, pew, 0.35f);
    const int down[] = {100, 96, 93};
    for (int i = 0; i < 3; ++i) s.add(0.02 + i * 0.08, inst::chime(hz(down[i]), 0.3, 1.0f), 0.3f);
    s.finish();
}

void starburst(Clip& out, Rng& rng) {
    Layer s(out, 0.5, 0.35f);
    // Pop, a rising glitter and a shimmer of air.
    for (int m : {84, 91, 96}) s.add(0.0, inst::chime(hz(m), 0.6, 1.0f), 0.25f);
    inst::sparkles(s, rng, 0.02, 0.8, 16, 86, 108, 0.22f);
    s.add(0.0,
          sweptNoise(
              0.5, 2.0, rng, [](double t) { return 5000.0 + 6000.0 * t; },
              [](double t) { return std::sin(kPi * t / 0.5); }),
          0.2f);
    s.finish();
}

// ---- interface --------------------------------------------------------------------------------

void fishMove(Clip& out, Rng& rng) {
    Layer s(out, 0.3, 0.2f);
    s.add(0.0,
          sweptNoise(
              0.45, 0.9, rng, [](double t) { return 300.0 + 900.0 * std::sin(kPi * t / 0.45); },
              [](double t) { return std::sin(kPi * t / 0.45); }),
          0.5f);
    const double bubbles[][2] = {{0.04, 480.0}, {0.11, 650.0}, {0.19, 880.0}};
    for (const auto& b : bubbles) s.add(b[0], inst::bubble(b[1], 1.0f), 0.6f);
    s.finish();
}

void counterTick(Clip& out, Rng& rng) {
    // Plays every 25 ms: the whole file is shorter than that and dies away by itself.
    Layer s(out);
    s.add(0.0, inst::modes(2400.0, {{1.0, 1.0, 0.012}, {2.2, 0.3, 0.006}}, 0.0003, 0.02), 0.8f);
    s.add(0.0, click(0.001, 4000.0, rng), 0.3f);
    s.finish();
}

void wheelClick(Clip& out, Rng& rng) {
    // The wheel's plastic flapper hitting a peg.
    Layer s(out);
    Biquad bp;
    bp.set(Biquad::Type::Bandpass, 2600.0, 2.0);
    Mono snap(toSamples(0.004));
    for (std::size_t i = 0; i < snap.size(); ++i)
        snap[i] = bp.process(whiteNoise(rng)) * (1.0f - static_cast<float>(i) / snap.size());
    s.add(0.0, snap, 1.0f);
    s.add(0.0, inst::modes(1700.0, {{1.0, 1.0, 0.02}, {2.3, 0.4, 0.012}}, 0.0003, 0.03), 0.5f);
    s.finish();
}

void blipSelect(Clip& out, Rng& /*rng*/) {
    Layer s(out);
    s.add(0.0, inst::chip(hz(76), 0.04, 0.8f, 0.25), 0.5f);
    s.add(0.05, inst::chip(hz(83), 0.05, 0.8f, 0.25), 0.5f);
    s.add(0.0, inst::modes(hz(88), {{1.0, 1.0, 0.12}}, 0.002, 0.13), 0.3f);
    s.finish();
}

// ---- loop -----------------------------------------------------------------------------------

void bubbleLoop(Clip& out, Rng& rng) {
    Mono& m = out.channels[0];
    const std::size_t n = m.size();
    const double len = toSeconds(n);
    // Bed of churning water: noise that is itself a loop, filtered over two cycles so the
    // filter's state at the seam matches.
    Mono noise(n);
    for (float& x : noise) x = whiteNoise(rng);
    Svf lp;
    Biquad body;
    body.set(Biquad::Type::Peak, 260.0, 1.0, 6.0);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < n; ++i) {
            const double t = toSeconds(i);
            // Whole cycles per loop keep the slow surge seamless too.
            const double surge =
                0.75 + 0.25 * std::sin(kTwoPi * 2.0 * t / len) * std::sin(kTwoPi * 3.0 * t / len);
            const float y = body.process(lp.process(noise[i], 500.0, 0.7).low) * static_cast<float>(surge);
            if (pass == 1) m[i] = 0.35f * y;
        }
    }
    scatterBubbles(m, rng, 0.0, len, 24.0, 220.0, 950.0, 0.5f, true);
}

}  // namespace snd::fx
