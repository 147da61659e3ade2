// The drawn atlases as the game's asset store will read them: page images of the stated size,
// straight (not premultiplied) alpha, extruded frame edges, and frame order that follows name order.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Frame {
    std::string page;
    int x = 0, y = 0, w = 0, h = 0;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

class ArtAtlas : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const fs::path dir = fs::path(QM_APP_DIR) / "permanentassets";
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            nlohmann::json doc = nlohmann::json::parse(in);
            std::string image = doc.at("image").get<std::string>();
            pages()[image] = {doc.at("width").get<int>(), doc.at("height").get<int>()};
            for (auto it = doc.at("frames").begin(); it != doc.at("frames").end(); ++it)
                frames()[it.key()] = {image, it->at("x"), it->at("y"), it->at("w"), it->at("h")};
        }
    }

    static std::map<std::string, std::pair<int, int>>& pages() {
        static std::map<std::string, std::pair<int, int>> p;
        return p;
    }
    static std::map<std::string, Frame>& frames() {
        static std::map<std::string, Frame> f;
        return f;
    }

    // The page as 32-bit RGBA, whatever the PNG's own layout; each page is read once.
    static SDL_Surface* load(const std::string& image) {
        static std::map<std::string, SurfacePtr> cache;
        auto it = cache.find(image);
        if (it != cache.end()) return it->second.get();
        const fs::path path = fs::path(QM_APP_DIR) / "permanentassets" / image;
        SDL_Surface* raw = IMG_Load(path.c_str());
        SDL_Surface* rgba = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        return cache.emplace(image, SurfacePtr(rgba, SDL_FreeSurface)).first->second.get();
    }

    static SDL_Color pixel(SDL_Surface* s, int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static int opaquePixels(SDL_Surface* s, const Frame& f) {
        int n = 0;
        for (int y = f.y; y < f.y + f.h; ++y)
            for (int x = f.x; x < f.x + f.w; ++x) n += pixel(s, x, y).a > 128;
        return n;
    }
};

TEST_F(ArtAtlas, PagesLoadAtTheirStatedSize) {
    ASSERT_FALSE(pages().empty());
    for (const auto& [image, size] : pages()) {
        SDL_Surface* s = load(image);
        ASSERT_TRUE(s) << image << ": " << IMG_GetError();
        EXPECT_EQ(s->w, size.first) << image;
        EXPECT_EQ(s->h, size.second) << image;
        EXPECT_LE(s->w, 2048);
        EXPECT_LE(s->h, 2048);
    }
}

TEST_F(ArtAtlas, HalfTransparentWhiteStaysWhite) {
    // The gate's surface glow is white at partial alpha; premultiplied pixels would come out grey.
    ASSERT_TRUE(frames().count("sb_glowtop"));
    const Frame& f = frames()["sb_glowtop"];
    SDL_Surface* s = load(f.page);
    ASSERT_TRUE(s);
    SDL_Color c = pixel(s, f.x + f.w / 2, f.y + f.h / 3);
    EXPECT_GT(c.a, 10);
    EXPECT_LT(c.a, 250);
    EXPECT_GE(c.r, 240);
    EXPECT_GE(c.g, 240);
    EXPECT_GE(c.b, 240);
}

TEST_F(ArtAtlas, FrameEdgesRepeatIntoThePadding) {
    // Filtering at a frame's border must see the frame's own edge, never a neighbour.
    for (const char* name : {"tbase", "popup_bg_1", "world1tile", "buster00000"}) {
        ASSERT_TRUE(frames().count(name)) << name;
        const Frame& f = frames()[name];
        SDL_Surface* s = load(f.page);
        ASSERT_TRUE(s);
        for (int y = f.y; y < f.y + f.h; ++y) {
            SDL_Color in = pixel(s, f.x, y), out = pixel(s, f.x - 1, y);
            ASSERT_EQ(in.a, out.a) << name << " left edge, row " << y;
            in = pixel(s, f.x + f.w - 1, y), out = pixel(s, f.x + f.w, y);
            ASSERT_EQ(in.a, out.a) << name << " right edge, row " << y;
        }
        for (int x = f.x; x < f.x + f.w; ++x) {
            SDL_Color in = pixel(s, x, f.y), out = pixel(s, x, f.y - 1);
            ASSERT_EQ(in.a, out.a) << name << " top edge, column " << x;
            in = pixel(s, x, f.y + f.h - 1), out = pixel(s, x, f.y + f.h);
            ASSERT_EQ(in.a, out.a) << name << " bottom edge, column " << x;
        }
    }
}

TEST_F(ArtAtlas, FillFramesInNameOrderFillTheChannel) {
    // A clip plays its frames in name order: the first shows no water, the water only grows, and the
    // last shows the most.
    for (const std::string prefix : {"t-l", "l-d", "st-g", "co_u", "pl-r"}) {
        std::vector<std::string> names;
        for (const auto& [name, f] : frames())
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        ASSERT_GE(names.size(), 2u) << prefix;
        std::sort(names.begin(), names.end());
        int previous = -1;
        for (size_t i = 0; i < names.size(); ++i) {
            const Frame& f = frames()[names[i]];
            SDL_Surface* s = load(f.page);
            ASSERT_TRUE(s);
            int water = opaquePixels(s, f);
            if (i == 0) {
                EXPECT_EQ(water, 0) << names[i];
            }
            EXPECT_GE(water, previous) << names[i];
            previous = water;
        }
        EXPECT_GT(previous, 120 * 10) << prefix << " ends with too little water";
    }
}

}  // namespace
