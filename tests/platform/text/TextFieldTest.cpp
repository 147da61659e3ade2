#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/support/TestFonts.h"
#include "platform/testing/Harness.h"
#include "platform/text/TextField.h"

using namespace plat;

namespace {
struct TextFieldTest : ::testing::Test {
    void SetUp() override { testsupport::registerGameFonts(); }
};

}  // namespace

TEST_F(TextFieldTest, HorizontalAutoSizeGrowsTheBoxToOneLineOfText) {
    auto t = std::make_shared<TextField>(1, 40, "Hello", "Toonish", 30, 0xffffff);
    t->setAutoSize(TextAutoSize::Horizontal);
    double shortW = t->boxWidth();
    EXPECT_GT(shortW, 40);
    EXPECT_DOUBLE_EQ(shortW, t->textBounds().width + 2 * TextField::GUTTER);
    EXPECT_DOUBLE_EQ(t->boxHeight(), 40);  // only the width follows
    t->setText("Hello there, a much longer line");
    EXPECT_GT(t->boxWidth(), 2 * shortW);
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_DOUBLE_EQ(t->width(), t->boxWidth());
}

TEST_F(TextFieldTest, VerticalAutoSizeWrapsWordsAndGrowsDownwards) {
    auto t = std::make_shared<TextField>(200, 1, "Not enough coins!", "Toonish", 26, 0xffffff);
    t->setAutoSize(TextAutoSize::Vertical);
    int oneLine = t->lineCount();
    double h1 = t->boxHeight();
    t->setText("Not enough coins! Watch a video to get five more coins for free, right now.");
    EXPECT_GT(t->lineCount(), oneLine);
    EXPECT_GT(t->boxHeight(), h1);
    EXPECT_DOUBLE_EQ(t->boxWidth(), 200);
    EXPECT_LE(t->textBounds().width, 200 - 2 * TextField::GUTTER);
    EXPECT_DOUBLE_EQ(t->boxHeight(), t->textBounds().height + 2 * TextField::GUTTER);
    // Words stay whole: every line ends where a word does.
    std::string joined;
    for (auto& l : t->lines()) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, t->text());
}

TEST_F(TextFieldTest, ShrinkToFitLowersTheSizeUntilTheTextFits) {
    auto t =
        std::make_shared<TextField>(130, 33, "Bartholomew Featherstonehaugh", "Verdana", 20, 0xffffff, true);
    t->setAutoScale(true);
    EXPECT_LT(t->shownFontSize(), 20);
    Rectangle b = t->textBounds();
    EXPECT_LE(b.width, 130 - 2 * TextField::GUTTER);
    EXPECT_LE(b.height, 33 - 2 * TextField::GUTTER);
    EXPECT_DOUBLE_EQ(t->boxWidth(), 130);  // the box itself stays
    // At one size bigger it would not fit.
    auto bigger =
        std::make_shared<TextField>(130, 33, t->text(), "Verdana", t->shownFontSize() + 1, 0xffffff, true);
    Rectangle bb = bigger->textBounds();
    EXPECT_TRUE(bb.width > 126 || bb.height > 29);

    t->setText("Ann");
    EXPECT_EQ(t->shownFontSize(), 20);

    // A word too wide for the box is shrunk whole rather than broken, though two broken lines
    // would fit the box's height at the full size.
    auto word = std::make_shared<TextField>(300, 160, "IMPOSSIBRUUU!", "Toonish", 60, 0xffffff);
    word->setAutoScale(true);
    EXPECT_EQ(word->lineCount(), 1);
    EXPECT_LT(word->shownFontSize(), 60);
    EXPECT_LE(word->textBounds().width, 300 - 2 * TextField::GUTTER);
}

TEST_F(TextFieldTest, TextIsRasterisedOnlyWhenTextOrStyleChanges) {
    auto t = std::make_shared<TextField>(200, 50, "Score", "Toonish", 30, 0xffffff);
    auto first = t->rasterised();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(t->rasterised(), first);
    t->setText("Score");
    EXPECT_EQ(t->rasterised(), first);
    t->setColor(0xff0000);  // colour is multiplied in when drawn
    EXPECT_EQ(t->rasterised(), first);
    t->setPosition(10, 10);
    EXPECT_EQ(t->rasterised(), first);
    t->setText("Scores");
    auto second = t->rasterised();
    EXPECT_NE(second, first);
    t->setGlow(TextGlow{0x811505});
    auto third = t->rasterised();
    EXPECT_NE(third, second);
    t->setColor(0x00ff00);  // with an effect the colour is baked
    EXPECT_NE(t->rasterised(), third);
    t->setText("");
    EXPECT_EQ(t->rasterised(), nullptr);
}

