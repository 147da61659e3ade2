#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GameConfig.h"
#include "controls/StateButton.h"
#include "controls/SwitchButton.h"
#include "modules/ui/GameUI.h"
#include "platform/core/Log.h"
#include "platform/display/Texture.h"
#include "platform/support/TestFonts.h"
#include "platform/testing/Harness.h"
#include "platform/text/TextField.h"
#include "platform/ui/Scale3Image.h"

using namespace qm;
using plat::testing::Harness;

namespace {

struct GameUITest : ::testing::Test {
    void SetUp() override {
        testsupport::registerGameFonts();
        GameUI::resetForLaunch();
        textures["simpleButtonGreen"] = plat::Texture::solid(160, 50, 0x2e9e3cff, "simpleButtonGreen");
        textures["simpleButtonGray"] = plat::Texture::solid(160, 50, 0x808080ff, "simpleButtonGray");
        textures["options_switch_on"] = plat::Texture::solid(120, 40, 0x3366ccff, "options_switch_on");
        textures["on"] = plat::Texture::solid(50, 30, 0x00ff00ff, "on");
        textures["off"] = plat::Texture::solid(50, 30, 0xff0000ff, "off");
    }
    void TearDown() override { GameUI::resetForLaunch(); }
    void useLookup() {
        GameUI::setGetTexture([this](const std::string& name) -> plat::TexturePtr {
            asked.insert(name);
            auto it = textures.find(name);
            return it == textures.end() ? nullptr : it->second;
        });
    }
    // How many pixels of the texture differ from its corner colour: the caption drawn on it.
    static int differing(const plat::Texture& t) {
        const plat::TexturePage& p = *t.page();
        const std::uint32_t ground = p.pixelRGBA(2, 2);
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) n += p.pixelRGBA(x, y) != ground;
        return n;
    }

    Harness h{Harness::Options{720, 960, 720}};
    std::map<std::string, plat::TexturePtr> textures;
    std::set<std::string> asked;
    plat::Log::Capture log;
};

TEST_F(GameUITest, SettingTheLookUpIsLogged) {
    EXPECT_FALSE(GameUI::hasGetTexture());
    useLookup();
    EXPECT_TRUE(GameUI::hasGetTexture());
    EXPECT_TRUE(log.contains("GAME UI GET TEXTURE SET: "));
}

TEST_F(GameUITest, ButtonsCarryTheirCaptionBakedIntoEachState) {
    useLookup();
    int clicks = 0;
    auto b = GameUI::createButton("Options", [&](plat::Event&) { ++clicks; });
    EXPECT_EQ(asked, (std::set<std::string>{"simpleButtonGreen", "simpleButtonGray"}));
    EXPECT_EQ(b->text(), "") << "the caption is in the texture";
    const plat::TexturePtr up = b->shownTexture();
    EXPECT_EQ(up->width(), 160);
    EXPECT_EQ(up->height(), 50);
    EXPECT_GT(differing(*up), 50) << "caption pixels";
    b->setEnabled(false);
    EXPECT_NE(b->shownTexture(), up) << "the greyed texture";
    b->setEnabled(true);
    b->trigger();
    EXPECT_EQ(clicks, 1);

    auto three = GameUI::create3ScaleButton("Go", {}, GameUI::BUTTON_WINDOW, 120, 300);
    EXPECT_EQ(three->shownTexture()->width(), 120) << "the smaller of the two widths";
    EXPECT_EQ(three->shownTexture()->height(), 50);
    EXPECT_GT(differing(*three->shownTexture()), 20);
    for (const auto& img : GameUI::scale3Images()) {
        ASSERT_NE(img, nullptr);
        EXPECT_DOUBLE_EQ(img->width(), 120);
    }
    EXPECT_EQ(GameUI::scale3Textures()[0], textures["simpleButtonGreen"]);
    EXPECT_EQ(GameUI::scale3Textures()[2], textures["simpleButtonGray"]);
}

TEST_F(GameUITest, MissingTexturesAndUnknownStylesGivePlaceholdersNotCrashes) {
    auto before = GameUI::createButton("No look-up");
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(log.contains("no texture look-up set"));
    textures.clear();
    useLookup();
    log.clear();
    auto b = GameUI::createButton("Missing", {}, "GameUI_Something_Else");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(log.contains("unknown button style"));
    EXPECT_TRUE(log.contains("simpleButtonGreen"));
    auto s = GameUI::createSwitchButtonWithText("ON", "OFF", {}, "GameUI_Other");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(log.contains("unknown switch style"));
}

TEST_F(GameUITest, SwitchButtons) {
    useLookup();
    auto named = GameUI::createSwitchButtonWithTexture("on", "off");
    EXPECT_EQ(named->shownTexture(), textures["on"]);
    int clicks = 0;
    auto texted = GameUI::createSwitchButtonWithText("ON", "OFF", [&](plat::Event&) { ++clicks; });
    const plat::TexturePtr on = texted->shownTexture();
    EXPECT_EQ(on->width(), 120);
    EXPECT_GT(differing(*on), 20);
    texted->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(texted->shownTexture(), on);
    EXPECT_GT(differing(*texted->shownTexture()), 20);
}

TEST_F(GameUITest, TextFields) {
    auto plain = GameUI::createText(200, 40, "Hello");
    EXPECT_EQ(plain->fontName(), GameConfig::MAIN_FONT);
    EXPECT_TRUE(plain->bold());
    EXPECT_EQ(plain->hAlign(), plat::HAlign::Center);
    EXPECT_EQ(plain->color(), 0xFFFFFFu);
    EXPECT_FALSE(plain->glow().has_value());
    auto border = GameUI::createText(200, 40, "Hello", 24, 0x112233, GameUI::TEXT_BORDER);
    ASSERT_TRUE(border->glow().has_value());
    EXPECT_EQ(border->glow()->color, 0x811505u);
    EXPECT_EQ(border->fontSize(), 24);

    const int shortW = GameUI::getLongestString({"ab"});
    const int longW = GameUI::getLongestString({"ab", "a much longer name", "c"});
    EXPECT_GT(shortW, 0);
    EXPECT_GT(longW, shortW * 3);
    EXPECT_GT(GameUI::getLongestString({"a much longer name"}, 36), longW);
    EXPECT_EQ(GameUI::getLongestString({}), 0);

    auto grown = GameUI::createHorizontalAutoSizedText(30, "grown to fit");
    EXPECT_GT(grown->boxWidth(), 40);
    EXPECT_EQ(grown->autoSize(), plat::TextAutoSize::None) << "fixed at its measured size";
    const double w = grown->boxWidth();
    grown->setText("grown to fit, and then some more");
    EXPECT_DOUBLE_EQ(grown->boxWidth(), w);
}

}  // namespace
