#include <SDL.h>
#include <gtest/gtest.h>
#include <lame/lame.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/io/FileIO.h"
#include "platform/io/TempDir.h"
#include "platform/sound/Mp3Stream.h"
#include "platform/sound/SdlSoundBackend.h"
#include "platform/support/SpecialFiles.h"

using namespace plat;

namespace {

// A short mono sine tone as MP3, encoded here so the test needs no shipped file.
Bytes sineMp3(double seconds, double hz = 440) {
    const int rate = 44100;
    const int n = static_cast<int>(seconds * rate);
    std::vector<short> pcm(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        pcm[static_cast<std::size_t>(i)] = static_cast<short>(12000 * std::sin(2 * M_PI * hz * i / rate));
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 64);
    lame_init_params(lame);
    Bytes out(static_cast<std::size_t>(1.25 * n + 7200 + 7200));
    int written =
        lame_encode_buffer(lame, pcm.data(), pcm.data(), n, out.data(), static_cast<int>(out.size()));
    written += lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
    lame_close(lame);
    out.resize(static_cast<std::size_t>(std::max(0, written)));
    return out;
}

// A tone of whole periods as MP3 with LAME's Info frame (encoder delay and padding), so that
// decoders hand back exactly its samples: played end to end it is one unbroken sine.
Bytes loopMp3(std::size_t frames, double hz) {
    const int rate = 44100;
    std::vector<short> pcm(frames);
    for (std::size_t i = 0; i < frames; ++i)
        pcm[i] = static_cast<short>(12000 * std::sin(2 * M_PI * hz * double(i) / rate));
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, 128);
    lame_set_bWriteVbrTag(lame, 1);
    lame_init_params(lame);
    Bytes out(frames * 5 / 4 + 14400);
    const int n = static_cast<int>(frames);
    int written =
        lame_encode_buffer(lame, pcm.data(), pcm.data(), n, out.data(), static_cast<int>(out.size()));
    written += lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
    unsigned char tag[4096];
    const std::size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    lame_close(lame);
    out.resize(static_cast<std::size_t>(std::max(0, written)));
    if (tagSize > 0 && tagSize <= out.size()) std::memcpy(out.data(), tag, tagSize);
    return out;
}

// Every case runs twice: with the tone decoded whole, and streamed from its file (every MP3
// file streams from 0 bytes on).
struct SdlSoundTest : ::testing::TestWithParam<std::size_t> {
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        Clock::main().reset();
        std::string error;
        ASSERT_TRUE(FileIO::writeFileAtomic(tmp / "sounds/Tone.mp3", sineMp3(0.6), error)) << error;
        writeText(tmp / "sounds/Noise.mp3", "this is not an mp3 file, not even close");
        ASSERT_TRUE(sound.open()) << sound.openError();
    }
    void TearDown() override { Clock::main().reset(); }

    SoundId load(const std::string& path, SoundLoadResult* out = nullptr) {
        SoundId id = sound.load(path, [out](const SoundLoadResult& r) {
            if (out) *out = r;
        });
        sound.waitForLoads();
        Clock::main().advance(16);
        return id;
    }
    // The mixer runs in real time on its own thread: wait (bounded) for what it reports.
    bool waitFor(const std::function<bool()>& done, int limitMs = 5000) {
        auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Clock::main().advance(5);
        }
        return true;
    }

    TempDir tmp;
    EnvVar app{"QUILLMERE_APP_DIR", tmp.path().string()};
    SdlSoundBackend sound{Clock::main(), SoundBackend::kDefaultChannels, GetParam()};
    bool streams = GetParam() == 0;
    std::vector<ChannelId> ended;
    SoundBackend::EndHandler onEnd = [this](ChannelId c) { ended.push_back(c); };
};

