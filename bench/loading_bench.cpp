// Costs on the frame path of the loading half: texture look-ups (clips ask for their frames by
// prefix when built) and the per-channel gain the mixer thread applies.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/sound/SoundMixer.h"

using namespace plat;

namespace {

// A store the size of the permanent one: 222 names, about 2000 with the frames of the sequences.
AssetStore& bigStore() {
    static AssetStore* store = [] {
        auto* s = new AssetStore("bench");
        auto page = Texture::solid(64, 64, 0xFFFFFFFF)->sharedPage();
        char name[64];
        for (int seq = 0; seq < 60; ++seq)
            for (int f = 0; f < 30; ++f) {
                std::snprintf(name, sizeof name, "seq%02d-%04d", seq, f);
                s->addTexture(name, std::make_shared<Texture>(page, Rectangle{0, 0, 8, 8}, name));
            }
        for (int i = 0; i < 200; ++i) {
            std::snprintf(name, sizeof name, "single_%03d", i);
            s->addTexture(name, std::make_shared<Texture>(page, Rectangle{0, 0, 8, 8}, name));
        }
        s->addTexture("buster0000", std::make_shared<Texture>(page, Rectangle{0, 0, 8, 8}, "buster0000"));
        for (int f = 1; f < 174; ++f) {
            std::snprintf(name, sizeof name, "buster%04d", f);
            s->addTexture(name, std::make_shared<Texture>(page, Rectangle{0, 0, 8, 8}, name));
        }
        return s;
    }();
    return *store;
}

void BM_GetTextureExact(benchmark::State& state) {
    AssetStore& s = bigStore();
    for (auto _ : state) benchmark::DoNotOptimize(s.getTexture("single_123"));
}
BENCHMARK(BM_GetTextureExact);

void BM_GetTexturesFish174Frames(benchmark::State& state) {
    AssetStore& s = bigStore();
    for (auto _ : state) benchmark::DoNotOptimize(s.getTextures("buster0"));
}
BENCHMARK(BM_GetTexturesFish174Frames);

// One device buffer of the mix: eight effects sounding at once through the master bus.
void BM_MixOneDeviceBuffer(benchmark::State& state) {
    constexpr std::size_t kFrames = 44100;
    std::vector<std::int16_t> samples(kFrames * 2, 12000);
    SoundMixer mixer(44100, 2, 32);
    for (int v = 0; v < 8; ++v) {
        mixer.start(v, static_cast<std::uint64_t>(v + 1), samples.data(), kFrames, 0);
        mixer.goOnAt(v, 0);
        mixer.setGain(v, stereoGain(1.5, -0.25));
    }
    std::vector<std::int16_t> out(1024 * 2);
    for (auto _ : state) {
        mixer.render(out.data(), 1024);
        // Each voice that reached its end goes round again, so all eight keep sounding.
        for (int v = 0; v < 8; ++v)
            if (mixer.retag(v, static_cast<std::uint64_t>(v + 1))) mixer.goOnAt(v, 0);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneDeviceBuffer);

}  // namespace
