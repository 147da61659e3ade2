#pragma once

// The two editor screens on a headless application: the game's art, the screen manager with the
// dialogs, the level and pipe modules and a world model holding test worlds. The screens are
// opened by name, as a developer would.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "corvex/core/APIManager.h"
#include "modules/level/controller/BootstrapLevel.h"
#include "modules/level/controller/commands/ParseWorldDataCMD.h"
#include "modules/level/controller/events/DataEvent.h"
#include "modules/level/model/WorldModel.h"
#include "modules/pipe/controller/BootstrapPipe.h"
#include "modules/powerup/controller/BootstrapPowerUp.h"
#include "modules/resources/model/AssetList.h"
#include "modules/screenmanager/controller/BootstrapScreenManager.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "platform/core/Log.h"
#include "platform/display/Juggler.h"
#include "platform/framework/Context.h"
#include "platform/support/TestFonts.h"
#include "platform/testing/Harness.h"
#include "platform/tween/TweenEngine.h"
#include "screens/leveldesign/controller/BootstrapLevelDesignMenu.h"
#include "screens/levelselect/controller/BootstrapLevelSelectScreen.h"
#include "screens/popups/alert/controller/BootstrapAlertPopup.h"
#include "screens/popups/confirmation/controller/BootstrapConfirmationPopup.h"
#include "support/PipeTestSupport.h"

namespace qm::test {

struct EditorHarness {
    EditorHarness() {
        GameConfig::resetForLaunch();
        APIManager::resetForTests();
        AssetList::resetForLaunch();
        AssetList list;  // fills the zone map, as start-up does
        pipeArt();
        testsupport::registerGameFonts();
        GameConfig::RESOLUTION.y = h.stage().stageHeight();
        GameConfig::permanentAssetsLoaded = true;

        root = h.stage().addChild(std::make_shared<plat::Sprite>());
        context = std::make_unique<plat::Context>();
        context->setContextView(root);
        art = std::make_shared<ArtAssetModel>(*context);
        context->injector().mapValue<AssetModel>(art);
        context->injector().mapValue<IAssetModel>(std::static_pointer_cast<IAssetModel>(art));
        auto& commands = context->commandMap();
        commands.execute<BootstrapScreenManager>();
        commands.execute<BootstrapLevel>();
        commands.execute<BootstrapPowerUp>();
        commands.execute<BootstrapPipe>();
        commands.execute<BootstrapAlertPopup>();
        commands.execute<BootstrapConfirmationPopup>();
        commands.execute<BootstrapLevelDesignMenu>();
        commands.execute<BootstrapLevelSelectScreen>();
        commands.unmapEvent<ParseWorldDataCMD>(DataEvent::PARSE_WORLD_DATA);
        manager().setDisplay(root);
        setWorlds(std::make_shared<WorldModelDataVO>());
    }
    ~EditorHarness() {
        root->removeChildren(true);
        context.reset();
        plat::TweenEngine::main().killAll();
        plat::Juggler::main().purge();
        APIManager::resetForTests();
        AssetList::resetForLaunch();
        GameConfig::resetForLaunch();
    }

    // The stored game's worlds and map path, as the save would give them.
    void setWorlds(std::shared_ptr<WorldModelDataVO> data) {
        data->version = 1;
        worlds().init(std::move(data));
    }
    WorldModel& worlds() { return context->injector().get<WorldModel>(); }
    ScreenManager& manager() { return *context->injector().get<ScreenManagerModel>().manager; }
    bool dispatch(plat::Event& e) { return context->dispatch(e); }

    // Changes to a screen by its name at once and lets a frame pass.
    template <class V>
    std::shared_ptr<V> open(const std::string& screenName) {
        ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, screenName, "ScreenTransition_Instant");
        dispatch(change);
        h.step();
        return std::dynamic_pointer_cast<V>(manager().currentScreen());
    }
    // Notes each bus event of these types, in order.
    void record(const std::vector<std::string>& types) {
        for (const std::string& type : types)
            context->eventDispatcher().addEventListener(
                type, plat::ListenerKey::named(this, type),
                [this](plat::Event& e) { events.push_back(e.type()); });
    }
    // Writes the last frame to build/screens/<name>.
    bool capture(const std::string& name) {
        const auto dir = std::filesystem::path(QM_APP_DIR).parent_path() / "screens";
        std::filesystem::create_directories(dir);
        return h.capturePNG((dir / name).string());
    }
    // The red, green and blue of the last frame under a stage point.
    std::array<int, 3> rgb(plat::Point p) const {
        const std::uint32_t px = h.pixelAtStage(p.x, p.y);
        return {int(px >> 24), int((px >> 16) & 0xff), int((px >> 8) & 0xff)};
    }
    // The green of the first world's ground.
    bool isGrass(plat::Point p) const {
        auto [r, g, b] = rgb(p);
        return g > 120 && g > r + 20 && g > b + 40;
    }
    // The near-white pixels of the last frame along one row of the stage: text drawn there.
    int whiteAlong(double y, double x0, double x1) const {
        int n = 0;
        for (double x = x0; x < x1; ++x) {
            auto [r, g, b] = rgb({x, y});
            n += r > 220 && g > 220 && b > 220;
        }
        return n;
    }
    bool isCream(plat::Point p) const {
        auto [r, g, b] = rgb(p);
        return r > 200 && g > 180 && b > 130;
    }
    // A dialog in the last frame: its blue panel at these points, white text along these rows
    // (none along the gaps), its cream buttons, and the screen's grass dimmed behind it.
    struct DialogPicture {
        std::vector<plat::Point> panel;
        std::vector<double> textRows;
        std::vector<double> gapRows;
        std::vector<plat::Point> buttons;
        plat::Point dimmedGrass;
    };
    void expectDialog(const DialogPicture& d) const {
        for (plat::Point p : d.panel) {
            auto [r, g, b] = rgb(p);
            EXPECT_TRUE(b > 150 && b > r + 80 && b > g + 40) << "panel at " << p.x << "," << p.y;
        }
        for (double y : d.textRows) EXPECT_GT(whiteAlong(y, 150, 570), 10) << "text along y = " << y;
        for (double y : d.gapRows) EXPECT_EQ(whiteAlong(y, 150, 570), 0) << "nothing along y = " << y;
        for (plat::Point p : d.buttons) EXPECT_TRUE(isCream(p)) << "button at " << p.x << "," << p.y;
        auto [r, g, b] = rgb(d.dimmedGrass);
        EXPECT_TRUE(g > r + 20 && g > b + 20 && g < 150) << "grass behind: " << r << "," << g << "," << b;
    }
    std::size_t count(const std::string& type) const {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), type));
    }

    plat::testing::Harness h;
    std::shared_ptr<plat::Sprite> root;
    std::unique_ptr<plat::Context> context;
    std::shared_ptr<ArtAssetModel> art;
    std::vector<std::string> events;
};

}  // namespace qm::test