TEST_P(SdlSoundTest, DecodesAnMp3OffTheMainThreadAndReportsOnAFrame) {
    bool called = false;
    SoundLoadResult result;
    SoundId id = sound.load("sounds/Tone.mp3", [&](const SoundLoadResult& r) {
        called = true;
        result = r;
    });
    sound.waitForLoads();
    EXPECT_FALSE(called);  // decoded, but the notice waits for the frame
    EXPECT_FALSE(sound.isLoaded(id));
    Clock::main().advance(16);
    ASSERT_TRUE(called);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.path, "sounds/Tone.mp3");
    // MP3 frames pad the start and the end a little.
    EXPECT_GT(result.lengthMs, 580);
    EXPECT_LT(result.lengthMs, 720);
    EXPECT_EQ(sound.lengthMs(id), result.lengthMs);
    // Streamed, only the file is held; decoded, its samples (16-bit stereo at 44.1 kHz).
    EXPECT_EQ(sound.isStreamed(id), streams);
    if (streams) {
        EXPECT_EQ(SdlSoundBackend::decodedBytes(), 0u);
        EXPECT_EQ(SdlSoundBackend::streamedBytes(), sineMp3(0.6).size());
    } else {
        EXPECT_NEAR(double(SdlSoundBackend::decodedBytes()), result.lengthMs * 176.4, 8);
        EXPECT_EQ(SdlSoundBackend::streamedBytes(), 0u);
    }
}

TEST_P(SdlSoundTest, UnreadableFilesFailWithTheReason) {
    SoundLoadResult missing, noise;
    load("sounds/Absent.mp3", &missing);
    load("sounds/Noise.mp3", &noise);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("Absent.mp3"), std::string::npos) << missing.error;
    EXPECT_FALSE(noise.ok);
    EXPECT_FALSE(noise.error.empty());
}

// A sound path naming a pipe, a link to an endless device or a file over the cap: the load fails
// with the reason, and nothing is read without end.
TEST_P(SdlSoundTest, OnlyRegularFilesUnderTheCapAreRead) {
    testsupport::Fifo fifo(tmp / "sounds/Pipe.mp3");
    ASSERT_TRUE(fifo.made);
    ASSERT_TRUE(testsupport::linkToEndlessDevice(tmp / "sounds/Zero.mp3"));
    {
        // Sparse: the size without the disk space.
        std::filesystem::path big = tmp / "sounds/Huge.mp3";
        writeText(big, "");
        std::filesystem::resize_file(big, SdlSoundBackend::kMaxSoundFileBytes + 1);
    }
    for (const char* name : {"sounds/Pipe.mp3", "sounds/Zero.mp3", "sounds/Huge.mp3"}) {
        SCOPED_TRACE(name);
        SoundLoadResult result;
        load(name, &result);
        EXPECT_FALSE(result.ok);
        const bool said = result.error.find("not a regular file") != std::string::npos ||
                          result.error.find("file too large") != std::string::npos;
        EXPECT_TRUE(said) << result.error;
    }
    // A good file still loads after them.
    SoundLoadResult tone;
    load("sounds/Tone.mp3", &tone);
    EXPECT_TRUE(tone.ok) << tone.error;
}

TEST_P(SdlSoundTest, PlaysWithLevelPanAndPositionAndOurStopReportsNothing) {
    SoundId id = load("sounds/Tone.mp3");
    ASSERT_TRUE(sound.isLoaded(id));
    ChannelId c = sound.play(id, 200, onEnd);
    ASSERT_NE(c, kNoChannel);
    EXPECT_TRUE(sound.isPlaying(c));
    sound.setLevel(c, 1.5);
    sound.setPan(c, -0.5);
    EXPECT_EQ(sound.level(c), 1.5);
    EXPECT_EQ(sound.pan(c), -0.5);
    const double p = sound.positionMs(c);
    EXPECT_GE(p, 200);
    EXPECT_LE(p, sound.lengthMs(id));
    // The position comes from the bytes our effect has seen: it moves while the mixer plays.
    EXPECT_TRUE(waitFor([&] { return sound.positionMs(c) >= 260; })) << sound.positionMs(c);
    sound.stop(c);
    Clock::main().advance(16);
    EXPECT_FALSE(sound.isPlaying(c));
    EXPECT_TRUE(ended.empty());
}

TEST_P(SdlSoundTest, TheMixersEndArrivesOnceOnTheMainThread) {
    SoundId id = load("sounds/Tone.mp3");
    const auto mainThread = std::this_thread::get_id();
    std::thread::id seenOn;
    ChannelId c = sound.play(id, sound.lengthMs(id) - 30, [&](ChannelId e) {
        seenOn = std::this_thread::get_id();
        ended.push_back(e);
    });
    ASSERT_TRUE(waitFor([&] { return !ended.empty(); })) << "no end notice";
    EXPECT_EQ(ended, (std::vector<ChannelId>{c}));
    EXPECT_EQ(seenOn, mainThread);
    Clock::main().advance(50);
    EXPECT_EQ(ended.size(), 1u);
    // Its mixer channel is free again.
    EXPECT_NE(sound.play(id), kNoChannel);
}

