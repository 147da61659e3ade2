#pragma once

// A library on fakes in temporary folders: the shipped ad-location file in the application
// folder, an empty storage folder, the virtual clock at 0.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "platform/core/Clock.h"
#include "platform/io/TempDir.h"
#include "support/CorvexFakes.h"

namespace qmtest {

struct CorvexFixture : ::testing::Test {
    void SetUp() override {
        plat::Clock::main().reset();
        qm::APIManager::resetForTests();
        std::filesystem::copy_file(std::filesystem::path(QM_SOURCE_DIR) / "content/corvexConfig.json",
                                   app / "corvexConfig.json");
        fakes.install();
    }
    void TearDown() override {
        qm::APIManager::resetForTests();
        plat::Clock::main().reset();
    }
    void writeConfig(const std::string& text) {
        std::ofstream(app / "corvexConfig.json", std::ios::trunc) << text;
    }
    // init() and the frame on which the shipped file arrives.
    void start() {
        qm::APIManager::instance().init();
        plat::Clock::main().advance(1);
    }
    void advance(double ms) { plat::Clock::main().advance(ms); }
    qm::APIManager& api() { return qm::APIManager::instance(); }

    TempDir app, storage;
    EnvVar appDir{"QUILLMERE_APP_DIR", app.path().string()};
    EnvVar storageDir{"QUILLMERE_STORAGE_DIR", storage.path().string()};
    EnvVar settings{"QUILLMERE_CORVEX_SETTINGS", (storage / "corvexSettings.json").string()};
    CorvexFakes fakes;
};

}  // namespace qmtest
