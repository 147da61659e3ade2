// The power-up and fish-tank menus, under the board and left of it: the buttons, the tank's
// flash, the warning sign, the swim home and the dead fish.
#include <gtest/gtest.h>

#include "controls/PowerUpButton.h"
#include "screens/playscreen/view/PlayScreenBottomMenu.h"
#include "screens/playscreen/view/PlayScreenLeftMenu.h"
#include "screens/playscreen/view/PlayScreenVC.h"
#include "screens/playscreen/view/PowerUpClickedEvent.h"
#include "platform/display/Juggler.h"
#include "support/PipeTestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

// Four records in the order of the menu's buttons: index 2 is the "4way" record with type 3 and
// index 3 is "Time" with type 1, so an index is not a type. Each call builds new records, so a
// test may change a count or drop an entry without touching a list made earlier.
std::vector<std::shared_ptr<PowerUpDataVO>> inventory() {
    std::vector<std::shared_ptr<PowerUpDataVO>> list;
    const std::vector<std::pair<int, std::string>> kinds = {{0, "Freeze"}, {2, "Undo"}, {3, "4way"}, {1, "Time"}};
    for (const auto& [type, icon] : kinds) {
        auto p = std::make_shared<PowerUpDataVO>();
        p->type = type;
        p->count = 3;
        p->iconTextureName = icon;
        list.push_back(p);
    }
    return list;
}

// The fixture is declared before the menu, so the stage and the assets outlive it when the members
// are destroyed in reverse order. What the menu announces ends up in heard, in the order it
// arrived.
template <class M>
struct MenuFixture {
    PipeFixture f;
    std::shared_ptr<M> menu = std::make_shared<M>();
    std::vector<std::string> heard;

    // The listeners sit on the root and not on the menu, so an event is recorded when it has
    // bubbled up. They capture this, which ties them to the fixture's address: it must stay where
    // it was built.
    MenuFixture(int width, int height) {
        f.root->addChild(menu);
        menu->addContent(*f.assets, width, height);
        for (const std::string* t : {&PlayScreenVC::POWERUP_CLICKED, &PlayScreenVC::FISH_SAVED_ANIM_ENDED,
                                     &PlayScreenVC::FISH_DEAD_ANIM_ENDED})
            f.root->addEventListener(*t, plat::ListenerKey::named(this, *t), [this](plat::Event& e) {
                // A tap on a button carries its power-up type, which is added after the name, as
                // in "PlayScreen_powerupClicked 2". The fish events fail the cast and are kept as
                // the bare name.
                auto* click = dynamic_cast<PowerUpClickedEvent*>(&e);
                heard.push_back(e.type() + (click ? " " + std::to_string(click->powerUpType()) : ""));
            });
    }
};

using Bottom = MenuFixture<PlayScreenBottomMenu>;
using Left = MenuFixture<PlayScreenLeftMenu>;

}  // namespace

TEST(PlayScreenSubMenu, ButtonsArePlaceholdersUntilTheirRecordArrivesThenTapOnce) {
    Bottom m(720, 140);
    for (const auto& b : m.menu->buttons()) {
        EXPECT_FALSE(b->enabled());
        EXPECT_DOUBLE_EQ(b->alpha(), 0.3);
    }
    EXPECT_FALSE(m.menu->getCrossRealPos());
    auto list = inventory();
    // Types 0 and 2 remain, so buttons 0 and 1 come alive while button 2, the Cross, is still a
    // placeholder and has no position to give.
    list.resize(2);
    m.menu->updatePowerUps(list);
    EXPECT_TRUE(m.menu->buttons()[1]->enabled());
    EXPECT_FALSE(m.menu->buttons()[2]->enabled());
    EXPECT_FALSE(m.menu->getCrossRealPos());

    list = inventory();
    // A count of zero does not turn the button off: it shows "0", and its tap is still reported
    // below.
    list[3]->count = 0;
    // Repeated updates must not pile up tap listeners. If each of the ten added one, a single
    // trigger would be heard ten times.
    for (int i = 0; i < 10; ++i) m.menu->updatePowerUps(list);
    for (const auto& b : m.menu->buttons()) b->trigger();
    EXPECT_EQ(m.heard, (std::vector<std::string>{"PlayScreen_powerupClicked 0", "PlayScreen_powerupClicked 2",
                                                 "PlayScreen_powerupClicked 3", "PlayScreen_powerupClicked 1"}));
    EXPECT_EQ(m.menu->buttons()[0]->text(), "3");
    EXPECT_EQ(m.menu->buttons()[3]->text(), "0");
    // The button draws the small art: the record's name "Freeze" is looked up as "Freeze_Small".
    EXPECT_EQ(m.menu->buttons()[0]->icon()->texture(), m.f.assets->getTexture("Freeze_Small"));
    // The Cross button's top-left corner, in stage coordinates.
    const plat::Rectangle cross = m.menu->buttons()[2]->getBounds(nullptr);
    ASSERT_TRUE(m.menu->getCrossRealPos());
    EXPECT_EQ(*m.menu->getCrossRealPos(), (plat::Point{cross.x, cross.y}));
    // A record missing from the list leaves its button as it was.
    list[1] = nullptr;
    m.menu->updatePowerUps(list);
    EXPECT_EQ(m.menu->buttons()[1]->mPowerData->type, 2);
}

