// Costs on the frame path of the loading half: texture look-ups (clips ask for their frames by
// prefix when built) and the per-channel gain the mixer thread applies.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/sound/SoundMix.h"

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

void BM_ApplyGainOneMixerBuffer(benchmark::State& state) {
    std::vector<std::int16_t> buf(1024 * 2, 12000);  // 1024 stereo frames, one mixer pass
    const StereoGain g = stereoGain(1.5, -0.25);
    for (auto _ : state) {
        applyGain(buf.data(), buf.size(), 2, g);
        benchmark::DoNotOptimize(buf.data());
        buf[0] = 12000;
    }
}
BENCHMARK(BM_ApplyGainOneMixerBuffer);

}  // namespace
