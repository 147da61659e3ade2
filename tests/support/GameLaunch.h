#pragma once

// The real game started headless on the virtual clock: the built content folder, fresh storage
// and documents folders, and no settings file.

#include <functional>
#include <memory>

#include "Game.h"
#include "GameConfig.h"
#include "GameContext.h"
#include "QuillmereMainFull.h"
#include "corvex/core/APIManager.h"
#include "corvex/sound/SoundManager.h"
#include "modules/level/loader/ConfigDataLoader.h"
#include "platform/core/Clock.h"
#include "platform/io/TempDir.h"
#include "platform/testing/Harness.h"

namespace qmtest {

struct GameLaunch {
    struct Options {
        // Runs on the new context just before it starts.
        std::function<void(qm::GameContext&)> beforeStartup;
        // Runs after the library's reset, before the game is made (fakes go in here).
        std::function<void()> beforeLibrary;
        // A storage folder of an earlier launch; a fresh one when empty.
        std::filesystem::path storage;
        // Off in benchmarks: see Harness::Options::checkFrames.
        bool checkFrames = true;
    };

    GameLaunch() : GameLaunch(Options{}) {}
    explicit GameLaunch(const Options& o)
        : storagePath(o.storage.empty() ? ownStorage.path() : o.storage),
          storageDir("QUILLMERE_STORAGE_DIR", storagePath.string()),
          settings("QUILLMERE_CORVEX_SETTINGS", (storagePath / "corvexSettings.json").string()) {
        plat::Clock::main().reset();
        qm::GameConfig::resetForLaunch();
        qm::APIManager::resetForTests();
        qm::ConfigDataLoader::instance().reset();
        if (o.beforeLibrary) o.beforeLibrary();
        plat::testing::Harness::Options options;
        options.checkFrames = o.checkFrames;
        harness = std::make_unique<plat::testing::Harness>(options);
        doc = std::make_unique<qm::QuillmereMainFull>(harness->app(), o.beforeStartup);
    }
    ~GameLaunch() {
        doc.reset();
        harness.reset();
        qm::SoundManager::reset();
        qm::APIManager::resetForTests();
        qm::GameConfig::resetForLaunch();
        qm::ConfigDataLoader::instance().reset();
        plat::Clock::main().reset();
    }
    qm::GameContext& context() { return doc->game()->context(); }

    TempDir ownStorage, documents;
    std::filesystem::path storagePath;
    EnvVar appDir{"QUILLMERE_APP_DIR", std::string(QM_APP_DIR)};
    EnvVar storageDir;
    EnvVar documentsDir{"QUILLMERE_DOCUMENTS_DIR", documents.path().string()};
    EnvVar settings;
    std::unique_ptr<plat::testing::Harness> harness;
    std::unique_ptr<qm::QuillmereMainFull> doc;
};

}  // namespace qmtest