TEST(PlayScreenSubMenu, AnyFlashIsTheSameWhiteShineAndFlash) {
    // Red and green are passed in turn, yet the expected shine and flash are white both times: the
    // argument has no effect on the colour.
    for (std::uint32_t colour : {0xFF0000u, 0x008000u}) {
        Bottom m(720, 140);
        m.menu->tweenFlashFrame(colour);
        EXPECT_EQ(m.menu->fishShine()->color(), 0xFFFFFFu);
        // Half the shine after 300 ms means a linear rise of about 600 ms. At 610 ms the flash
        // stands at full, and by 1910 ms both have faded out.
        m.f.run(300);
        EXPECT_NEAR(m.menu->fishShine()->alpha(), 0.5, 0.05);  // even speed
        m.f.run(310);
        EXPECT_DOUBLE_EQ(m.menu->fishFlash()->alpha(), 1);
        m.f.run(1300);
        EXPECT_DOUBLE_EQ(m.menu->fishFlash()->alpha(), 0);
        EXPECT_DOUBLE_EQ(m.menu->fishShine()->alpha(), 0);
        EXPECT_EQ(m.menu->fishFlash()->color(), 0xFFFFFFu);
    }
}

TEST(PlayScreenSubMenu, EachWarningHidesThreeSecondsAfterItCame) {
    Bottom m(720, 140);
    m.menu->activatePowerupWarn(true);
    EXPECT_DOUBLE_EQ(m.menu->warnBg()->alpha(), 1);
    EXPECT_DOUBLE_EQ(m.menu->warnText()->alpha(), 1);
    m.f.run(2000);
    // The second warning comes at 2000 ms and the check follows at 3050 ms. The sign is gone
    // although that warning is just 1050 ms old, because a new warning does not put off the timer
    // of the earlier one.
    m.menu->activatePowerupWarn(true);
    m.f.run(1050);  // the first one's timer
    EXPECT_DOUBLE_EQ(m.menu->warnBg()->alpha(), 0);
    EXPECT_DOUBLE_EQ(m.menu->warnTextBg()->alpha(), 0);
    m.f.run(500);
    // The pulse has to leave the signs at their resting size, or the next warning would start from
    // a swollen one. The two differ: the sign rests at 1, the text base at the menu's scale.
    EXPECT_NEAR(m.menu->warnBg()->scaleX(), 1, 1e-9);
    EXPECT_NEAR(m.menu->warnTextBg()->scaleX(), m.menu->menuScale(), 1e-9);

    // One warning's sign beats ever faster, with the jitter sound on each beat (the text base
    // pulses silently): about twelve in its 3 s, none after.
    Bottom one(720, 140);
    one.menu->activatePowerupWarn(true);
    one.f.run(3050);
    const std::size_t jitters = one.f.assets->played("sounds/Pipe_Jitter.mp3");
    EXPECT_GE(jitters, 9u);  // each half-beat ends on a frame
    EXPECT_LE(jitters, 13u);
    one.f.run(3000);
    EXPECT_EQ(one.f.assets->played("sounds/Pipe_Jitter.mp3"), jitters);
}

TEST(PlayScreenSubMenu, TheFishSwimsHomeIn235SecondsUnderTheBoardAnd22BesideIt) {
    {
        Bottom m(720, 140);
        m.menu->fishSaved();
        // The checks at 2330 and 2370 ms bracket the 2.35 s of the swim, with room for the last
        // frame to land on either side.
        m.f.run(2330);
        EXPECT_TRUE(m.heard.empty());
        EXPECT_FALSE(m.menu->powerupContainer()->visible());
        EXPECT_TRUE(m.menu->fishTankLong()->visible());
        m.f.run(40);
        EXPECT_EQ(m.heard, (std::vector<std::string>{"PlayScreen_fishSaved"}));
        EXPECT_DOUBLE_EQ(m.menu->fish()->x(), 680);
        EXPECT_DOUBLE_EQ(m.menu->fish()->scaleX(), 0.4);
        // Running on for three seconds shows that the end is announced once and that the swim
        // neither repeats nor sounds again.
        m.f.run(3000);
        EXPECT_EQ(m.heard.size(), 1u);
        EXPECT_EQ(m.f.assets->played("sounds/fish_move.mp3"), 1u);
    }
    {
        Left m(150, 760);
        const double s = m.menu->menuScale();
        m.menu->fishSaved();
        // Here the bracket is 2180 to 2220 ms, around 2.2 s.
        m.f.run(2180);
        EXPECT_TRUE(m.heard.empty());
        m.f.run(40);
        EXPECT_EQ(m.heard, (std::vector<std::string>{"PlayScreen_fishSaved"}));
        // Beside the board the fish swims down, turned by a quarter. The end point scales with the
        // menu along y, 610 * 0.903 or about 551, while x is a plain 70.
        EXPECT_DOUBLE_EQ(m.menu->fish()->y(), 610 * s);
        EXPECT_DOUBLE_EQ(m.menu->fish()->x(), 70);
        EXPECT_NEAR(m.menu->fish()->rotation(), M_PI / 2, 1e-9);
    }
}

