#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "GameConfig.h"
#include "TestAtlas.h"
#include "modules/resources/controller/BootstrapResources.h"
#include "modules/resources/controller/events/AssetEvent.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/AssetManagerList.h"
#include "modules/resources/model/AssetModel.h"
#include "modules/resources/model/AssetUrls.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"
#include "platform/io/TempDir.h"

using namespace qm;
namespace fs = std::filesystem;

namespace {

struct AssetModelTest : ::testing::Test {
    void SetUp() override {
        plat::Clock::main().reset();
        plat::Log::setEcho(false);
        GameConfig::resetForLaunch();
        AssetList::resetForLaunch();
        context = std::make_unique<plat::Context>();
        context->commandMap().execute<BootstrapResources>();
    }
    void TearDown() override {
        context.reset();
        AssetList::resetForLaunch();
        GameConfig::resetForLaunch();
        plat::Clock::main().reset();
        plat::Log::setEcho(true);
    }
    AssetModel& model() { return context->injector().get<AssetModel>(); }
    void listen(const std::string& type, std::function<void(plat::Event&)> f) {
        context->eventDispatcher().addEventListener(type, plat::ListenerKey::named(this, type), std::move(f));
    }
    // Frames until the permanent store is idle, bounded.
    void runUntilLoaded() {
        plat::AssetStore* store = model().assetManager(AssetManagerList::PERMANENT);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 200 && store->isLoading(); ++i) plat::Clock::main().advance(16);
        ASSERT_FALSE(store->isLoading());
    }
    std::vector<std::string> namesOf(const std::vector<plat::TexturePtr>& textures) {
        std::vector<std::string> out;
        for (const auto& t : textures) out.push_back(t->name());
        return out;
    }

    TempDir tmp;
    EnvVar app{"QUILLMERE_APP_DIR", tmp.path().string()};
    plat::Log::Capture log;
    std::unique_ptr<plat::Context> context;
};

TEST(AssetListTest, TableHasItsConstantsTwoSharedNamesAndOneZoneEach) {
    AssetList::resetForLaunch();
    const auto& all = AssetList::constants();
    EXPECT_EQ(all.size(), 224u);
    std::map<std::string, std::vector<std::string>> byName;
    std::set<std::string> ids;
    for (const auto& c : all) {
        byName[*c.name].push_back(c.id);
        EXPECT_TRUE(ids.insert(c.id).second) << c.id;
        EXPECT_FALSE(c.name->empty()) << c.id;
    }
    EXPECT_EQ(byName.size(), 222u);
    for (const auto& [name, constants] : byName) {
        if (name == "button_bg_1")
            EXPECT_EQ(constants, (std::vector<std::string>{"BUTTON_BG_1", "SMALL_BUTTON_BG"}));
        else if (name == "button_bg_2")
            EXPECT_EQ(constants, (std::vector<std::string>{"BUTTON_BG_2", "SMALL_BUTTON_BG_PRESSED"}));
        else
            EXPECT_EQ(constants.size(), 1u) << name;
    }
    // A few the game's code refers to by these names.
    EXPECT_EQ(AssetList::T_CROSS_BASE, "tbase");
    EXPECT_EQ(AssetList::T_CROSS_LEFT_ANIM_PREFIX, "t-l");
    EXPECT_EQ(AssetList::FOUR_WAY_UP_ANIM_PREFIX, "4w-u");
    EXPECT_EQ(AssetList::HUD_BOTTOM_FISH_TANK, "pipe_node");
    EXPECT_EQ(AssetList::GOD_RAYS, "SUN2");
    EXPECT_EQ(AssetList::END_SCREEN_FAIL_SHADOW, "obj_sadoverlay");
    EXPECT_EQ(AssetList::USE_POWERUP_WARNING_TEXT, "Waring-Text");
    EXPECT_EQ(AssetList::PERFECT_FLAG, "perfect_label");
    EXPECT_EQ(AssetList::BURST_STAR, "burst-star");

    // Empty until the first AssetList, then one permanent entry per name.
    EXPECT_TRUE(AssetList::assetTextureZoneMap.empty());
    AssetList list;
    EXPECT_EQ(AssetList::assetTextureZoneMap.size(), 222u);
    for (const auto& [name, zone] : AssetList::assetTextureZoneMap) EXPECT_EQ(zone, "PermanentAssetManager");
    AssetList::resetForLaunch();
}

