/*
 * Writes small atlas pages into a temporary directory, loads them through AssetStore, and judges
 * the result by names, regions, pixels, counters and log lines. Loading moves only as the main
 * clock advances, so the tests step frames by hand and can look at the store between them.
 * QUILLMERE_APP_DIR points at the temporary directory, which is how a bare folder name such as
 * "permanentassets" finds the files just written. The later cases cover giving pixels back: a page
 * released by name is forgotten, while a page of an unused group keeps its names and can be
 * decoded again.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/assets/AssetStore.h"
#include "platform/assets/AtlasFile.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/io/TempDir.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// The colour is packed as 0xRRGGBBAA, the same order pixelRGBA returns, so a test can compare the
// two directly.
struct Frame {
    std::string name;
    int x, y, w, h;
    std::uint32_t rgba;
};

// Writes atlas<index>.png and atlas<index>.json the way our art tool does, each frame filled
// with its own colour.
void writeAtlas(const fs::path& dir, int index, int w, int h, const std::vector<Frame>& frames,
                const std::string& group = {}) {
    fs::create_directories(dir);
    // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order. SDL_MapRGBA below
    // does the packing for it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    nlohmann::json doc;
    const std::string image = "atlas" + std::to_string(index) + ".png";
    doc["image"] = image;
    doc["width"] = w;
    doc["height"] = h;
    // Set before the loop so that a page without frames still gets an empty object rather than no
    // "frames" key at all.
    doc["frames"] = nlohmann::json::object();
    // The key is left out for a page without a group. Such a page has its pixels after the load,
    // while a grouped page waits until it is asked for.
    if (!group.empty()) doc["group"] = group;
    for (const Frame& f : frames) {
        SDL_Rect r{f.x, f.y, f.w, f.h};
        // The colour is taken apart from the top byte down: 0x110000FF gives red 0x11, green 0,
        // blue 0 and alpha 0xFF.
        SDL_FillRect(
            s, &r,
            SDL_MapRGBA(s->format, f.rgba >> 24, (f.rgba >> 16) & 0xff, (f.rgba >> 8) & 0xff, f.rgba & 0xff));
        doc["frames"][f.name] = {{"x", f.x}, {"y", f.y}, {"w", f.w}, {"h", f.h}};
    }
    IMG_SavePNG(s, (dir / image).c_str());
    SDL_FreeSurface(s);
    writeText(dir / ("atlas" + std::to_string(index) + ".json"), doc.dump());
}

struct AssetStoreTest : ::testing::Test {
    void SetUp() override {
        // The main clock outlives each fixture, so it is reset on both sides of a test to keep
        // time and leftovers from crossing over.
        Clock::main().reset();
        Log::setEcho(false);
    }
    void TearDown() override {
        Log::setEcho(true);
        Clock::main().reset();
    }
    // Frames until the store is idle; fails past a sane bound.
    int runUntilLoaded(AssetStore& store, int limit = 100) {
        // Returns the number of 16-unit steps taken, 0 if the store was idle already. The limit
        // keeps a stuck load from hanging the run; the expectation after the loop then reports it.
        int frames = 0;
        while (store.isLoading() && frames < limit) {
            Clock::main().advance(16);
            ++frames;
        }
        EXPECT_FALSE(store.isLoading());
        return frames;
    }
    // The order of these members matters: app reads tmp.path() while it is being built, so tmp
    // must be declared first, and it is also destroyed after app.
    TempDir tmp;
    EnvVar app{"QUILLMERE_APP_DIR", tmp.path().string()};
    Log::Capture log;
};

std::vector<std::string> namesOf(const std::vector<TexturePtr>& textures) {
    std::vector<std::string> out;
    for (auto& t : textures) out.push_back(t->name());
    return out;
}

TEST_F(AssetStoreTest, PrefixLookUpIsSortedByNameAndExact) {
    const fs::path dir = tmp / "permanentassets";
    // The fish's frames are spread over two pages and written out of order.
    writeAtlas(dir, 0, 64, 64,
               {{"buster0002", 0, 0, 8, 8, 0x110000FF},
                {"busterframe", 8, 0, 8, 8, 0x220000FF},
                {"buster0000", 16, 0, 8, 8, 0x330000FF},
                {"tbase", 24, 0, 10, 12, 0x00FF00FF}});
    writeAtlas(dir, 1, 32, 32,
               {{"busterdead", 0, 0, 8, 8, 0x440000FF}, {"buster0001", 8, 8, 8, 8, 0x550000FF}});
    AssetStore store("PermanentAssetManager");
    store.loadFolder("permanentassets");
    runUntilLoaded(store);

    // The digit in the prefix leaves out "busterdead" and "busterframe". The three matches come
    // from two pages, so their order must come from sorting, not from the order of loading.
    auto fish = store.getTextures("buster0");
    EXPECT_EQ(namesOf(fish), (std::vector<std::string>{"buster0000", "buster0001", "buster0002"}));
    // Digits sort before letters, which puts the numbered frames ahead of "busterdead" and
    // "busterframe".
    EXPECT_EQ(
        namesOf(store.getTextures("buster")),
        (std::vector<std::string>{"buster0000", "buster0001", "buster0002", "busterdead", "busterframe"}));
    // A prefix does not match names that merely contain it, nor shorter names.
    EXPECT_EQ(namesOf(store.getTextures("uster")).size(), 1u);
    // A prefix without a match gives a list holding one placeholder, not an empty list, so callers
    // can take the first element.
    EXPECT_TRUE(store.getTextures("uster")[0]->isPlaceholder());
    EXPECT_TRUE(store.getTextures("buster00000")[0]->isPlaceholder());

    // Exact names: the region and the pixels of that frame.
    TexturePtr t = store.getTexture("tbase");
    ASSERT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->region(), (Rectangle{24, 0, 10, 12}));
    // pixelRGBA takes page coordinates, so the region's origin is added: x is 24 + 2 = 26, inside
    // the frame's 24 to 33.
    EXPECT_EQ(t->page()->pixelRGBA(int(t->region().x) + 2, 2), 0x00FF00FFu);
    EXPECT_EQ(store.getTexture("buster0001")->page()->pixelRGBA(9, 9), 0x550000FFu);
    // Frames of one page share that page.
    EXPECT_EQ(store.getTexture("buster0000")->page(), store.getTexture("buster0002")->page());
    // "tbas" is a prefix of "tbase", but getTexture wants the whole name.
    EXPECT_TRUE(store.getTexture("tbas")->isPlaceholder());
}

TEST_F(AssetStoreTest, AMissingNameGivesOnePlaceholderAndOneLogLine) {
    AssetStore store("PermanentAssetManager");
    TexturePtr a = store.getTexture("popup_bg_1");
    TexturePtr b = store.getTexture("popup_bg_1");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isPlaceholder());
    // The second look-up returns the same object, which is also why the name is logged once below.
    EXPECT_EQ(a, b);
    EXPECT_GT(a->width(), 0);
    EXPECT_EQ(a->name(), "popup_bg_1");
    EXPECT_EQ(log.count("\"popup_bg_1\""), 1u);
    // Visible: not transparent.
    EXPECT_EQ(a->page()->pixelRGBA(0, 0) & 0xff, 0xffu);

    auto frames = store.getTextures("wave");
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_TRUE(frames[0]->isPlaceholder());
    EXPECT_EQ(log.count("\"wave\""), 1u);

    // A texture that arrives later replaces the stand-in for later look-ups.
    store.addTexture("popup_bg_1", Texture::solid(4, 4, 0xFFFFFFFF, "popup_bg_1"));
    EXPECT_FALSE(store.getTexture("popup_bg_1")->isPlaceholder());
}

TEST_F(AssetStoreTest, ProgressReachesOneExactlyOnceDespiteBrokenFiles) {
    const fs::path dir = tmp / "permanentassets";
    writeAtlas(dir, 0, 16, 16, {{"a", 0, 0, 4, 4, 0xFF0000FF}});
    writeAtlas(dir, 3, 16, 16, {{"d", 0, 0, 4, 4, 0xFF0000FF}});
    writeText(dir / "atlas1.json", "{\"image\": \"atlas1.png\", \"frames\": {\"b\": {\"x\"");  // cut short
    writeText(dir / "atlas2.json",
              "{\"image\": \"gone.png\", \"frames\": {\"c\": {\"x\":0,\"y\":0,\"w\":1,\"h\":1}}}");
    writeText(dir / "atlas4.json", "[1, 2, 3]");
    // An image name that leads out of the atlas's own folder is refused, and its description is
    // named in the log.
    writeText(dir / "atlas5.json", "{\"image\": \"../../etc/passwd\", \"frames\": {}}");
    writeText(dir / "atlas6.json", "{\"image\": \"atlas6.png\", \"frames\": {}}");
    writeText(dir / "atlas6.png", "not a png");
    writeText(dir / "readme.txt", "not an atlas, not counted");

    AssetStore store("PermanentAssetManager");
    store.setFilesPerFrame(2);
    std::vector<double> progress;
    int completions = 0;
    store.loadFolder(
        "permanentassets", [&](double r) { progress.push_back(r); }, [&] { ++completions; });
    EXPECT_TRUE(progress.empty());  // nothing inside the call
    EXPECT_TRUE(store.isLoading());
    const int frames = runUntilLoaded(store);
    // Seven over two rounds up to 4, the last frame handling one file. The broken descriptions
    // count; the PNG files and readme.txt do not.
    EXPECT_EQ(frames, 4);  // 7 descriptions, 2 a frame

    EXPECT_EQ(completions, 1);
    ASSERT_EQ(progress.size(), 7u);
    // Compared exactly, so the last ratio must be 1.0 itself and no earlier call may round up to
    // it.
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 1.0), 1);
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.front(), 0.0);

    EXPECT_TRUE(store.hasTexture("a"));
    EXPECT_TRUE(store.hasTexture("d"));
    EXPECT_EQ(store.textureCount(), 2u);
    for (const char* broken : {"atlas1.json", "gone.png", "atlas4.json", "atlas5.json", "atlas6.png"})
        EXPECT_TRUE(log.contains(broken)) << broken;

    // One more frame after the end shows that the completion handler does not fire again.
    Clock::main().advance(16);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(store.progress(), 1.0);
}

TEST_F(AssetStoreTest, AMissingOrEmptyFolderStillCompletesOnALaterFrame) {
    fs::create_directories(tmp / "empty");
    for (const char* folder : {"nowhere", "empty"}) {
        AssetStore store;
        std::vector<double> progress;
        int completions = 0;
        store.loadFolder(
            folder, [&](double r) { progress.push_back(r); }, [&] { ++completions; });
        EXPECT_EQ(completions, 0);
        Clock::main().advance(16);
        EXPECT_EQ(completions, 1) << folder;
        // With no files to count, progress is still reported once, as 1.0, so a loading bar fills
        // either way.
        EXPECT_EQ(progress, (std::vector<double>{1.0})) << folder;
    }
    EXPECT_TRUE(log.contains("nowhere"));
}

TEST_F(AssetStoreTest, BadFramesAreSkippedAndTheFirstOfTwoNamesStays) {
    const fs::path dir = tmp / "assets";
    writeAtlas(dir, 0, 16, 16, {{"twin", 0, 0, 4, 4, 0xFF0000FF}});
    writeAtlas(dir, 1, 16, 16, {{"twin", 0, 0, 4, 4, 0x00FF00FF}});
    // Called for its PNG; the description it writes is replaced just below. There "outside" fails
    // because 10 + 8 = 18 passes the page width of 16.
    writeAtlas(dir, 2, 16, 16, {{"ok", 0, 0, 4, 4, 0x0000FFFF}});
    // Frames outside the page, negative, fractional or empty do not become textures.
    writeText(dir / "atlas2.json",
              R"({"image": "atlas2.png", "width": 16, "height": 16, "frames": {
                  "ok": {"x": 0, "y": 0, "w": 4, "h": 4},
                  "outside": {"x": 10, "y": 0, "w": 8, "h": 4},
                  "negative": {"x": -1, "y": 0, "w": 4, "h": 4},
                  "fraction": {"x": 0.5, "y": 0, "w": 4, "h": 4},
                  "empty": {"x": 0, "y": 0, "w": 0, "h": 4},
                  "text": {"x": "0", "y": 0, "w": 4, "h": 4}}})");
    AssetStore store;
    store.loadFolder(dir);
    runUntilLoaded(store);
    EXPECT_EQ(store.getTextureNames(), (std::vector<std::string>{"ok", "twin"}));
    // Red is the colour from atlas0, so the first page's "twin" was kept and the one from atlas1
    // dropped.
    EXPECT_EQ(store.getTexture("twin")->page()->pixelRGBA(1, 1), 0xFF0000FFu);
    EXPECT_TRUE(log.contains("duplicate texture \"twin\""));
    EXPECT_TRUE(log.contains("\"outside\""));
}

TEST_F(AssetStoreTest, ReleasingAPageFreesItsPixelsAndForgetsItsNames) {
    const fs::path dir = tmp / "assets";
    writeAtlas(dir, 0, 32, 16, {{"QLM_intro", 0, 0, 32, 16, 0x123456FF}});
    writeAtlas(dir, 1, 16, 16, {{"intro_skip", 0, 0, 4, 4, 0xFF0000FF}});
    AssetStore store;
    store.loadFolder(dir);
    runUntilLoaded(store);
    TexturePtr panorama = store.getTexture("QLM_intro");
    // The pixels go although panorama still holds the texture. That differs from
    // releaseUnusedGroups, which spares whatever is held.
    EXPECT_EQ(store.releasePageOf("QLM_intro"), 1u);
    EXPECT_TRUE(panorama->page()->released());
    EXPECT_EQ(panorama->page()->surface(), nullptr);
    EXPECT_FALSE(store.hasTexture("QLM_intro"));
    EXPECT_TRUE(store.getTexture("QLM_intro")->isPlaceholder());
    EXPECT_FALSE(store.getTexture("intro_skip")->isPlaceholder());
    // The look-up above left a placeholder under this name, yet there is no page to release, so
    // the count is 0.
    EXPECT_EQ(store.releasePageOf("QLM_intro"), 0u);
}

TEST_F(AssetStoreTest, QueuedFoldersLoadInTurnAndAStoreGoneMidLoadIsLeftAlone) {
    writeAtlas(tmp / "one", 0, 8, 8, {{"x1", 0, 0, 2, 2, 0xFF0000FF}});
    writeAtlas(tmp / "two", 0, 8, 8, {{"x2", 0, 0, 2, 2, 0xFF0000FF}});
    std::vector<std::string> done;
    {
        AssetStore store;
        store.loadFolder("one", {}, [&] { done.push_back("one"); });
        store.loadFolder("two", {}, [&] { done.push_back("two"); });
        runUntilLoaded(store);
        EXPECT_EQ(done, (std::vector<std::string>{"one", "two"}));
    }
    auto store = std::make_unique<AssetStore>();
    store->setFilesPerFrame(1);
    // Folder "one" now has two descriptions. At one file a frame, the first progress call comes
    // with a file and the completion still outstanding.
    writeAtlas(tmp / "one", 1, 8, 8, {{"y1", 0, 0, 2, 2, 0xFF0000FF}});
    int completions = 0;
    // The store is destroyed inside its own callback, so it must not touch its members once the
    // handler returns.
    store->loadFolder(
        "one", [&](double) { store.reset(); }, [&] { ++completions; });
    Clock::main().advance(16);  // the progress handler destroys the store
    EXPECT_EQ(store, nullptr);
    // A further frame shows that the clock no longer drives the destroyed store and that the
    // completion is dropped.
    Clock::main().advance(16);
    EXPECT_EQ(completions, 0);
}

TEST(AtlasFileTest, ParsesOurFormatAndRefusesOthers) {
    AtlasFile a;
    std::string error;
    ASSERT_TRUE(AtlasFile::parse(R"({"image":"atlas0.png","width":64,"height":32,
        "frames":{"tbase":{"x":1,"y":2,"w":3,"h":4},"b":{"x":10.0,"y":0,"w":1,"h":1}}})",
                                 a, error))
        << error;
    EXPECT_EQ(a.image, "atlas0.png");
    EXPECT_EQ(a.width, 64);
    ASSERT_EQ(a.frames.size(), 2u);
    // Frames come out ordered by name, so "b" is first although "tbase" was written first.
    EXPECT_EQ(a.frames[1].name, "tbase");
    EXPECT_EQ(a.frames[1].h, 4);
    // 10.0 is accepted because its value is whole; the store test above has 0.5 skipped.
    EXPECT_EQ(a.frames[0].x, 10);

    // The image must be a plain file name given as a string, "frames" must be present, and a
    // stated width may not be negative.
    for (const char* bad : {"", "null", "{}", R"({"image": 3, "frames": {}})", R"({"image": "a.png"})",
                            R"({"image": "sub/a.png", "frames": {}})", R"({"image": "..", "frames": {}})",
                            R"({"image": "a.png", "width": -4, "frames": {}})"})
        EXPECT_FALSE(AtlasFile::parse(bad, a, error)) << bad;
}

}  // namespace

TEST_F(AssetStoreTest, AGroupsPagesAreDecodedWhenAskedForAndFreedWhenNothingHoldsThem) {
    const fs::path dir = tmp / "assets";
    writeAtlas(dir, 0, 16, 16, {{"button", 0, 0, 4, 4, 0xFF0000FF}});
    writeAtlas(dir, 1, 16, 16, {{"pipe", 0, 0, 8, 8, 0x00FF00FF}}, "board");
    writeAtlas(dir, 2, 16, 16, {{"valve", 4, 4, 8, 8, 0x0000FFFF}}, "board");
    AssetStore store;
    store.loadFolder(dir);
    runUntilLoaded(store);
    // Every name is there from the load on; only the shared page has its pixels.
    ASSERT_TRUE(store.hasTexture("pipe"));
    ASSERT_TRUE(store.hasTexture("valve"));
    std::vector<TexturePage*> board;
    // Raw page pointers are kept on purpose: a TexturePtr would count as a holder and stop the
    // release further down. The temporary lists are gone after each pass.
    for (const char* name : {"pipe", "valve"}) board.push_back(store.getTextures(name).front()->page());
    {
        TexturePtr button = store.getTexture("button");
        EXPECT_TRUE(button->page()->hasPixels());
    }
    // Asking for one picture of the group decodes both pages, on worker threads.
    TexturePtr pipe = store.getTexture("pipe");
    // The workers may or may not have finished by now, so either state is accepted.
    for (TexturePage* p : board) EXPECT_TRUE(p->hasPixels() || p->prefetched());
    // Waits about a second at least before giving up, and stops as soon as decoding ends.
    for (int i = 0; i < 500 && store.decoding(); ++i) SDL_Delay(2);
    EXPECT_FALSE(store.decoding());
    // The counter is static and other tests may have raised it, so only the difference from here
    // is checked.
    const std::uint64_t unasked = TexturePage::decodedUnasked();
    EXPECT_EQ(pipe->page()->pixelRGBA(2, 2), 0x00FF00FFu);
    // "valve" covers 4 to 11 both ways, so (6, 6) lies inside it. Its page was decoded because
    // "pipe" was asked for.
    EXPECT_EQ(board[1]->pixelRGBA(6, 6), 0x0000FFFFu);
    EXPECT_EQ(TexturePage::decodedUnasked(), unasked);
    // Held: nothing goes. Let go: the group's pixels go, the shared page's stay.
    EXPECT_EQ(store.releaseUnusedGroups(), 0u);
    const std::uint64_t version = pipe->page()->version();
    // Taken before pipe is let go, since the page is read again after its pixels are freed. The
    // store keeps the page object itself.
    TexturePage* page = pipe->page();
    pipe.reset();
    EXPECT_EQ(store.releaseUnusedGroups(), 2u);
    for (TexturePage* p : board) EXPECT_FALSE(p->hasPixels());
    EXPECT_TRUE(store.getTexture("button")->page()->hasPixels());
    // Drawn again before anyone asked: decoded at once (and counted), the same pixels and version.
    EXPECT_EQ(page->pixelRGBA(2, 2), 0x00FF00FFu);
    // An unchanged version tells users of the page that the pixels are the same as before the
    // release.
    EXPECT_EQ(page->version(), version);
    EXPECT_EQ(TexturePage::decodedUnasked(), unasked + 1);
    EXPECT_TRUE(log.contains("decoded when first drawn"));
}
