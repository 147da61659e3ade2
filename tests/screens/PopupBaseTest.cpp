#include "screens/PopupBaseVC.h"

#include <gtest/gtest.h>

#include "controls/StateButton.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale3Image.h"
#include "platform/ui/Scale9Image.h"
#include "screens/PopupBaseMed.h"
#include "screens/popups/wheeloffortune/controller/events/WheelEvent.h"
#include "support/FrameHarness.h"

using namespace qm;
using namespace qmtest;

namespace {

// A popup that only has the frame, at a chosen panel width (0: the default).
class FramePopup : public PopupBaseVC {
  public:
    explicit FramePopup(unsigned width = 0) {
        if (width) _bgWidth = width;
    }
    void addContent() { _bg->setHeight(200); }
    std::shared_ptr<plat::Scale3Image> badgeImage() const { return _userCoinBgImage; }
    void wheelClosed() { dispatchEventWith(WHEEL_CLOSED); }
};

class FramePopupMed : public PopupBaseMed {
  public:
    void onRegister() override {
        PopupBaseMed::onRegister();
        auto& view = viewAs<FramePopup>();
        initBaseContent(view);
        view.addContent();
    }
};

struct PopupBaseTest : ::testing::Test {
    void SetUp() override {
        GameConfig::permanentAssetsLoaded = true;
        frame.context->mediatorMap().mapView<FramePopup, FramePopupMed>();
        frame.record(WheelEvent::WHEEL_DISMISSED, [](plat::Event& e) { return e.type(); });
    }
    std::shared_ptr<FramePopup> show(unsigned width = 0) {
        auto p = std::make_shared<FramePopup>(width);
        frame.manager().showPopup(p);
        return p;
    }
    UserModel& user() { return frame.context->injector().get<UserModel>(); }
    FrameHarness frame;
};

TEST_F(PopupBaseTest, PanelWidthAndCloseButtonPlace) {
    for (unsigned width : {0u, 400u, 600u, 630u}) {
        SCOPED_TRACE(width);
        auto p = show(width);
        unsigned expected = width ? width : 400;
        EXPECT_DOUBLE_EQ(p->panel()->width(), expected);
        auto close = p->closeButton();
        EXPECT_DOUBLE_EQ(close->scaleX(), 0.7);
        EXPECT_DOUBLE_EQ(close->fontSize(), 65);
        // 10 in from the panel's right edge, standing 5 above its top edge.
        EXPECT_NEAR(close->x() + close->width(), expected - 10.0, 1e-9);
        EXPECT_DOUBLE_EQ(close->y(), -5);
        frame.manager().closePopUp();
    }
}

TEST_F(PopupBaseTest, CoinBadgeShowsTheBalanceAndEveryOpenPopupFollowsIt) {
    user().removeCoins(user().getUserCoins());
    user().addCoins(7);
    auto below = show();
    auto top = show();
    EXPECT_EQ(top->coinText()->text(), "7");
    auto fits = [](FramePopup& p) {
        auto text = p.coinText();
        return std::abs(p.badgeImage()->width() - (text->x() + text->width() + 15)) < 1e-9;
    };
    EXPECT_TRUE(fits(*top));
    double narrow = top->badgeImage()->width();

    user().addCoins(12338);
    CoinEvent refresh(CoinEvent::UPDATE_UI);
    frame.dispatch(refresh);
    for (auto& p : {below, top}) {
        EXPECT_EQ(p->coinText()->text(), "12345");
        EXPECT_TRUE(fits(*p));
    }
    EXPECT_FALSE(below->visible());  // hidden ones are refreshed too
    EXPECT_GT(top->badgeImage()->width(), narrow);
}

TEST_F(PopupBaseTest, CloseButtonClosesTheTopPopupAndEndsThePause) {
    auto below = show();
    auto p = show();
    frame.events.clear();
    p->closeButton()->trigger();
    EXPECT_EQ(frame.events, (std::vector<std::string>{"close", "pause false"}));
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_FALSE(p->isDisposed());
    EXPECT_EQ(frame.manager().topPopup(), below);
    EXPECT_TRUE(below->visible());
}

TEST_F(PopupBaseTest, WheelClosedIsAnsweredEvenAfterThePopupClosed) {
    auto p = show();
    p->closeButton()->trigger();
    frame.events.clear();
    p->wheelClosed();  // same frame: the mediator still hears its view
    EXPECT_EQ(frame.events, (std::vector<std::string>{"wheelEvent_wheelDismissed"}));
    frame.harness.step();
    frame.events.clear();
    p->wheelClosed();  // gone with the frame's end
    EXPECT_TRUE(frame.events.empty());
}

TEST_F(PopupBaseTest, EntryDropsInFromAboveTheCentre) {
    auto p = show();
    const double centreY = frame.harness.stage().stageHeight() / 2;
    EXPECT_DOUBLE_EQ(p->alpha(), 0);
    EXPECT_DOUBLE_EQ(p->y(), GameConfig::RESOLUTION.y / 4);
    frame.harness.advance(350);
    EXPECT_GT(p->alpha(), 0);
    frame.harness.advance(400);
    EXPECT_DOUBLE_EQ(p->alpha(), 1);
    EXPECT_DOUBLE_EQ(p->y(), centreY);
    EXPECT_DOUBLE_EQ(p->x(), frame.harness.stage().stageWidth() / 2);
}

TEST_F(PopupBaseTest, WithoutAssetModelThePopupStillWorks) {
    auto p = std::make_shared<FramePopup>();
    EXPECT_NO_THROW(p->initBaseContent(nullptr, 3));
    EXPECT_EQ(p->coinText()->text(), "3");
    EXPECT_DOUBLE_EQ(p->panel()->width(), 400);
}

}  // namespace
