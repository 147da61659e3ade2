#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sound/SoundMix.h"

using namespace plat;

namespace {

TEST(SoundMixTest, PanIsABalanceThatKeepsTheCentreAtFullLevel) {
    struct Case {
        double level, pan;
        float left, right;
    };
    const Case cases[] = {
        {1, 0, 1, 1},       {1, -1, 1, 0},  {1, 1, 0, 1},  {0.5, 0.5, 0.25f, 0.5f},
        {1.5, 0, 1.5, 1.5}, {0, 0.3, 0, 0}, {1, -5, 1, 0}, {-1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        StereoGain g = stereoGain(c.level, c.pan);
        EXPECT_FLOAT_EQ(g.left, c.left) << c.level << " " << c.pan;
        EXPECT_FLOAT_EQ(g.right, c.right) << c.level << " " << c.pan;
    }
}

// Stereo frames of a sine at `amplitude` (1 is full scale), `seconds` long.
std::vector<float> sine(double amplitude, double seconds, double hz = 440) {
    const auto n = static_cast<std::size_t>(seconds * 44100);
    std::vector<float> out(n * 2);
    for (std::size_t i = 0; i < n; ++i)
        out[2 * i] = out[2 * i + 1] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / 44100));
    return out;
}

std::vector<std::int16_t> through(MasterBus& bus, const std::vector<float>& in) {
    std::vector<std::int16_t> out(in.size());
    bus.process(in.data(), out.data(), in.size() / 2, 2);
    return out;
}

int peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int p = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(int{s[i]}));
    return p;
}

TEST(SoundMixTest, AQuietMixPassesAtTheMastersGainAlone) {
    MasterBus bus;
    const double gain = std::pow(10.0, MasterBus::kGainDb / 20);
    const auto in = sine(0.2, 0.5);  // -14 dBFS, -8 dBFS after the master: under the knee
    const auto out = through(bus, in);
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i] * gain * 32768, 1.0) << i;
    EXPECT_DOUBLE_EQ(bus.reductionDb(), 0);
}

TEST(SoundMixTest, NoSumOfLoudVoicesReachesFullScale) {
    const int ceiling = static_cast<int>(32768 * std::pow(10.0, MasterBus::kCeilingDb / 20)) + 1;
    // From just over the knee to a dozen full-scale voices on top of each other.
    for (double amplitude : {0.35, 0.5, 1.0, 3.0, 12.0}) {
        SCOPED_TRACE(amplitude);
        MasterBus bus;
        const auto out = through(bus, sine(amplitude, 0.5, 97));
        const int peak = peakOf(out);
        EXPECT_LE(peak, ceiling);
        EXPECT_LT(peak, 32767);
        // Bent down, not cut off: it stays loud.
        EXPECT_GT(peak, ceiling * 0.7);
    }
    // A square wave (every sample a peak) and one sample alone over the top.
    MasterBus bus;
    std::vector<float> square(44100 * 2);
    for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 200) % 2 ? 4.0f : -4.0f;
    square[1001] = 1e6f;
    EXPECT_LE(peakOf(through(bus, square)), ceiling);
}

TEST(SoundMixTest, TheLimiterLetsGoSoonAfterALoudMoment) {
    MasterBus bus;
    auto in = sine(2.0, 0.2);
    const auto quiet = sine(0.1, 1.5);
    in.insert(in.end(), quiet.begin(), quiet.end());
    const auto out = through(bus, in);
    // Under the loud part the quiet one starts pressed down, and is back at its level within a
    // second: a tenth of full scale at the master's gain.
    const double expected = 0.1 * std::pow(10.0, MasterBus::kGainDb / 20) * 32768;
    const std::size_t loudEnd = static_cast<std::size_t>(0.2 * 44100) * 2;
    EXPECT_LT(peakOf(out, loudEnd, loudEnd + 2000), expected * 0.8);
    EXPECT_NEAR(peakOf(out, loudEnd + 44100 * 2), expected, 2);
    EXPECT_LT(bus.reductionDb(), 0.01);
}

}  // namespace
