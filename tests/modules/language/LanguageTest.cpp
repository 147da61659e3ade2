#include <gtest/gtest.h>

#include <stdexcept>

#include "modules/language/controller/BootstrapLanguage.h"
#include "modules/language/model/Eng.h"
#include "modules/language/model/LanguageManager.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"

using namespace qm;

namespace {

struct LanguageTest : ::testing::Test {
    void SetUp() override { LanguageManager::resetForLaunch(); }
    void TearDown() override { LanguageManager::resetForLaunch(); }
};

TEST_F(LanguageTest, ReadingBeforeAnyLanguageThrows) {
    EXPECT_EQ(LanguageManager::instance(), nullptr);
    try {
        (void)LanguageManager::data();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Language Instance is null. First assing a language!!");
    }
}

TEST_F(LanguageTest, TheBootstrapSelectsEnglishAtOnce) {
    plat::Log::Capture log;
    plat::Context context;
    context.commandMap().execute<BootstrapLanguage>();
    EXPECT_TRUE(log.contains("LANGUAGE MODEL BOOTSTRAP"));
    EXPECT_EQ(LanguageManager::currentLang(), "us");
    const BaseLanguage& d = LanguageManager::data();
    EXPECT_NE(dynamic_cast<const Eng*>(&d), nullptr);
    // Every one of the English texts is filled.
    for (const std::string* field : {&d.mainMenuHeader,
                                     &d.nameMatch,
                                     &d.palmMatch,
                                     &d.photoMatch,
                                     &d.pickTest,
                                     &d.test,
                                     &d.back,
                                     &d.select,
                                     &d.again,
                                     &d.moreGame,
                                     &d.yourPalm,
                                     &d.theirPalm,
                                     &d.yourPhoto,
                                     &d.theirPhoto,
                                     &d.yourName,
                                     &d.theirName,
                                     &d.camera,
                                     &d.gallery,
                                     &d.analysing,
                                     &d.facebookNotSupported,
                                     &d.imageNotSupported,
                                     &d.warning,
                                     &d.nameMatchTitle,
                                     &d.palmMatchTitle,
                                     &d.photoMatchTitle,
                                     &d.nameMatchInfo,
                                     &d.palmMatchInfo,
                                     &d.photoMatchInfo})
        EXPECT_FALSE(field->empty());
    EXPECT_NE(d.nameMatchTitle.find('%'), std::string::npos);
    EXPECT_TRUE(BaseLanguage{}.mainMenuHeader.empty());
}

TEST_F(LanguageTest, EveryCodeKeepsEnglishInAFreshRecordOnTheSameInstance) {
    LanguageManager::setLang(LanguageManager::US);
    const LanguageManager* first = LanguageManager::instance();
    const BaseLanguage* before = &LanguageManager::data();
    LanguageManager::setLang(LanguageManager::TR);
    EXPECT_EQ(LanguageManager::instance(), first);
    EXPECT_EQ(LanguageManager::currentLang(), "tr");
    EXPECT_NE(&LanguageManager::data(), before) << "a fresh record";
    EXPECT_NE(dynamic_cast<const Eng*>(&LanguageManager::data()), nullptr);
    EXPECT_EQ(LanguageManager::data().back, "Back");
}

}  // namespace
