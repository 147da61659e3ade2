// The sound files the build ships, as the game decodes them: how loud each is heard beside the
// others, that Steam hisses, and that the loops flow from their end into their start.
#include <ebur128.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/sound/model/SoundList.h"
#include "platform/io/FileIO.h"
#include "platform/sound/Mp3Stream.h"
#include "platform/sound/SoundMix.h"

using namespace qm;

namespace {

// A shipped file decoded by the game's own stream decoder: 16-bit stereo at 44.1 kHz.
std::vector<std::int16_t> decoded(const std::string& path) {
    plat::Bytes bytes;
    std::string error;
    const auto file = std::filesystem::path(QM_APP_DIR) / path;
    EXPECT_TRUE(plat::FileIO::readFile(file, bytes, error, 8u << 20)) << error;
    auto stream = plat::Mp3Stream::open(std::make_shared<const plat::Bytes>(std::move(bytes)), 44100, error);
    EXPECT_TRUE(stream) << path << ": " << error;
    std::vector<std::int16_t> out;
    if (!stream) return out;
    std::vector<std::int16_t> buf(8192);
    while (!stream->atEnd()) {
        const std::size_t got = stream->read(buf.data(), buf.size() * 2) / 2;
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return out;
}

// The loudest 400 ms (EBU R128 momentary loudness, LUFS) of a sound played at `level` through
// the master bus: what the player hears of it.
double heardLufs(const std::string& path, double level) {
    const auto s = decoded(path);
    std::unique_ptr<ebur128_state, void (*)(ebur128_state*)> st(
        ebur128_init(2, 44100, EBUR128_MODE_M), [](ebur128_state* p) { ebur128_destroy(&p); });
    const double gain = level * std::pow(10.0, plat::MasterBus::kGainDb / 20) / 32768.0;
    std::vector<float> block(441 * 2);
    double loudest = -200;
    const std::size_t frames = s.size() / 2 + 17640;  // and 400 ms of silence after it
    for (std::size_t at = 0; at < frames; at += 441) {
        for (std::size_t i = 0; i < block.size(); ++i) {
            const std::size_t k = at * 2 + i;
            block[i] = k < s.size() ? static_cast<float>(s[k] * gain) : 0.0f;
        }
        ebur128_add_frames_float(st.get(), block.data(), 441);
        double m = -200;
        if (ebur128_loudness_momentary(st.get(), &m) == EBUR128_SUCCESS) loudest = std::max(loudest, m);
    }
    return loudest;
}

TEST(ShippedSounds, JinglesAreHeardLoudestTicksQuietMusicUnderTheEffects) {
    // Each file at its loudest caller's level.
    const std::map<std::string, double> jingles = {
        {SoundList::LEVEL_COMPLETED, 0.3},   {SoundList::LEVEL_FAILED, 0.3},
        {SoundList::WORLD_UNLOCK, 0.3},      {SoundList::WHEEL_WIN, 0.4},
        {SoundList::ENDSCREEN_2STAR, 0.4},   {SoundList::ENDSCREEN_SAD, 0.4},
        {SoundList::ENDSCREEN_HISCORE, 1.5}, {SoundList::LEVEL_UNLOCK_1, 0.3},
    };
    const std::map<std::string, double> ticks = {
        {SoundList::BUTTON_CLICK, 0.3}, {SoundList::COUNTER_SOUND, 0.2}, {SoundList::WHEEL_CLICK, 0.2}};
    std::map<std::string, double> heard;
    for (const auto* group : {&jingles, &ticks})
        for (const auto& [path, level] : *group) heard[path] = heardLufs(path, level);
    const double pipe = heardLufs(SoundList::PIPE_1, 1.5);
    const double rush = heardLufs(SoundList::RUSH_EFFECT, 1);
    const double timer = heardLufs(SoundList::TIMER_RUN_OUT, 1);
    const double themeInPlay = heardLufs(SoundList::MAIN_THEME, 0.5);  // lowered under a level
    for (const auto& [path, level] : jingles) {
        SCOPED_TRACE(path);
        EXPECT_GT(heard[path], pipe + 1);
        EXPECT_GT(heard[path], rush);
        for (const auto& [tick, tickLevel] : ticks) EXPECT_GT(heard[path], heard[tick] + 6) << tick;
    }
    // The warning of the last seconds stands out of the pipes it plays over.
    EXPECT_GT(timer, pipe);
    EXPECT_LT(themeInPlay, pipe - 6);
    EXPECT_LT(themeInPlay, timer - 6);
}

// Power of a sound near `hz` (Goertzel over Hann windows), in dB.
double bandPower(const std::vector<std::int16_t>& s, double hz) {
    const std::size_t n = 2048;
    const double k = 2 * std::cos(2 * M_PI * hz / 44100);
    double total = 0;
    int windows = 0;
    for (std::size_t at = 0; (at + n) * 2 <= s.size(); at += n / 2, ++windows) {
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / (n - 1));
            const double v = s[(at + i) * 2] * w + k * s1 - s2;
            s2 = s1;
            s1 = v;
        }
        total += s1 * s1 + s2 * s2 - k * s1 * s2;
    }
    return 10 * std::log10(total / std::max(1, windows) + 1e-9);
}

TEST(ShippedSounds, SteamHissesInTheUpperMiddleAndIsNoStaticUpTop) {
    const auto steam = decoded(SoundList::STEAM);
    double hiss = -1e9;
    for (double hz : {3000.0, 4000.0, 5000.0, 6000.0}) hiss = std::max(hiss, bandPower(steam, hz));
    for (double hz : {13000.0, 15000.0}) EXPECT_LT(bandPower(steam, hz), hiss - 20) << hz;
    EXPECT_LT(bandPower(steam, 11000), hiss - 10);
    // Some breath under it, not a thin whistle.
    EXPECT_GT(bandPower(steam, 1200), hiss - 15);
}

TEST(ShippedSounds, LoopsRunFromTheirEndIntoTheirStartWithoutSilenceOrAJump) {
    for (const std::string& path : {SoundList::MAIN_THEME, SoundList::BUBBLE_LOOP}) {
        SCOPED_TRACE(path);
        const auto s = decoded(path);
        ASSERT_GT(s.size(), 44100u);
        auto loudest = [&](std::size_t from, std::size_t frames) {
            int p = 0;
            for (std::size_t i = from * 2; i < (from + frames) * 2; ++i) p = std::max(p, std::abs(int{s[i]}));
            return p;
        };
        // Sound on both sides of the seam: no 2 ms of digital silence (an encoder's delay or
        // padding left in by the decoder would give tens of milliseconds).
        const std::size_t frames = s.size() / 2, run = 88;
        EXPECT_GT(loudest(0, run), 8);
        EXPECT_GT(loudest(frames - run, run), 8);
        // The step across the seam is one the sound makes anyway.
        int largest = 1;
        for (std::size_t i = 2; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 2]));
        for (std::size_t c = 0; c < 2; ++c) EXPECT_LE(std::abs(s[c] - s[s.size() - 2 + c]), largest);
    }
}

}  // namespace
