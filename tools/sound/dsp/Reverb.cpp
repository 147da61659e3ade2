#include "dsp/Reverb.h"

namespace snd {

PingPongDelay::PingPongDelay(double seconds, double feedback, double damping)
    : left_(toSamples(seconds)), right_(toSamples(seconds)), feedback_(feedback), damp_(damping) {}

void PingPongDelay::process(float inL, float inR, float& outL, float& outR) {
    const float dl = left_.read(), dr = right_.read();
    lpL_ += (1.0 - damp_) * (dl - lpL_);
    lpR_ += (1.0 - damp_) * (dr - lpR_);
    // The mono sum enters on the left; each repeat crosses to the other side.
    left_.write(static_cast<float>(0.5 * (inL + inR) + lpR_ * feedback_));
    right_.write(static_cast<float>(lpL_ * feedback_));
    outL = dl;
    outR = dr;
}

namespace {
// Mutually prime lengths (samples at 44.1 kHz) keep the echoes from lining up into a buzz.
constexpr int kCombLengths[] = {1123, 1187, 1279, 1361, 1423, 1493, 1559, 1621};
constexpr int kAllpassLengths[] = {557, 441, 341, 225};
constexpr int kStereoSpread = 23;
constexpr double kAllpassGain = 0.5;
constexpr double kInputGain = 0.015;
}  // namespace

Reverb::Reverb(double size, double damping, double width)
    : feedback_(0.7 + 0.28 * size), damp_(damping * 0.4), width_(width) {
    for (int len : kCombLengths) {
        combL_.push_back({DelayLine(len), 0.0});
        combR_.push_back({DelayLine(len + kStereoSpread), 0.0});
    }
    for (int len : kAllpassLengths) {
        apL_.push_back({DelayLine(len)});
        apR_.push_back({DelayLine(len + kStereoSpread)});
    }
}

void Reverb::process(float inL, float inR, float& outL, float& outR) {
    const double input = (inL + inR) * kInputGain;
    double l = 0.0, r = 0.0;
    auto runComb = [&](Comb& c) {
        const double y = c.line.read();
        c.store = y * (1.0 - damp_) + c.store * damp_;
        c.line.write(static_cast<float>(input + c.store * feedback_));
        return y;
    };
    for (Comb& c : combL_) l += runComb(c);
    for (Comb& c : combR_) r += runComb(c);
    auto runAllpass = [](Allpass& a, double x) {
        const double buffered = a.line.read();
        a.line.write(static_cast<float>(x + buffered * kAllpassGain));
        return buffered - x;
    };
    for (Allpass& a : apL_) l = runAllpass(a, l);
    for (Allpass& a : apR_) r = runAllpass(a, r);
    const double wet1 = 0.5 * (1.0 + width_), wet2 = 0.5 * (1.0 - width_);
    outL = static_cast<float>(l * wet1 + r * wet2);
    outR = static_cast<float>(r * wet1 + l * wet2);
}

Clip Reverb::wet(const Clip& in) {
    Clip out(in.channelCount(), in.frames());
    const bool st = in.stereo();
    for (std::size_t i = 0; i < in.frames(); ++i) {
        const float a = in.channels[0][i];
        const float b = st ? in.channels[1][i] : a;
        float l, r;
        process(a, b, l, r);
        if (st) {
            out.channels[0][i] = l;
            out.channels[1][i] = r;
        } else {
            out.channels[0][i] = 0.5f * (l + r);
        }
    }
    return out;
}

}  // namespace snd