TEST_F(TextFieldTest, EffectsAreBakedAroundTheLetters) {
    auto plain = std::make_shared<TextField>(200, 60, "Hi", "Toonish", 40, 0xffffff);
    auto shadowed = std::make_shared<TextField>(200, 60, "Hi", "Toonish", 40, 0xffffff);
    shadowed->setShadow(TextShadow::strong());
    auto glowing = std::make_shared<TextField>(200, 60, "Hi", "Toonish", 40, 0xffffff);
    glowing->setGlow(TextGlow{0xff0000});
    auto p = plain->rasterised(), s = shadowed->rasterised(), g = glowing->rasterised();
    ASSERT_TRUE(p && s && g);
    EXPECT_GT(s->width(), p->width());
    EXPECT_GT(g->width(), p->width());
    // The plain text is white only; the glow adds pure red around it.
    EXPECT_EQ(p->pixelRGBA(0, 0) & 0xff, 0u);
    bool redGlow = false;
    for (int y = 0; y < g->height() && !redGlow; ++y)
        for (int x = 0; x < g->width(); ++x) {
            std::uint32_t px = g->pixelRGBA(x, y);
            if ((px & 0xff) > 200 && (px >> 24) > 200 && ((px >> 16) & 0xff) < 40) redGlow = true;
        }
    EXPECT_TRUE(redGlow);
    // The shadow darkens: somewhere the baked pixels are opaque but not white.
    bool dark = false;
    for (int y = 0; y < s->height() && !dark; ++y)
        for (int x = 0; x < s->width(); ++x) {
            std::uint32_t px = s->pixelRGBA(x, y);
            if ((px & 0xff) > 100 && (px >> 24) < 60) dark = true;
        }
    EXPECT_TRUE(dark);
}

TEST_F(TextFieldTest, DrawnTextTakesItsColourAndAlignment) {
    plat::testing::Harness h(plat::testing::Harness::Options{200, 200, 200});
    ASSERT_TRUE(h.ok());
    auto t = std::make_shared<TextField>(200, 100, "WWW", "Verdana", 40, 0xff0000, true);
    t->setHAlign(HAlign::Right);
    h.stage().addChild(t);
    h.step();
    Rectangle b = t->textBounds();
    EXPECT_NEAR(b.right(), 200 - TextField::GUTTER, 1e-9);
    auto frame = h.frame();
    int reds = 0, others = 0;
    for (int y = int(b.y); y < int(b.bottom()); ++y)
        for (int x = int(b.x); x < int(b.right()); ++x) {
            std::uint32_t px = frame.at(x, y) >> 8;
            if (px == 0xff0000)
                ++reds;
            else if (((px >> 8) & 0xff) > 10 || (px & 0xff) > 10)
                ++others;
        }
    EXPECT_GT(reds, 50);
    EXPECT_EQ(others, 0);
    EXPECT_EQ(frame.at(5, 50) >> 8, 0u);  // right-aligned: nothing on the left
}

TEST_F(TextFieldTest, UnknownFamilyFallsBackWithOneLogLine) {
    Log::Capture cap;
    auto t = std::make_shared<TextField>(100, 40, "x", "NoSuchFamily", 20);
    EXPECT_NE(t->rasterised(), nullptr);
    auto t2 = std::make_shared<TextField>(100, 40, "y", "NoSuchFamily", 20);
    t2->rasterised();
    EXPECT_EQ(cap.count("NoSuchFamily"), 1u);
}

TEST_F(TextFieldTest, ALongLinkBreaksAfterASlashOrQuestionMarkNotInsideAWord) {
    const std::string link = "https://play.google.com/store/apps/details?id=com.tolvanegames.quillmere.hd";
    struct Case {
        std::string text;
        double width;
        std::string marks;  // where a line may end inside the link
    } cases[] = {
        {"Check out this awesome game, it's a real brain teaser! Tolvane! " + link, 460, "/?"},
        {link, 460, "/?"},
        // Narrower than "id=com.tolvanegames.quillmere.hd": that part breaks after a "." too.
        {link, 260, "/?.="},
    };
    for (const Case& c : cases) {
        auto t = std::make_shared<TextField>(c.width, 10, c.text, "Verdana", 24, 0x000000);
        t->setAutoSize(TextAutoSize::Vertical);
        const auto lines = t->lines();
        ASSERT_GT(lines.size(), 1u) << c.width;
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            ASSERT_FALSE(l.empty());
            const std::size_t at = joined.size() + l.size();
            const bool atSpace = at < c.text.size() && c.text[at] == ' ';
            if (i + 1 < lines.size()) {
                // A line ends with a whole word (the space between lines is dropped) or with a part
                // of the link up to one of its marks.
                const bool afterMark = c.marks.find(l.back()) != std::string::npos;
                EXPECT_TRUE(afterMark || atSpace) << "line " << i << ": \"" << l << "\" at width " << c.width;
                EXPECT_GT(l.size(), 3u) << "a scrap alone on line " << i << ": \"" << l << "\"";
            }
            joined += l + (atSpace ? " " : "");
        }
        EXPECT_EQ(joined, c.text);
    }
    // "//" stays together; a word with no mark still breaks between characters.
    auto t = std::make_shared<TextField>(150, 10, "https://a.example/b", "Verdana", 24, 0x000000);
    t->setAutoSize(TextAutoSize::Vertical);
    for (const auto& l : t->lines()) EXPECT_NE(l, "https:/") << l;
    auto word = std::make_shared<TextField>(60, 10, "Featherstonehaugh", "Verdana", 24, 0x000000);
    word->setAutoSize(TextAutoSize::Vertical);
    EXPECT_GT(word->lineCount(), 2);
}