TEST(AssetListTest, SequenceConstantsAreExactlyTheAnimRoles) {
    const std::set<std::string> sequences{
        "t-l",  "t-r",    "t-d",  "4w-l", "4w-r",       "4w-d",  "4w-u",      "l-l",
        "l-d",  "dl-l",   "dl-d", "dl-r", "dl-u",       "s-u",   "s-d",       "sb-l",
        "sb-r", "de-r",   "st-g", "f-g",  "selectanim", "chain", "buster0",   "staranim",
        "wave", "steam0", "gold", "pl-l", "pl-r",       "co_u",  "coin_anim", "qmark_anim"};
    std::set<std::string> found;
    for (const auto& c : AssetList::constants())
        if (c.isSequence()) found.insert(*c.name);
    EXPECT_EQ(found, sequences);
}

TEST_F(AssetModelTest, FirstCallCreatesAndLoadsTheSecondReturnsTheSameStore) {
    test::writeTestAtlas(tmp / "permanentassets", 0, {"tbase"});
    AssetList list;
    EXPECT_EQ(model().loadAssetManagerByListName(AssetManagerList::PERMANENT), nullptr);
    plat::AssetStore* store = model().assetManager(AssetManagerList::PERMANENT);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->isLoading());
    EXPECT_EQ(model().loadAssetManagerByListName(AssetManagerList::PERMANENT), store);
    runUntilLoaded();
    EXPECT_EQ(model().loadAssetManagerByListName(AssetManagerList::PERMANENT), store);
    EXPECT_FALSE(store->isLoading()) << "the second call must not load again";
    EXPECT_EQ(store->textureCount(), 1u);

    // Any other name makes an empty store that never loads.
    EXPECT_EQ(model().loadAssetManagerByListName(AssetManagerList::LEVEL_DESIGN), nullptr);
    plat::AssetStore* editor = model().assetManager(AssetManagerList::LEVEL_DESIGN);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->isLoading());
    EXPECT_EQ(editor->textureCount(), 0u);
}

TEST_F(AssetModelTest, LoadedEventOnceWithTheFlagStillFalseInsideItsHandlers) {
    test::writeTestAtlas(tmp / AssetUrls::PERMANENT_ASSETS_PATH, 0, {"tbase", "lbase"});
    test::writeTestAtlas(tmp / AssetUrls::PERMANENT_ASSETS_PATH, 1, {"buster0000"});
    writeText(tmp / "permanentassets" / "atlas2.json", "{ broken");
    AssetList list;
    std::vector<bool> flagInside;
    listen(AssetEvent::PERMANENT_ASSETS_LOADED, [&](plat::Event& e) {
        EXPECT_NE(dynamic_cast<AssetEvent*>(&e), nullptr);
        flagInside.push_back(GameConfig::permanentAssetsLoaded);
    });
    model().loadAssetManagerByListName(AssetManagerList::PERMANENT);
    EXPECT_TRUE(flagInside.empty()) << "the load runs in the background";
    runUntilLoaded();
    ASSERT_EQ(flagInside.size(), 1u);
    EXPECT_FALSE(flagInside[0]);
    EXPECT_TRUE(GameConfig::permanentAssetsLoaded);
    EXPECT_EQ(log.count("permanent assets loaded."), 1u);
    EXPECT_TRUE(log.contains("atlas2.json")) << "the broken file is logged";
    // Loading the same folder again into the store raises nothing more.
    model().loadPermanentAssets(AssetManagerList::PERMANENT, AssetUrls::PERMANENT_ASSETS_PATH);
    runUntilLoaded();
    EXPECT_EQ(flagInside.size(), 1u);
}

TEST_F(AssetModelTest, AMissingFolderStillCompletesAndNamesWhatIsMissing) {
    AssetList list;
    int raised = 0;
    listen(AssetEvent::PERMANENT_ASSETS_LOADED, [&](plat::Event&) { ++raised; });
    model().loadAssetManagerByListName(AssetManagerList::PERMANENT);
    runUntilLoaded();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(GameConfig::permanentAssetsLoaded);
    // Nothing loaded: one plain line says why and where, rather than 222 names.
    EXPECT_TRUE(log.contains("AssetModel: no texture of PermanentAssetManager loaded, all 222 names show "
                             "placeholders: the asset folder is missing: looked for " +
                             (tmp / "permanentassets").string()));
    EXPECT_FALSE(log.contains("are missing and will show placeholders"));
}

