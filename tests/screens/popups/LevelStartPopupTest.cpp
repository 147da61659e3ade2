#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "controls/BuyPowerupButton.h"
#include "controls/PowerUpButton.h"
#include "controls/StateButton.h"
#include "corvex/core/APIManager.h"
#include "corvex/core/CorvexConfig.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/user/model/FacebookAvatar.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/io/ImageCodec.h"
#include "platform/io/TempDir.h"
#include "platform/text/TextField.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/popups/buypowerup/view/PopupBuyPowerupVC.h"
#include "screens/popups/levelstart/controller/PopupLevelStartMed.h"
#include "screens/popups/levelstart/view/PopupLevelStartVC.h"
#include "support/LevelRoadFixture.h"

using namespace qm;
using namespace qm::test;
using Strings = std::vector<std::string>;

namespace {

std::shared_ptr<PopupLevelStartDataVO> levelRecord(int world, int level, int stars = 0) {
    auto r = std::make_shared<PopupLevelStartDataVO>();
    r->worldId = world;
    r->levelId = level;
    r->starRate = stars;
    r->userName = "Player";
    return r;
}

plat::Bytes jpegPicture(int side) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 220, 30, 30, 255));
    plat::Bytes out;
    std::string error;
    plat::ImageCodec::encodeJpeg(s, out, error, 90);
    SDL_FreeSurface(s);
    return out;
}

// A level start popup with a documents folder of its own.
struct LevelStart : LevelRoadFixture {
    LevelStart() : documents("QUILLMERE_DOCUMENTS_DIR", folder.path().string()) { makeWorlds({5, 12, 12}); }
    void writePicture(const plat::Bytes& bytes) {
        std::ofstream out(FacebookAvatar::filePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::shared_ptr<PopupLevelStartVC> open(std::shared_ptr<PopupLevelStartDataVO> record) {
        showPopup(ScreenManagerModel::LEVEL_START, std::move(record));
        return top<PopupLevelStartVC>();
    }
    TempDir folder;
    EnvVar documents;
};

}  // namespace

TEST(LevelStartPopup, TheTitleCountsWorldAndLevelFromOne) {
    const std::tuple<int, int, const char*> rows[] = {
        {0, 0, "Level 1-1"}, {0, 4, "Level 1-5"}, {2, 11, "Level 3-12"}};
    for (auto [world, level, title] : rows) {
        LevelStart f;
        EXPECT_EQ(f.open(levelRecord(world, level))->title()->text(), title);
    }
}

TEST(LevelStartPopup, PlayOrReplayStartTheLevelWithACrossFade) {
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished);
        LevelStart f;
        f.user().setLevelFinished(1, 3, finished);
        auto popup = f.open(levelRecord(1, 3));
        EXPECT_EQ(popup->playButton()->text(), finished ? "REPLAY" : "PLAY");
        std::any carried;
        f.record(ScreenChangeEvent::CHANGE_SCREEN, [&carried](plat::Event& e) {
            carried = static_cast<ScreenChangeEvent&>(e).parameter;
            return std::string("(param)");
        });
        f.events.clear();
        popup->playButton()->trigger();
        popup->playButton()->trigger();  // still heard until the frame ends: one change only
        EXPECT_EQ(f.eventsOf({"ScreenChangeEvent", "ScreenPopupEvent"}),
                  (Strings{"ScreenChangeEvent_ChangeScreen ScreenList_PlayScreen ScreenTransition_CrosFade",
                           "ScreenPopupEvent_ClosePopup"}));
        auto param = paramAs<PlayScreenParamVO>(carried);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(std::pair(param->worldId, param->levelId), std::pair(1, 3));
        EXPECT_EQ(f.manager().popupCount(), 0u);
    }
}

TEST(LevelStartPopup, StarsNameAndScore) {
    for (int stars : {0, 2, 3}) {
        LevelStart f;
        auto record = levelRecord(0, 0, stars);
        record->totalScore = 12480;
        record->userName.reset();  // a new player: no name known yet
        auto popup = f.open(record);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(popup->isStarFull(i), i < stars) << stars << " " << i;
        EXPECT_EQ(popup->nameText()->text(), "Player");
        EXPECT_EQ(popup->scoreText()->text(), "12480");
    }
}

TEST(LevelStartPopup, PowerUpsShowTheInventoryAndEveryOneOpensTheBuyPopup) {
    LevelStart f;
    f.setCoins(12);
    auto popup = f.open(levelRecord(0, 0));
    const auto& buttons = popup->powerUpButtons();
    ASSERT_EQ(buttons.size(), 4u);
    const int order[] = {PowerUpTypes::FREEZE, PowerUpTypes::UNDO, PowerUpTypes::CROSS,
                         PowerUpTypes::ADDITIONAL_TIME};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(buttons[static_cast<std::size_t>(i)]->enabled());
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->mPowerData->type, order[i]);
        EXPECT_EQ(buttons[static_cast<std::size_t>(i)]->text(), "3");
    }
    // Cross has 3 left, yet the tap still offers to buy one.
    f.events.clear();
    buttons[2]->trigger();
    auto buy = f.top<PopupBuyPowerupVC>();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->data()->type, PowerUpTypes::CROSS);
    EXPECT_FALSE(popup->visible());
    buy->buyButton()->trigger();
    EXPECT_EQ(f.manager().topPopup(), popup);
    EXPECT_TRUE(popup->visible());
    EXPECT_EQ(buttons[2]->text(), "4");
    EXPECT_EQ(popup->coinText()->text(), "7");
}

