// The content the build ships, as the game reads it: every texture name of AssetList in the
// built atlases, and every sound file of SoundList decoding to a plausible length.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "modules/resources/controller/events/AssetEvent.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/AssetManagerList.h"
#include "modules/resources/model/AssetModel.h"
#include "modules/sound/model/SoundList.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"
#include "platform/io/TempDir.h"
#include "platform/sound/SdlSoundBackend.h"

using namespace qm;

namespace {

// Fewest frames the game plays of a sequence: the fish's moods run to frame 173, the coin pipe's
// prizes rest on frame 9; a fill clip needs at least one frame.
std::size_t minFrames(const std::string& prefix) {
    static const std::map<std::string, std::size_t> known{
        {AssetList::BUSTER_ANIM, 174},
        {AssetList::COIN_PIPE_COIN_ANIM, 10},
        {AssetList::COIN_PIPE_QUESTION_MARK_ANIM, 10},
    };
    auto it = known.find(prefix);
    return it == known.end() ? 1 : it->second;
}

struct ShippedTextures : ::testing::Test {
    static void SetUpTestSuite() {
        plat::Clock::main().reset();
        store = new plat::AssetStore("ShippedContent");
        store->loadFolder(QM_APP_DIR "/permanentassets");
        for (int i = 0; i < 1000 && store->isLoading(); ++i) plat::Clock::main().advance(16);
    }
    static void TearDownTestSuite() {
        delete store;
        store = nullptr;
        plat::Clock::main().reset();
    }
    static std::set<std::string> singles() {
        std::set<std::string> out;
        for (const auto& c : AssetList::constants())
            if (!c.isSequence()) out.insert(*c.name);
        return out;
    }
    static std::set<std::string> sequences() {
        std::set<std::string> out;
        for (const auto& c : AssetList::constants())
            if (c.isSequence()) out.insert(*c.name);
        return out;
    }
    static inline plat::AssetStore* store = nullptr;
};

TEST_F(ShippedTextures, TheAtlasesLoad) {
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->isLoading());
    EXPECT_GT(store->textureCount(), 222u);
}

TEST_F(ShippedTextures, EveryTextureNameResolves) {
    for (const std::string& name : singles()) {
        EXPECT_TRUE(store->hasTexture(name)) << name;
        plat::TexturePtr t = store->getTexture(name);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->isPlaceholder()) << name;
        EXPECT_GT(t->width(), 0) << name;
        EXPECT_GT(t->height(), 0) << name;
    }
}

TEST_F(ShippedTextures, EverySequenceHasItsFramesInNameOrder) {
    for (const std::string& prefix : sequences()) {
        const std::vector<std::string> names = store->getTextureNames(prefix);
        EXPECT_GE(names.size(), minFrames(prefix)) << prefix;
        const auto frames = store->getTextures(prefix);
        ASSERT_EQ(frames.size(), std::max<std::size_t>(names.size(), 1)) << prefix;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(frames[i]->name(), names[i]) << prefix;
            EXPECT_FALSE(frames[i]->isPlaceholder()) << names[i];
            if (i > 0) {
                EXPECT_LT(names[i - 1], names[i]);
            }
        }
    }
}

TEST_F(ShippedTextures, NoSequencePrefixCatchesASingleTextureOrAnotherSequence) {
    const auto single = singles();
    const auto seqs = sequences();
    for (const std::string& prefix : seqs) {
        for (const std::string& caught : store->getTextureNames(prefix))
            EXPECT_EQ(single.count(caught), 0u)
                << "\"" << prefix << "\" catches the texture \"" << caught << "\"";
        for (const std::string& other : seqs)
            if (other != prefix) {
                EXPECT_NE(other.rfind(prefix, 0), 0u)
                    << "\"" << prefix << "\" also catches \"" << other << "\"";
            }
    }
}