TEST_F(AssetModelTest, WithoutAContentFolderTheLogSaysSoAndWhereItLooked) {
    EnvVar gone{"QUILLMERE_APP_DIR", (tmp / "no-such-folder").string()};
    AssetList list;
    model().loadAssetManagerByListName(AssetManagerList::PERMANENT);
    runUntilLoaded();
    EXPECT_TRUE(log.contains("the content folder is missing: looked for " + (tmp / "no-such-folder").string() +
                             " (from QUILLMERE_APP_DIR)"));
    EXPECT_TRUE(log.contains("permanent assets loaded."));
}

TEST_F(AssetModelTest, TheLoadNamesASingleTextureMissingEvenWhenALongerNameStartsWithIt) {
    test::writeTestAtlas(tmp / "permanentassets", 0, {"Time_Small", "buster0000"});
    AssetList list;
    model().loadAssetManagerByListName(AssetManagerList::PERMANENT);
    runUntilLoaded();
    std::set<std::string> missing;
    for (const std::string& line : log.lines())
        if (line.find("are missing") != std::string::npos) {
            std::istringstream words(line.substr(line.find(':', line.find("are missing")) + 1));
            for (std::string w; words >> w;) missing.insert(w);
        }
    EXPECT_EQ(missing.count("Time"), 1u) << "\"Time_Small\" is not \"Time\"";
    EXPECT_EQ(missing.count("Time_Small"), 0u);
    EXPECT_EQ(missing.count("buster0"), 0u) << "a sequence is there with one frame";
    EXPECT_EQ(missing.size(), 220u);
}

TEST_F(AssetModelTest, PrefixLookUpIsExactAndInNameOrder) {
    test::writeTestAtlas(tmp / "permanentassets", 0,
                         {"buster0002", "busterframe", "buster0000", "busterdead", "buster0001"});
    test::writeTestAtlas(tmp / "permanentassets", 1, {"button_bg_1", "s-u01", "s-u00", "s-d00"});
    AssetList list;
    model().loadAssetManagerByListName(AssetManagerList::PERMANENT);
    runUntilLoaded();
    EXPECT_EQ(namesOf(model().getTextures(AssetList::BUSTER_ANIM)),
              (std::vector<std::string>{"buster0000", "buster0001", "buster0002"}));
    EXPECT_EQ(namesOf(model().getTextures(AssetList::STRAIGHT_UP_ANIM_PREFIX)),
              (std::vector<std::string>{"s-u00", "s-u01"}));
    EXPECT_EQ(model().getTexture(AssetList::BUSTER_FRAME)->name(), "busterframe");
    // One texture through either constant.
    EXPECT_EQ(model().getTexture(AssetList::BUTTON_BG_1), model().getTexture(AssetList::SMALL_BUTTON_BG));
    EXPECT_FALSE(model().getTexture(AssetList::SMALL_BUTTON_BG)->isPlaceholder());
}

TEST_F(AssetModelTest, ReleasingAPictureFreesItsPageOnly) {
    test::writeTestAtlas(tmp / "permanentassets", 0, {"QLM_intro"});
    test::writeTestAtlas(tmp / "permanentassets", 1, {"button_bg_1"});
    AssetList list;
    model().loadAssetManagerByListName(AssetManagerList::PERMANENT);
    runUntilLoaded();
    plat::TexturePtr intro = model().getTexture(AssetList::INTRO_PANORAMA);
    ASSERT_FALSE(intro->isPlaceholder());
    EXPECT_EQ(model().releaseTexture(AssetList::INTRO_PANORAMA), 1u);
    EXPECT_TRUE(model().getTexture(AssetList::INTRO_PANORAMA)->isPlaceholder());
    EXPECT_FALSE(model().getTexture(AssetList::BUTTON_BG_1)->isPlaceholder());
    EXPECT_EQ(model().releaseTexture(AssetList::INTRO_PANORAMA), 0u);
    EXPECT_EQ(model().releaseTexture("no such texture"), 0u);
}