TEST(LevelStartPopup, AShortInventoryLeavesTheRestDisabled) {
    LevelStart f;
    f.powerUps().getPowerUps();  // the starting stock, then two kinds taken out of the save's record
    f.powerUps().powerUpModelData()->powerUpVector.resize(2);
    auto popup = f.open(levelRecord(0, 0));
    const auto& buttons = popup->powerUpButtons();
    EXPECT_TRUE(buttons[1]->enabled());
    EXPECT_FALSE(buttons[2]->enabled());
    EXPECT_EQ(buttons[2]->mPowerData->iconTextureName, "4way");
}

TEST(LevelStartPopup, TheSharePostFollowsThePlatform) {
    LevelStart f;
    APIManager::isInitialized = true;
    auto popup = f.open(levelRecord(0, 0));
    f.run(800);
    f.tap(*popup->shareArea());
    auto& kept = APIManager::instance().social().tempWallPostData;
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->title, "Tolvane! Quillmere!");
    EXPECT_EQ(kept->info, "Check out this awesome game, it's a real brain teaser!");
    EXPECT_EQ(kept->result, "");
    EXPECT_EQ(kept->message, "Play Now!");
    EXPECT_EQ(kept->caption, "Check out this awesome game!");
    EXPECT_EQ(kept->navigateUrlLink, CorvexConfig::FACEBOOK_CLICK_LINK_ANDROID);
    EXPECT_EQ(kept->imageLink, CorvexConfig::FACEBOOK_IMAGE_LINK);
    CorvexConfig::platform = PlatformList::IOS;
    EXPECT_EQ(PopupLevelStartMed::wallPost().navigateUrlLink, "");
    CorvexConfig::platform = PlatformList::ANDROID;
}

// ---------------------------------------------------------------- the profile picture

TEST(LevelStartPopup, WithoutAPictureTheDefaultPortraitStays) {
    LevelStart f;
    plat::Log::Capture log;
    auto popup = f.open(levelRecord(0, 0));
    EXPECT_TRUE(log.contains("LOCAL PATH : " + FacebookAvatar::filePath().string()));
    f.run(200);
    EXPECT_EQ(popup->portrait()->texture()->name(), "portrait_default");
    EXPECT_FALSE(popup->isLoadingPicture());
}

TEST(LevelStartPopup, AStoredPictureReplacesThePortraitUnderItsFrame) {
    LevelStart f;
    f.writePicture(jpegPicture(100));
    auto popup = f.open(levelRecord(0, 0));
    EXPECT_EQ(popup->portrait()->texture()->name(), "portrait_default");  // read later, not now
    f.run(200);
    auto portrait = popup->portrait();
    EXPECT_EQ(portrait->texture()->name(), FacebookAvatar::FILE_NAME);
    EXPECT_DOUBLE_EQ(portrait->x(), 8);
    EXPECT_DOUBLE_EQ(portrait->y(), 10);
    EXPECT_DOUBLE_EQ(portrait->width(), 100);
    // The frame is put back over the picture.
    const auto& holder = popup->portraitHolder();
    EXPECT_EQ(holder->getChildIndex(portrait.get()), 0);
    EXPECT_EQ(holder->numChildren(), 2);
}

TEST(LevelStartPopup, ABrokenPictureKeepsTheDefaultPortrait) {
    LevelStart f;
    f.writePicture(plat::Bytes{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5});
    plat::Log::Capture log;
    auto popup = f.open(levelRecord(0, 0));
    f.run(200);
    EXPECT_EQ(popup->portrait()->texture()->name(), "portrait_default");
    EXPECT_TRUE(log.contains("the default portrait stays"));
}

TEST(LevelStartPopup, APictureArrivingAfterThePopupClosedTouchesNothing) {
    for (bool released : {false, true}) {
        SCOPED_TRACE(released ? "popup released" : "popup kept");
        LevelStart f;
        f.writePicture(jpegPicture(100));
        auto popup = f.open(levelRecord(0, 0));
        ASSERT_TRUE(popup->isLoadingPicture());
        auto portrait = popup->portrait();
        popup->closeButton()->trigger();
        EXPECT_FALSE(popup->isLoadingPicture());
        std::weak_ptr<PopupLevelStartVC> watch = popup;
        if (released) popup.reset();
        f.run(200);
        EXPECT_EQ(watch.expired(), released);
        if (!released) {
            EXPECT_EQ(popup->portrait(), portrait);
            EXPECT_EQ(popup->portrait()->texture()->name(), "portrait_default");
        }
    }
}

// A screen change closes only the top popup: the buy popup goes, the level start stays.
TEST(LevelStartPopup, AScreenChangeClosesOnlyTheBuyPopupOverIt) {
    LevelStart f;
    auto popup = f.open(levelRecord(0, 0));
    popup->powerUpButtons()[0]->trigger();
    ASSERT_EQ(f.manager().popupCount(), 2u);
    f.changeScreen(ScreenList::LEVEL_SELECT_SCREEN, {}, "ScreenTransition_CrosFade");
    EXPECT_EQ(f.manager().popupCount(), 1u);
    EXPECT_EQ(f.manager().topPopup(), popup);
    EXPECT_TRUE(popup->visible());
}
