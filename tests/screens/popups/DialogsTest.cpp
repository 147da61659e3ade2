#include <gtest/gtest.h>

#include "controls/StateButton.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "platform/core/Log.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale9Image.h"
#include "screens/popups/alert/view/PopupAlertVC.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "screens/popups/difficulty/view/PopupDifficultyVC.h"
#include "screens/transitions/ScreenTransition.h"
#include "support/FrameHarness.h"
#include "support/TestScreens.h"

using namespace qm;
using namespace qmtest;

namespace {

struct DialogsTest : ::testing::Test {
    void SetUp() override { GameConfig::permanentAssetsLoaded = true; }
    FrameHarness frame;
};

// Which closes end the level's pause: every answer of every dialog.
TEST_F(DialogsTest, AnswerMatrixCallbackFirstThenCloseThenPause) {
    struct Row {
        const char* what;
        std::string popupId;
        bool deactivatePause;
        bool right;  // the right-hand button ("Yes", "Hard"); the alert has only "Ok"
        std::vector<std::string> events;
    };
    const Row rows[] = {
        {"alert Ok", ScreenManagerModel::ALERT, false, false, {"callback", "close"}},
        {"confirmation Yes",
         ScreenManagerModel::CONFIRMATION,
         false,
         true,
         {"callback true", "close", "pause false"}},
        {"confirmation No", ScreenManagerModel::CONFIRMATION, false, false, {"callback false", "close"}},
        {"confirmation No, deactivatePause",
         ScreenManagerModel::CONFIRMATION,
         true,
         false,
         {"callback false", "close", "pause false"}},
        {"confirmation Yes, deactivatePause",
         ScreenManagerModel::CONFIRMATION,
         true,
         true,
         {"callback true", "close", "pause false"}},
        {"difficulty Hard",
         ScreenManagerModel::DIFFICULTY,
         false,
         true,
         {"callback true", "close", "pause false"}},
        {"difficulty Easy",
         ScreenManagerModel::DIFFICULTY,
         true,
         false,
         {"callback false", "close", "pause false"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        frame.events.clear();
        auto& log = frame.events;
        std::shared_ptr<StateButton> button;
        if (r.popupId == ScreenManagerModel::ALERT) {
            auto rec = std::make_shared<PopupAlertDataVO>();
            rec->callback = [&log] { log.push_back("callback"); };
            frame.showPopup(r.popupId, rec);
            button = frame.top<PopupAlertVC>()->okButton();
        } else if (r.popupId == ScreenManagerModel::CONFIRMATION) {
            auto rec = std::make_shared<PopupConfirmationDataVO>();
            rec->deactivatePause = r.deactivatePause;
            rec->callback = [&log](bool a) {
                log.push_back(std::string("callback ") + (a ? "true" : "false"));
            };
            frame.showPopup(r.popupId, rec);
            auto v = frame.top<PopupConfirmationVC>();
            button = r.right ? v->rightButton() : v->leftButton();
        } else {
            auto rec = std::make_shared<PopupDifficultyDataVO>();
            rec->deactivatePause = r.deactivatePause;
            rec->callback = [&log](bool a) {
                log.push_back(std::string("callback ") + (a ? "true" : "false"));
            };
            frame.showPopup(r.popupId, rec);
            auto v = frame.top<PopupDifficultyVC>();
            button = r.right ? v->rightButton() : v->leftButton();
        }
        ASSERT_EQ(frame.manager().popupCount(), 1u);
        button->trigger();
        EXPECT_EQ(frame.events, r.events);
        EXPECT_EQ(frame.manager().popupCount(), 0u);
        frame.harness.step();
    }
}

TEST_F(DialogsTest, ButtonsTakeTaps) {
    bool answered = false, answer = false;
    auto rec = std::make_shared<PopupConfirmationDataVO>();
    rec->callback = [&](bool a) { answered = true, answer = a; };
    frame.showPopup(ScreenManagerModel::CONFIRMATION, rec);
    frame.harness.advance(800);  // the entry has settled
    auto yes = frame.top<PopupConfirmationVC>()->rightButton();
    plat::Rectangle b = yes->getBounds(&frame.harness.stage());
    frame.harness.tap(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(answer);
    EXPECT_EQ(frame.manager().popupCount(), 0u);
}

TEST_F(DialogsTest, AScreenChangingYesClosesTheDialogAndThePopupBeneath) {
    auto& manager = frame.manager();
    frame.context->injector().get<ScreenManagerModel>().registerScreens(ScreenList::MAIN_MENU,
                                                                        screenClassOf<TestScreen>());
    manager.showPopup(std::make_shared<TestPopup>("Pause", 400, 300));
    frame.record(ScreenChangeEvent::CHANGE_SCREEN, [](plat::Event&) { return std::string("change"); });
    auto rec = std::make_shared<PopupConfirmationDataVO>();
    rec->header = "Proceed to Main Menu";
    rec->question = "Are you sure?";
    plat::Context* ctx = frame.context.get();
    rec->callback = [ctx](bool yes) {
        if (!yes) return;
        ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::MAIN_MENU,
                                 ScreenTransition::CROSS_FADE);
        ctx->dispatch(change);
    };
    frame.showPopup(ScreenManagerModel::CONFIRMATION, rec);
    ASSERT_EQ(manager.popupCount(), 2u);
    frame.events.clear();
    frame.top<PopupConfirmationVC>()->rightButton()->trigger();
    // The change closes the dialog (its command runs before the log's listener hears the
    // change); the dialog's own close then closes the pause popup.
    EXPECT_EQ(frame.events, (std::vector<std::string>{"close", "change", "close", "pause false"}));
    EXPECT_EQ(manager.popupCount(), 0u);
    EXPECT_FALSE(manager.windowLayer()->visible());
    EXPECT_NE(std::dynamic_pointer_cast<TestScreen>(manager.currentScreen()), nullptr);
}

TEST_F(DialogsTest, NoOnAPausePopupConfirmationShowsThePausePopupAgain) {
    auto& manager = frame.manager();
    auto pause = std::make_shared<TestPopup>("Pause", 400, 300);
    manager.showPopup(pause);
    auto rec = std::make_shared<PopupConfirmationDataVO>();
    rec->callback = [](bool) {};
    frame.showPopup(ScreenManagerModel::CONFIRMATION, rec);
    EXPECT_FALSE(pause->visible());
    frame.events.clear();
    frame.top<PopupConfirmationVC>()->leftButton()->trigger();
    EXPECT_EQ(frame.events, (std::vector<std::string>{"close"}));
    EXPECT_EQ(manager.topPopup(), pause);
    EXPECT_TRUE(pause->visible());
}

TEST_F(DialogsTest, ARecordWithoutCallbackAnswersWithALoggedNoOp) {
    plat::Log::Capture log;
    frame.showPopup(ScreenManagerModel::CONFIRMATION, std::make_shared<PopupConfirmationDataVO>());
    EXPECT_NO_THROW(frame.top<PopupConfirmationVC>()->rightButton()->trigger());
    EXPECT_TRUE(log.contains("has no callback"));
    EXPECT_EQ(frame.events, (std::vector<std::string>{"close", "pause false"}));

    frame.events.clear();
    frame.showPopup(ScreenManagerModel::DIFFICULTY);  // no record at all
    EXPECT_NO_THROW(frame.top<PopupDifficultyVC>()->leftButton()->trigger());
    EXPECT_EQ(frame.events, (std::vector<std::string>{"close", "pause false"}));

    // An alert without callback simply closes, silently.
    log.clear();
    frame.events.clear();
    frame.showPopup(ScreenManagerModel::ALERT, std::make_shared<PopupAlertDataVO>());
    frame.top<PopupAlertVC>()->okButton()->trigger();
    EXPECT_EQ(frame.events, (std::vector<std::string>{"close"}));
    EXPECT_FALSE(log.contains("callback"));
}

TEST_F(DialogsTest, ADialogAnswersOnceEvenWhenTappedTwice) {
    auto& manager = frame.manager();
    auto beneath = std::make_shared<TestPopup>("Beneath", 400, 300);
    manager.showPopup(beneath);
    int calls = 0;
    auto rec = std::make_shared<PopupConfirmationDataVO>();
    rec->callback = [&](bool) { ++calls; };
    frame.showPopup(ScreenManagerModel::CONFIRMATION, rec);
    auto dialog = frame.top<PopupConfirmationVC>();
    dialog->rightButton()->trigger();
    dialog->rightButton()->trigger();  // its mediator still listens until the frame ends
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(manager.topPopup(), beneath);
}

TEST_F(DialogsTest, RequestsBeforeTheAssetsAreDroppedAndShownAfterwardsWithAnalytics) {
    GameConfig::permanentAssetsLoaded = false;
    auto analytics = AnalyticsRecorder::install();
    APIManager::isInitialized = true;
    bool ran = false;
    auto rec = std::make_shared<PopupAlertDataVO>();
    rec->callback = [&] { ran = true; };
    // A handler of the assets-loaded event still sees the flag down.
    frame.context->eventDispatcher().addEventListener(
        "AssetModel_PermanentAssetsLoaded", plat::ListenerKey::named(this, "h"),
        [&](plat::Event&) { frame.showPopup(ScreenManagerModel::ALERT, rec); });
    plat::Event loaded("AssetModel_PermanentAssetsLoaded");
    frame.dispatch(loaded);
    GameConfig::permanentAssetsLoaded = true;
    EXPECT_EQ(frame.manager().popupCount(), 0u);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_FALSE(ran);

    frame.showPopup(ScreenManagerModel::ALERT, rec);
    EXPECT_EQ(frame.manager().popupCount(), 1u);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"Popup/Alert/1/Alert"}));
}