// The game's own path: the asset model loads the folder, raises its event once and finds every
// name it is asked for.
TEST(ShippedContent, TheAssetModelFindsEveryNameOfTheTable) {
    plat::Clock::main().reset();
    GameConfig::resetForLaunch();
    AssetList::resetForLaunch();
    EnvVar app{"QUILLMERE_APP_DIR", std::string(QM_APP_DIR)};
    plat::Log::Capture log;
    {
        plat::Context context;
        int loaded = 0;
        context.eventDispatcher().addEventListener(AssetEvent::PERMANENT_ASSETS_LOADED,
                                                   plat::ListenerKey::named(&loaded, "loaded"),
                                                   [&](plat::Event&) { ++loaded; });
        AssetList list;
        AssetModel& model = context.injector().get<AssetModel>();
        model.loadAssetManagerByListName(AssetManagerList::PERMANENT);
        plat::AssetStore* store = model.assetManager(AssetManagerList::PERMANENT);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 1000 && store->isLoading(); ++i) plat::Clock::main().advance(16);
        EXPECT_EQ(loaded, 1);
        EXPECT_TRUE(GameConfig::permanentAssetsLoaded);
        EXPECT_FALSE(log.contains("are missing")) << "every table name is in the atlases";
        for (const auto& c : AssetList::constants()) {
            if (c.isSequence()) {
                for (const auto& frame : model.getTextures(*c.name))
                    EXPECT_FALSE(frame->isPlaceholder()) << c.id;
            } else {
                EXPECT_FALSE(model.getTexture(*c.name)->isPlaceholder()) << c.id;
            }
        }
        EXPECT_FALSE(log.contains("placeholder"));
    }
    AssetList::resetForLaunch();
    GameConfig::resetForLaunch();
    plat::Clock::main().reset();
}

struct SoundCase {
    const std::string* path;
    double minMs, maxMs;
};

// Every file of SoundList, with the length its use asks for.
std::vector<SoundCase> soundCases() {
    const double effectMin = 10, effectMax = 10000;
    std::vector<SoundCase> cases{
        {&SoundList::MAIN_THEME, 30000, 60000},  // a cheerful loop of 30 to 60 s
        {&SoundList::INTRO, 18000, 22000},       // about 20 s under the intro scroll
        {&SoundList::COUNTER_SOUND, 5, 100},     // a short click, played every 25 ms
        {&SoundList::WHEEL_CLICK, 5, 200},       // one tick of the wheel
        {&SoundList::PIPE_JITTER, 5, 500},
    };
    for (const std::string* effect : {&SoundList::FOURWAY_FLING,
                                      &SoundList::FOURWAY_PLANT,
                                      &SoundList::BUBBLE_LOOP,
                                      &SoundList::COIN_COLLECT_1,
                                      &SoundList::FREEZE,
                                      &SoundList::PIPE_1,
                                      &SoundList::PIPE_2,
                                      &SoundList::PIPE_3,
                                      &SoundList::PIPE_4,
                                      &SoundList::PIPE_FLING,
                                      &SoundList::PIPE_TURN,
                                      &SoundList::RUSH_EFFECT,
                                      &SoundList::STAR_ADD,
                                      &SoundList::STAR_LOSE,
                                      &SoundList::STEAM,
                                      &SoundList::TIME,
                                      &SoundList::TIMER_RUN_OUT,
                                      &SoundList::VALVE_TURN,
                                      &SoundList::LEVEL_COMPLETED,
                                      &SoundList::LEVEL_FAILED,
                                      &SoundList::GO_SOUND,
                                      &SoundList::FISH_MOVE,
                                      &SoundList::STAR_BURST,
                                      &SoundList::LEVEL_UNLOCK_1,
                                      &SoundList::LEVEL_UNLOCK_2,
                                      &SoundList::WHEEL_LOSE,
                                      &SoundList::WHEEL_WIN,
                                      &SoundList::WORLD_UNLOCK,
                                      &SoundList::BUTTON_CLICK,
                                      &SoundList::COIN_COLLECT_BTN,
                                      &SoundList::ENDSCREEN_SAD,
                                      &SoundList::ENDSCREEN_2STAR,
                                      &SoundList::ENDSCREEN_HISCORE})
        cases.push_back({effect, effectMin, effectMax});
    return cases;
}

TEST(ShippedContent, EverySoundFileDecodesToAPlausibleLength) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    plat::Clock::main().reset();
    EnvVar app{"QUILLMERE_APP_DIR", std::string(QM_APP_DIR)};
    const auto cases = soundCases();
    std::set<std::string> distinct;
    for (const auto& c : cases) distinct.insert(*c.path);
    ASSERT_EQ(distinct.size(), 38u);
    {
        plat::SdlSoundBackend backend;
        ASSERT_TRUE(backend.open()) << backend.openError();
        std::map<std::string, plat::SoundLoadResult> results;
        for (const auto& c : cases)
            backend.load(*c.path, [&results](const plat::SoundLoadResult& r) { results[r.path] = r; });
        backend.waitForLoads();
        plat::Clock::main().advance(16);
        ASSERT_EQ(results.size(), cases.size());
        for (const auto& c : cases) {
            const plat::SoundLoadResult& r = results[*c.path];
            EXPECT_TRUE(r.ok) << *c.path << ": " << r.error;
            EXPECT_GE(r.lengthMs, c.minMs) << *c.path;
            EXPECT_LE(r.lengthMs, c.maxMs) << *c.path;
        }
    }
    plat::Clock::main().reset();
}

}  // namespace
