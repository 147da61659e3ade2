#include <gtest/gtest.h>

#include <vector>

#include "platform/display/Quad.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/support/TestFonts.h"
#include "platform/testing/Harness.h"
#include "platform/ui/TextInput.h"

using namespace plat;
using plat::testing::Harness;

namespace {
struct TextInputTest : ::testing::Test {
    std::vector<std::string> events;  // outlives the harness, whose shutdown still ends a focus
    Harness h;

    void SetUp() override {
        ASSERT_TRUE(h.ok());
        testsupport::registerGameFonts();
    }
    TextInputPtr input(double x, double y, double w, const std::string& restrict, int maxChars) {
        auto in = std::make_shared<TextInput>(w, 40, "Toonish", 36, 0xffffff);
        in->setPosition(x, y);
        in->setRestrict(restrict);
        in->setMaxChars(maxChars);
        for (auto* type : {&TextInput::FOCUS_IN, &TextInput::FOCUS_OUT, &TextInput::CHANGE})
            in->addEventListener(*type, ListenerKey::named(this, *type), [this, in = in.get(), type](Event&) {
                events.push_back(in->name() + ":" + *type);
            });
        h.stage().addChild(in);
        return in;
    }
};
}  // namespace

TEST_F(TextInputTest, RestrictedCharactersAndLengthLimit) {
    auto digits = input(0, 0, 60, "0-9", 3);
    digits->setFocus();
    h.typeText("1a2-3 4");
    EXPECT_EQ(digits->text(), "123");
    h.pressKey(8);  // backspace
    EXPECT_EQ(digits->text(), "12");
    h.typeText("99");
    EXPECT_EQ(digits->text(), "129");

    auto side = input(100, 0, 40, "lrud", 1);
    side->setFocus();
    h.typeText("xUu");
    EXPECT_EQ(side->text(), "u");
    h.typeText("d");
    EXPECT_EQ(side->text(), "u");
    EXPECT_EQ(digits->text(), "129");  // focus moved: the first took nothing more

    struct Case {
        const char* restrict;
        char32_t c;
        bool ok;
    } cases[] = {{"0-9", U'5', true},   {"0-9", U'x', false},   {"^0-9", U'x', true},  {"^0-9", U'7', false},
                 {"a\\-z", U'-', true}, {"a\\-z", U'b', false}, {"", U'\u00e9', true}, {"", U'\n', false}};
    for (const Case& c : cases) {
        digits->setRestrict(c.restrict);
        EXPECT_EQ(digits->accepts(c.c), c.ok) << c.restrict << " " << int(c.c);
    }
}

TEST_F(TextInputTest, TapFocusesAndTouchElsewhereOrEnterEndsTheFocus) {
    auto a = input(100, 100, 60, "0-9", 3);
    a->setName("a");
    auto b = input(300, 100, 60, "0-9", 3);
    b->setName("b");
    auto ground = std::make_shared<Quad>(720, 100);
    ground->setPosition(0, 600);
    h.stage().addChild(ground);

    h.tap(120, 120);
    EXPECT_TRUE(a->hasFocus());
    h.typeText("7");
    h.tap(320, 120);  // another input takes over
    EXPECT_FALSE(a->hasFocus());
    EXPECT_TRUE(b->hasFocus());
    h.tap(50, 650);  // anywhere else
    EXPECT_FALSE(b->hasFocus());
    h.tap(120, 120);
    h.pressKey(13);  // enter
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(events, (std::vector<std::string>{"a:focusIn", "a:change", "a:focusOut", "b:focusIn",
                                                "b:focusOut", "a:focusIn", "a:focusOut"}));
    // Typing with nobody focused goes nowhere.
    h.typeText("5");
    EXPECT_EQ(a->text(), "7");
}

TEST_F(TextInputTest, LeavingTheStageEndsTheFocusAndTextIsCentred) {
    auto a = input(100, 100, 200, "", 0);
    a->setText("42");
    Rectangle t = a->textField().textBounds();
    EXPECT_NEAR(t.x + t.width / 2, 100, 1);  // centred in its 200-wide box
    a->setFocus();
    a->removeFromParent();
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(events.back(), ":focusOut");
}

TEST(TextInputStageTest, AFocusedInputOutlivingItsStageLeavesTheStageAlone) {
    auto stage = std::make_shared<Stage>(720, 1280);
    auto in = std::make_shared<TextInput>(200, 40);
    stage->addChild(in);
    in->setFocus();
    ASSERT_TRUE(in->hasFocus());
    stage.reset();  // gone without taking its children off first
    in->clearFocus();
    EXPECT_FALSE(in->hasFocus());
    in.reset();  // must not reach the stage that is gone
}