TEST_F(AssetModelTest, NamesNoStoreCanServeGivePlaceholdersAndOneLogLine) {
    test::writeTestAtlas(tmp / "permanentassets", 0, {"tbase", "simpleButtonGreen"});
    // Before the table is built every look-up misses the zone map.
    plat::TexturePtr early = model().getTexture(AssetList::T_CROSS_BASE);
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(early->isPlaceholder());
    AssetList list;
    // In the table, but the store does not exist yet.
    EXPECT_TRUE(model().getTexture(AssetList::L_BASE)->isPlaceholder());
    model().loadAssetManagerByListName(AssetManagerList::PERMANENT);
    runUntilLoaded();
    EXPECT_FALSE(model().getTexture(AssetList::T_CROSS_BASE)->isPlaceholder());

    // Not in the table: a placeholder even though the store holds the texture.
    log.clear();
    for (int i = 0; i < 3; ++i) {
        plat::TexturePtr t = model().getTexture("simpleButtonGreen");
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->isPlaceholder());
    }
    EXPECT_EQ(log.count("simpleButtonGreen"), 1u);
    // A sequence not in the table, and one in the table the store lacks: one placeholder frame.
    for (const std::string& prefix : {std::string("nosuch"), AssetList::WAVE_ANIM}) {
        auto frames = model().getTextures(prefix);
        ASSERT_EQ(frames.size(), 1u) << prefix;
        EXPECT_TRUE(frames[0]->isPlaceholder()) << prefix;
        EXPECT_TRUE(log.contains(prefix)) << prefix;
    }
    // In the table and the store lacks it.
    EXPECT_TRUE(model().getTexture(AssetList::GOD_RAYS)->isPlaceholder());
}

TEST_F(AssetModelTest, SoundRequestsBecomeSoundEventsAtOnce) {
    std::vector<std::tuple<std::string, std::string, double, unsigned>> seen;
    for (const std::string& type : {SoundEvent::PLAY, SoundEvent::STOP, SoundEvent::UPDATE_VOLUME})
        listen(type, [&](plat::Event& e) {
            auto& s = dynamic_cast<SoundEvent&>(e);
            seen.emplace_back(s.type(), s.soundName(), s.volume(), s.loop());
        });
    // Before any asset is loaded.
    model().playSound("sounds/Starburst.mp3", 1.5);
    model().playSound("sounds/Bubble_loop.mp3", 0.5, 3);
    model().playSound("sounds/Pipe_1.mp3", 1, -2);
    model().stopSound("sounds/Bubble_loop.mp3");
    model().updateVolume("sounds/Main_Theme.mp3", 0.25);
    using T = std::tuple<std::string, std::string, double, unsigned>;
    EXPECT_EQ(seen, (std::vector<T>{{"SoundEvent_Play", "sounds/Starburst.mp3", 1.5, 0},
                                    {"SoundEvent_Play", "sounds/Bubble_loop.mp3", 0.5, 3},
                                    {"SoundEvent_Play", "sounds/Pipe_1.mp3", 1, 0},
                                    {"SoundEvent_Stop", "sounds/Bubble_loop.mp3", 1, 0},
                                    {"SoundEvent_UpdateVolume", "sounds/Main_Theme.mp3", 0.25, 0}}));
    EXPECT_FALSE(model().isPlaying("sounds/Bubble_loop.mp3"));
}

TEST_F(AssetModelTest, TheInterfaceIsServedByTheModel) {
    IAssetModel& viaInterface = context->injector().get<IAssetModel>();
    EXPECT_EQ(&viaInterface, static_cast<IAssetModel*>(&model()));
    test::writeTestAtlas(tmp / "permanentassets", 0, {"Ice"});
    AssetList list;
    model().loadAssetManagerByListName(AssetManagerList::PERMANENT);
    runUntilLoaded();
    IAssetModel::TextureLookup lookup = viaInterface.textureLookup();
    EXPECT_EQ(lookup(AssetList::ICE), model().getTexture("Ice"));
}

TEST_F(AssetModelTest, ALookUpKeptPastTheModelFindsNothing) {
    // The text-button factory keeps the look-up in a static, which outlives the context.
    IAssetModel::TextureLookup lookup = model().textureLookup();
    context.reset();
    EXPECT_EQ(lookup(AssetList::T_CROSS_BASE), nullptr);
}

TEST_F(AssetModelTest, AModelGoneMidLoadIsNotCalledBack) {
    test::writeTestAtlas(tmp / "permanentassets", 0, {"tbase"});
    AssetList list;
    model().loadAssetManagerByListName(AssetManagerList::PERMANENT);
    context.reset();
    for (int i = 0; i < 10; ++i) plat::Clock::main().advance(16);
    EXPECT_FALSE(GameConfig::permanentAssetsLoaded);
}

}  // namespace
