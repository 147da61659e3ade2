#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sound/SoundMixer.h"

using namespace plat;

namespace {

// Interleaved stereo frames counting up from 1 (left) and down from -1 (right), small enough
// to stay far under the limiter's knee.
std::vector<std::int16_t> ramp(std::size_t frames) {
    std::vector<std::int16_t> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        s[2 * i] = static_cast<std::int16_t>(1 + i % 1000);
        s[2 * i + 1] = static_cast<std::int16_t>(-1 - int(i % 1000));
    }
    return s;
}

// Renders `total` frames in pieces of the given sizes, as a device asks for them.
std::vector<std::int16_t> renderInPieces(SoundMixer& m, std::size_t total, std::size_t piece) {
    std::vector<std::int16_t> out(total * 2);
    for (std::size_t at = 0; at < total; at += piece)
        m.render(out.data() + at * 2, std::min(piece, total - at));
    return out;
}

TEST(SoundMixerTest, VoicesAddUpAtTheirGainsAndEndWithANotice) {
    const auto a = ramp(300), b = ramp(500);
    SoundMixer m(44100, 2, 4);
    m.start(0, 11, a.data(), 300, 0);
    m.start(2, 12, b.data(), 500, 100);  // from its 100th frame
    m.setGain(2, StereoGain{0.5f, 0});
    const auto out = renderInPieces(m, 600, 256);
    const double master = std::pow(10.0, MasterBus::kGainDb / 20);
    for (std::size_t i = 0; i < 600; ++i) {
        const double left = (i < 300 ? a[2 * i] : 0) + (i < 400 ? 0.5 * b[2 * (i + 100)] : 0);
        const double right = i < 300 ? a[2 * i + 1] : 0;
        ASSERT_NEAR(out[2 * i], left * master, 1) << i;
        ASSERT_NEAR(out[2 * i + 1], right * master, 1) << i;
    }
    const auto ended = m.takeEnded();
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].tag, 11u);
    EXPECT_EQ(ended[1].tag, 12u);
    EXPECT_FALSE(ended[0].wentOn);
    EXPECT_FALSE(m.isActive(0));
    EXPECT_EQ(m.progress(2).played, 400u);
    EXPECT_TRUE(m.takeEnded().empty());
}

TEST(SoundMixerTest, AVoiceThatGoesOnAtItsEndLeavesNoSeam) {
    // The loop, told twice to go on from frame 40, against the same frames laid end to end.
    const std::size_t n = 777;
    const auto loop = ramp(n);
    std::vector<std::int16_t> unrolled(loop);
    for (int pass = 0; pass < 2; ++pass) unrolled.insert(unrolled.end(), loop.begin() + 2 * 40, loop.end());

    SoundMixer reference(44100, 2, 1);
    reference.start(0, 1, unrolled.data(), unrolled.size() / 2, 0);
    const auto want = renderInPieces(reference, n + 2 * (n - 40) + 300, 1024);

    for (std::size_t piece : {64u, 441u, 1024u, 5000u}) {
        SCOPED_TRACE(piece);
        SoundMixer m(44100, 2, 1);
        m.start(0, 7, loop.data(), n, 0);
        ASSERT_TRUE(m.goOnAt(0, 40));
        std::vector<std::int16_t> got = renderInPieces(m, n + 100, piece);
        // The seam is told; the voice sounds on, and a new tag takes it over from the seam.
        const auto ended = m.takeEnded();
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].tag, 7u);
        EXPECT_TRUE(ended[0].wentOn);
        EXPECT_TRUE(m.progress(0).wentOn);
        EXPECT_EQ(m.progress(0).seamAt, n);
        ASSERT_TRUE(m.retag(0, 8));
        EXPECT_EQ(m.progress(0).played, 100u);
        ASSERT_TRUE(m.goOnAt(0, 40));
        const auto rest = renderInPieces(m, (n - 40) * 2 + 300 - 100, piece);
        got.insert(got.end(), rest.begin(), rest.end());
        EXPECT_EQ(got, want);
        // Told to go on once: the second pass went on, the third ran to its end.
        const auto later = m.takeEnded();
        ASSERT_EQ(later.size(), 2u);
        EXPECT_TRUE(later[0].wentOn);
        EXPECT_FALSE(later[1].wentOn);
        EXPECT_EQ(later[1].tag, 8u);
    }
}

TEST(SoundMixerTest, StopSilencesAtOnceAndOnlyAGoneOnVoiceTakesANewTag) {
    const auto s = ramp(2000);
    SoundMixer m(44100, 2, 2);
    m.start(1, 5, s.data(), 2000, 0);
    EXPECT_FALSE(m.retag(1, 6));  // it has not reached its end
    renderInPieces(m, 100, 100);
    m.stop(1);
    const auto out = renderInPieces(m, 100, 100);
    for (std::int16_t v : out) ASSERT_EQ(v, 0);
    EXPECT_FALSE(m.isActive(1));
    EXPECT_TRUE(m.takeEnded().empty());  // a stop of ours is not an end
    EXPECT_FALSE(m.goOnAt(1, 0));
    // Starting past the end, or on nothing, plays nothing.
    m.start(0, 9, s.data(), 2000, 2000);
    EXPECT_FALSE(m.isActive(0));
    m.start(0, 9, nullptr, 0, 0);
    EXPECT_FALSE(m.isActive(0));
}

TEST(SoundMixerTest, AMonoDeviceHearsTheMeanOfTheSides) {
    std::vector<std::int16_t> s(100, 1000);
    SoundMixer m(44100, 1, 1);
    m.start(0, 1, s.data(), 100, 0);
    m.setGain(0, StereoGain{1.0f, 0.0f});  // panned hard left
    std::vector<std::int16_t> out(100);
    m.render(out.data(), 100);
    const double master = std::pow(10.0, MasterBus::kGainDb / 20);
    EXPECT_NEAR(out[50], 500 * master, 1);
}

}  // namespace