TEST_F(DialogsTest, LayoutGrowsDownwardsWithTheMessage) {
    auto shortRec = std::make_shared<PopupAlertDataVO>();
    shortRec->header = "Congrats!";
    shortRec->alert = "5 coins added!";
    frame.showPopup(ScreenManagerModel::ALERT, shortRec);
    auto alert = frame.top<PopupAlertVC>();
    EXPECT_FALSE(alert->closeButton()->visible());
    EXPECT_FALSE(alert->coinBadge()->visible());
    EXPECT_DOUBLE_EQ(alert->panel()->width(), 400);
    auto ok = alert->okButton();
    EXPECT_DOUBLE_EQ(ok->scaleX(), 0.7);
    EXPECT_DOUBLE_EQ(ok->fontSize(), 45);
    EXPECT_EQ(ok->fontColor(), 0x38B45Bu);
    EXPECT_NEAR(ok->x() + ok->width() / 2, 200, 1e-9);
    EXPECT_NEAR(alert->panel()->height(), ok->y() + ok->height() + 60, 1e-9);
    double shortHeight = alert->panel()->height();
    double shortButtonY = ok->y();
    ok->trigger();

    auto longRec = std::make_shared<PopupAlertDataVO>();
    longRec->header = "A header far too long to fit its box at forty";
    longRec->alert =
        "A long message that cannot fit on one line of the alert, so it wraps onto several lines "
        "and pushes the button and the panel's bottom edge downwards.";
    frame.showPopup(ScreenManagerModel::ALERT, longRec);
    auto tall = frame.top<PopupAlertVC>();
    EXPECT_GT(tall->okButton()->y(), shortButtonY);
    EXPECT_GT(tall->panel()->height(), shortHeight);
}

TEST_F(DialogsTest, TwoButtonDialogsPutTheirAnswersLeftAndRight) {
    frame.showPopup(ScreenManagerModel::CONFIRMATION, std::make_shared<PopupConfirmationDataVO>());
    auto c = frame.top<PopupConfirmationVC>();
    EXPECT_EQ(c->leftButton()->text(), "No");
    EXPECT_EQ(c->leftButton()->fontColor(), 0xE83E3Du);
    EXPECT_EQ(c->rightButton()->text(), "Yes");
    EXPECT_EQ(c->rightButton()->fontColor(), 0x38B45Bu);
    EXPECT_NEAR(c->leftButton()->x(), (400 - c->leftButton()->width()) * 0.3, 1e-9);
    EXPECT_NEAR(c->rightButton()->x(), (400 - c->rightButton()->width()) * 0.7, 1e-9);
    frame.showPopup(ScreenManagerModel::DIFFICULTY, std::make_shared<PopupDifficultyDataVO>());
    auto d = frame.top<PopupDifficultyVC>();
    EXPECT_EQ(d->leftButton()->text(), "Easy");
    EXPECT_EQ(d->rightButton()->text(), "Hard");
}

}  // namespace