TEST_P(SdlSoundTest, OverlappingPlaysStealTheOldestPastTheChannelCount) {
    SoundId id = load("sounds/Tone.mp3");
    std::vector<ChannelId> channels;
    for (int i = 0; i < sound.maxChannels(); ++i) channels.push_back(sound.play(id, 0, onEnd));
    EXPECT_EQ(std::count(channels.begin(), channels.end(), kNoChannel), 0);
    ChannelId extra = sound.play(id, 0, onEnd);
    ASSERT_NE(extra, kNoChannel);
    EXPECT_FALSE(sound.isPlaying(channels.front()));
    EXPECT_TRUE(sound.isPlaying(extra));
    Clock::main().advance(16);
    ASSERT_FALSE(ended.empty());
    EXPECT_EQ(ended.front(), channels.front());
}

TEST_P(SdlSoundTest, UnloadWhilePlayingStopsItsChannelsFirst) {
    SoundId id = load("sounds/Tone.mp3");
    ChannelId a = sound.play(id, 0, onEnd);
    ChannelId b = sound.play(id, 100, onEnd);
    sound.unload(id);
    EXPECT_FALSE(sound.isPlaying(a));
    EXPECT_FALSE(sound.isPlaying(b));
    // Let the mixer run a while over the freed file: nothing may read it (ASan watches).
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    Clock::main().advance(16);
    EXPECT_TRUE(ended.empty());

    // A load dropped before its notice never reports.
    int calls = 0;
    SoundId late = sound.load("sounds/Tone.mp3", [&](const SoundLoadResult&) { ++calls; });
    sound.unload(late);
    sound.waitForLoads();
    Clock::main().advance(16);
    EXPECT_EQ(calls, 0);
}

// The backend mixed by hand in steps of a frame, as a recording of the game hears it: each step
// mixes what the device would play meanwhile, then the frame's clock runs (notices, restarts).
struct SdlSoundByHandTest : ::testing::TestWithParam<std::size_t> {
    static constexpr std::size_t kLoopFrames = 11025;  // 0.25 s: 110 periods of 440 Hz
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
    void SetUp() override {
        Clock::main().reset();
        std::string error;
        ASSERT_TRUE(FileIO::writeFileAtomic(tmp / "sounds/Loop.mp3", loopMp3(kLoopFrames, 440), error))
            << error;
        ASSERT_TRUE(sound.open(SdlSoundBackend::Output::ByHand)) << sound.openError();
        ASSERT_EQ(sound.outputChannels(), 2);
        loop = sound.load("sounds/Loop.mp3");
        sound.waitForLoads();
        Clock::main().advance(16);
        ASSERT_TRUE(sound.isLoaded(loop));
        ASSERT_EQ(sound.isStreamed(loop), GetParam() == 0);
    }
    void TearDown() override { Clock::main().reset(); }
    void frames(int count, double ms = 16) {
        for (int i = 0; i < count; ++i) {
            const auto n = static_cast<std::size_t>(ms * sound.outputRate() / 1000);
            const std::size_t at = mix.size();
            mix.resize(at + n * 2);
            sound.mixByHand(mix.data() + at, n);
            Clock::main().advance(ms);
        }
    }
    // Runs of at least `ms` where both sides are near silence, between the first sound and the last.
    std::size_t gaps(double ms = 1) const {
        std::size_t first = 0, last = mix.size() / 2, runs = 0, run = 0;
        auto quiet = [&](std::size_t f) {
            return std::abs(mix[2 * f]) < 200 && std::abs(mix[2 * f + 1]) < 200;
        };
        while (first < last && quiet(first)) ++first;
        while (last > first && quiet(last - 1)) --last;
        for (std::size_t f = first; f < last; ++f) {
            if (quiet(f)) {
                ++run;
                continue;
            }
            if (run >= ms * 44.1) ++runs;
            run = 0;
        }
        return runs;
    }

