// One play-screen-like frame drawn headless at 720 x 1280: a tiled background, a 6 x 8 board of
// tiles with three layers each (base, water, effect), and 20 text fields.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "ThreadCpu.h"

#include "platform/app/Application.h"
#include "platform/core/Clock.h"
#include "platform/display/Image.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "platform/ui/TiledImage.h"

extern const unsigned char qm_font_toonish[];
extern const std::size_t qm_font_toonish_size;

using namespace plat;

namespace {

// An atlas page with three 120 x 120 tile pictures: an opaque base, a pipe with soft edges and
// a faint glow, like the game's layers.
std::shared_ptr<TexturePage> makeAtlas() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 360; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            int layer = x / 120, lx = x % 120;
            double d = std::abs(lx - 60.0);
            if (layer == 0) {
                p[0] = 90, p[1] = 70 + y / 4, p[2] = 50, p[3] = 255;
            } else if (layer == 1) {
                double a = std::clamp((22 - d) / 4, 0.0, 1.0);
                p[0] = 40, p[1] = 120, p[2] = 230, p[3] = static_cast<Uint8>(a * 255);
            } else {
                double a = std::clamp(1 - std::hypot(lx - 60.0, y - 60.0) / 60, 0.0, 1.0) * 0.5;
                p[0] = p[1] = p[2] = 255, p[3] = static_cast<Uint8>(a * 255);
            }
        }
    return std::make_shared<TexturePage>(s, "atlas");
}

TexturePtr makeBackground() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = 30 + ((x / 8 + y / 8) % 2) * 20, p[1] = 60, p[2] = 90, p[3] = 255;
        }
    return Texture::fromPage(std::make_shared<TexturePage>(s, "background"));
}

struct Scene {
    Application app;
    bool ok = false;

    explicit Scene(bool quarterTurns) {
        Clock::main().reset();
        FontRegistry::main().registerFont("Toonish", false, qm_font_toonish, qm_font_toonish_size);
        AppOptions o;
        o.headless = true;
        o.width = 720;
        o.height = 1280;
        o.virtualClock = true;
        o.vsync = false;
        ok = app.init(o);
        if (!ok) return;
        Stage& stage = app.stage();
        stage.addChild(std::make_shared<TiledImage>(makeBackground(), 720, 1280));

        auto atlas = makeAtlas();
        TexturePtr layers[3];
        for (int i = 0; i < 3; ++i)
            layers[i] = std::make_shared<Texture>(atlas, Rectangle{i * 120.0, 0, 120, 120});
        auto board = std::make_shared<Sprite>();
        board->setPosition(0, 200);
        stage.addChild(board);
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 6; ++col) {
                auto tile = std::make_shared<Sprite>();
                tile->setPosition(col * 120 + 60, row * 120 + 60);
                // Pieces stand at quarter turns on the board.
                if (quarterTurns) tile->setRotation(((row * 6 + col) % 4) * std::numbers::pi / 2);
                for (auto& layer : layers) {
                    auto img = std::make_shared<Image>(layer);
                    img->setPivot(60, 60);
                    tile->addChild(img);
                }
                board->addChild(tile);
            }

        const char* words[] = {"TIME: 01:30", "SCORE: 4200", "LEVEL 3-12", "Moves 17", "x3"};
        for (int i = 0; i < 20; ++i) {
            auto t = std::make_shared<TextField>(220, 50, words[i % 5], "Toonish", 30, 0xffffff);
            t->setPosition((i % 3) * 240, i < 10 ? 20 + (i / 3) * 45 : 1180 - ((i - 10) / 3) * 45);
            if (i % 4 == 0) t->setShadow(TextShadow::slight());
            stage.addChild(t);
        }
        app.frame(0);  // textures made, text rasterised
    }
};

void frameBench(benchmark::State& state, bool quarterTurns) {
    Scene scene(quarterTurns);
    if (!scene.ok) {
        state.SkipWithError("no headless renderer");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        // Every frame drawn in full, as when something on the board moves.
        scene.app.requestRedraw();
        double t0 = threadCpuMs();
        scene.app.frame(1000.0 / 60);
        times.push_back(threadCpuMs() - t0);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_cpu_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["render_calls"] = scene.app.lastFrameStats().drawCalls;
    state.counters["quads"] = scene.app.lastFrameStats().quads;
}

void BM_PlayFrame(benchmark::State& state) {
    frameBench(state, false);
}
void BM_PlayFrameQuarterTurns(benchmark::State& state) {
    frameBench(state, true);
}

}  // namespace

BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayFrameQuarterTurns)->Unit(benchmark::kMillisecond);
