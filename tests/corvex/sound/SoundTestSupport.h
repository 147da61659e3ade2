#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "corvex/sound/SoundManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/sound/FakeSoundBackend.h"
#include "platform/tween/TweenEngine.h"

namespace qm::test {

// A fresh sound manager over a fake backend, on a virtual clock and a seeded random source.
struct SoundFixture : ::testing::Test {
    void SetUp() override {
        plat::Clock::main().reset();
        plat::TweenEngine::main().killAll();
        plat::Random::main().seed(1234);
        backend = std::make_shared<plat::FakeSoundBackend>();
        SoundManager::reset(backend);
        manager = &SoundManager::instance();
    }
    void TearDown() override {
        SoundManager::reset();
        plat::TweenEngine::main().killAll();
        plat::Clock::main().reset();
    }

    void loaded(const std::string& url, double lengthMs) {
        manager->loadSound(url);
        ASSERT_TRUE(backend->finishLoad(url, lengthMs));
    }
    // Moves the clock on in small frames, as the frame loop would.
    static void run(double ms, double frame = 10) {
        while (ms > 0) {
            const double step = ms < frame ? ms : frame;
            plat::Clock::main().advance(step);
            ms -= step;
        }
    }
    static void runTo(double time, double frame = 10) { run(time - plat::Clock::main().now(), frame); }
    double level(plat::ChannelId channel) const { return backend->level(channel); }
    plat::FakeSoundBackend::PlayState state(plat::ChannelId channel) const {
        return backend->playInfo(channel)->state;
    }

    plat::Log::Capture log;
    std::shared_ptr<plat::FakeSoundBackend> backend;
    SoundManager* manager = nullptr;
};

}  // namespace qm::test