    TempDir tmp;
    EnvVar app{"QUILLMERE_APP_DIR", tmp.path().string()};
    SdlSoundBackend sound{Clock::main(), SoundBackend::kDefaultChannels, GetParam()};
    SoundId loop = kNoSound;
    std::vector<std::int16_t> mix;
};

TEST_P(SdlSoundByHandTest, ALoopRestartedAtItsEndHasNoGapAtItsSeams) {
    EXPECT_NEAR(sound.lengthMs(loop), 250, 0.05);  // the encoder's delay and padding are gone
    for (bool seamless : {false, true}) {
        SCOPED_TRACE(seamless);
        mix.clear();
        int plays = 0;
        std::function<void(ChannelId)> again = [&](ChannelId) {
            if (++plays >= 6) return;
            const ChannelId next = sound.play(loop, 0, again);
            EXPECT_NE(next, kNoChannel);
            sound.setLevel(next, 0.8);
            if (seamless) {
                EXPECT_TRUE(sound.continueAtEnd(next, 0));
            }
        };
        const ChannelId first = sound.play(loop, 0, again);
        sound.setLevel(first, 0.8);
        if (seamless) {
            ASSERT_TRUE(sound.continueAtEnd(first, 0));
        }
        frames(120);
        EXPECT_EQ(plays, 6);
        EXPECT_EQ(sound.playingCount(), 0u);
        // Restarted a frame after its end, a play leaves the rest of that frame silent.
        if (seamless) {
            EXPECT_EQ(gaps(), 0u);
        } else {
            EXPECT_GE(gaps(), 4u);
        }
    }
}

TEST_P(SdlSoundByHandTest, WhatNobodyTakesOverStopsAfterTheNextFrame) {
    std::vector<ChannelId> ended;
    const ChannelId c = sound.play(loop, 0, [&](ChannelId e) { ended.push_back(e); });
    ASSERT_TRUE(sound.continueAtEnd(c, 100));
    EXPECT_FALSE(sound.continueAtEnd(c, 250));  // at or past the end: nothing to go on with
    frames(16);                                 // 256 ms: its end is told
    ASSERT_EQ(ended, (std::vector<ChannelId>{c}));
    EXPECT_FALSE(sound.isPlaying(c));
    EXPECT_EQ(sound.positionMs(c), 0);
    // It sounds on meanwhile, and then goes quiet by itself.
    frames(3);
    const std::size_t after = mix.size();
    frames(5);
    for (std::size_t i = after; i < mix.size(); ++i) ASSERT_EQ(mix[i], 0) << i;
    // A late play from that point starts afresh.
    const ChannelId late = sound.play(loop, 100);
    EXPECT_TRUE(sound.isPlaying(late));
    EXPECT_NEAR(sound.positionMs(late), 100, 0.1);
}

TEST_P(SdlSoundByHandTest, APlayThatTakesOverGoesOnFromTheSeamAtTheSameLevel) {
    ChannelId next = kNoChannel;
    double startedAt = -1;
    const ChannelId c = sound.play(loop, 150, [&](ChannelId) {
        next = sound.play(loop, 50);
        startedAt = sound.positionMs(next);
    });
    sound.setLevel(c, 0.25);
    sound.setPan(c, 0.5);
    ASSERT_TRUE(sound.continueAtEnd(c, 50));
    EXPECT_GE(sound.positionMs(c), 150);
    frames(7);  // 112 ms: past its end, which came 100 ms in
    ASSERT_NE(next, kNoChannel);
    EXPECT_EQ(sound.level(next), 0.25);
    EXPECT_EQ(sound.pan(next), 0.5);
    // It had sounded for the rest of that frame already.
    EXPECT_GT(startedAt, 50);
    EXPECT_LT(startedAt, 50 + 16.5);
    frames(1);
    // 8 steps of 705 frames, 4410 of them before the seam.
    EXPECT_NEAR(sound.positionMs(next), 50 + (8 * 705 - 4410) / 44.1, 0.01);
    // Unloaded while it sounds: stopped before the samples go (ASan watches).
    sound.unload(loop);
    frames(2);
    EXPECT_FALSE(sound.isPlaying(next));
}