TEST(PlayScreenSubMenu, TheDeadFishIsAnnouncedAtOnceAndShownAfterAMoment) {
    Left m(150, 760);
    // The event goes out inside the call, before the clock moves, so a listener hears of the death
    // while the living fish is still on show. The swap follows between 600 and 700 ms.
    m.menu->fishDead();
    EXPECT_EQ(m.heard, (std::vector<std::string>{"PlayScreen_fishDead"}));
    ASSERT_TRUE(m.menu->deadFish());
    EXPECT_FALSE(m.menu->deadFish()->visible());
    // Both fish share one scale, so the swap does not change the size on screen.
    EXPECT_DOUBLE_EQ(m.menu->deadFish()->scaleX(), m.menu->fish()->scaleX());
    m.f.run(600);
    EXPECT_TRUE(m.menu->fish()->visible());
    m.f.run(100);
    EXPECT_FALSE(m.menu->fish()->visible());
    EXPECT_TRUE(m.menu->deadFish()->visible());
}

TEST(PlayScreenSubMenu, TheLeftColumnStacksTankAndButtonsAndTurnsTheLongTank) {
    Left m(150, 760);
    const double s = m.menu->menuScale();
    // For a column 150 wide the scale is 140 / 155, about 0.903; the 1 is the upper limit for
    // wider columns.
    EXPECT_DOUBLE_EQ(s, std::min(1.0, 140.0 / 155));
    const plat::Rectangle tank = m.menu->fishTank()->getBounds(m.menu.get());
    EXPECT_NEAR(tank.x + tank.width / 2, 75, 1e-9);
    EXPECT_DOUBLE_EQ(tank.y, 30);
    const plat::Rectangle first = m.menu->buttons()[0]->getBounds(m.menu.get());
    const plat::Rectangle second = m.menu->buttons()[1]->getBounds(m.menu.get());
    EXPECT_NEAR(first.y, tank.bottom() + 20, 1e-9);
    EXPECT_NEAR(second.y - first.bottom(), 5 * s, 1e-9);
    EXPECT_NEAR(first.x + first.width / 2, 75, 1e-9);
    const plat::Rectangle longTank = m.menu->fishTankLong()->getBounds(m.menu.get());
    EXPECT_GT(longTank.height, longTank.width);  // upright
    // This is the same height as the first button's top: the long tank takes the place of the
    // buttons.
    EXPECT_NEAR(longTank.y, tank.bottom() + 20, 1e-9);
    // The fish shows only through the tanks' windows.
    ASSERT_EQ(m.menu->fishContainer()->maskRects().size(), 2u);
    const plat::Rectangle window = m.menu->fishContainer()->maskRects()[0];
    EXPECT_DOUBLE_EQ(window.x, 15);
    EXPECT_DOUBLE_EQ(window.y, 7);
    // The width loses the 15 of the left inset, the height loses 14, which is 7 at the top and 7
    // at the bottom.
    EXPECT_NEAR(window.width, tank.width - 15, 1e-9);
    EXPECT_NEAR(window.height, tank.height - 14, 1e-9);
}

TEST(PlayScreenSubMenu, ADisposedMenuNeitherMovesNorSounds) {
    Bottom m(720, 140);
    m.menu->updatePowerUps(inventory());
    m.menu->activatePowerupWarn(true);
    m.menu->tweenFlashFrame(0xFFFFFF);
    m.menu->fishSaved();
    // One second in, the swim (2.35 s), the flash and the warning (3 s) are all under way, so
    // dispose has running animations to stop.
    m.f.run(1000);
    const double fishX = m.menu->fish()->x();
    const double fan = m.menu->fan()->rotation();
    const std::size_t sounds = m.f.assets->sounds.size();
    // This copy of the pointer keeps the fish alive past dispose, so its position can still be
    // read.
    auto fish = m.menu->fish();
    m.menu->dispose();
    m.f.run(4000);
    EXPECT_DOUBLE_EQ(fish->x(), fishX);
    // The menu may have let go of its fan by now; the saved angle then stands in for it.
    EXPECT_DOUBLE_EQ(m.menu->fan() ? m.menu->fan()->rotation() : fan, fan);
    EXPECT_EQ(m.f.assets->sounds.size(), sounds);
    EXPECT_TRUE(m.heard.empty());
    // The juggler is shared by the whole program, so a tween left there would go on moving the
    // fish after its menu is gone.
    EXPECT_FALSE(plat::Juggler::main().contains(fish.get()));
}