INSTANTIATE_TEST_SUITE_P(DecodedAndStreamed, SdlSoundByHandTest,
                         ::testing::Values(SdlSoundBackend::kStreamFromBytes, std::size_t(0)),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return i.param == 0 ? std::string("Streamed") : std::string("Decoded");
                         });

INSTANTIATE_TEST_SUITE_P(DecodedAndStreamed, SdlSoundTest,
                         ::testing::Values(SdlSoundBackend::kStreamFromBytes, std::size_t(0)),
                         [](const ::testing::TestParamInfo<std::size_t>& i) {
                             return i.param == 0 ? std::string("Streamed") : std::string("Decoded");
                         });

// Reads a stream to its end in pieces of `piece` bytes; returns the bytes and the loudest sample.
std::size_t drain(Mp3Stream& s, std::size_t piece, int* loudest = nullptr, bool* stereoSame = nullptr) {
    std::vector<std::int16_t> buf(piece / 2 + 2);
    std::size_t total = 0;
    for (int guard = 0; !s.atEnd() && guard < 100000; ++guard) {
        const std::size_t got = s.read(buf.data(), piece);
        EXPECT_EQ(got % 4, 0u);
        for (std::size_t i = 0; i + 1 < got / 2; i += 2) {
            if (loudest) *loudest = std::max(*loudest, std::abs(int(buf[i])));
            if (stereoSame && buf[i] != buf[i + 1]) *stereoSame = false;
        }
        total += got;
    }
    return total;
}

TEST(Mp3StreamTest, DecodesInPiecesFromAnyPositionToTheEnd) {
    auto bytes = std::make_shared<const Bytes>(sineMp3(0.6));
    std::string error;
    auto whole = Mp3Stream::open(bytes, 44100, error);
    ASSERT_TRUE(whole) << error;
    EXPECT_GT(whole->lengthMs(), 580);
    EXPECT_LT(whole->lengthMs(), 720);
    // Odd piece sizes still give whole stereo frames, the file's length of them, the tone in both.
    int loudest = 0;
    bool same = true;
    const double bytesPerMs = 44100 * 4 / 1000.0;
    EXPECT_NEAR(double(drain(*whole, 1002, &loudest, &same)), whole->lengthMs() * bytesPerMs, 8);
    EXPECT_GT(loudest, 9000);
    EXPECT_TRUE(same);
    EXPECT_EQ(whole->read(nullptr, 4096), 0u);

    // From a position (the length known, the file not read through again): the rest of it.
    auto half = Mp3Stream::open(bytes, 44100, error, whole->lengthMs());
    ASSERT_TRUE(half) << error;
    half->seekMs(300);
    const double rest = drain(*half, 4096) / bytesPerMs;
    EXPECT_NEAR(rest, whole->lengthMs() - 300, 30);
    auto past = Mp3Stream::open(bytes, 44100, error, whole->lengthMs());
    past->seekMs(whole->lengthMs() + 100);
    EXPECT_TRUE(past->atEnd());
}

TEST(Mp3StreamTest, RefusesWhatItCannotStream) {
    std::string error;
    auto text = std::make_shared<const Bytes>(Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'm', 'p', '3'});
    EXPECT_FALSE(Mp3Stream::open(text, 44100, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Mp3Stream::open(std::make_shared<const Bytes>(), 44100, error));
    // Another rate than the mixer's: decoded whole instead, where SDL converts it.
    error.clear();
    EXPECT_FALSE(Mp3Stream::open(std::make_shared<const Bytes>(sineMp3(0.3)), 22050, error));
    EXPECT_NE(error.find("44100"), std::string::npos) << error;
}

TEST(SdlSoundOpenTest, OnlyOneBackendHoldsTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Log::Capture capture;
    SdlSoundBackend first;
    ASSERT_TRUE(first.open()) << first.openError();
    SdlSoundBackend second;
    EXPECT_FALSE(second.open());
    EXPECT_FALSE(second.openError().empty());
    // A backend that could not open still answers loads, with a failure.
    SoundLoadResult r;
    r.ok = true;
    second.load("whatever.mp3", [&](const SoundLoadResult& x) { r = x; });
    second.waitForLoads();
    second.pump();
    EXPECT_FALSE(r.ok);
}

}  // namespace
