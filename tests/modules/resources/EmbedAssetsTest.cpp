#include "modules/resources/model/EmbedAssets.h"

#include <gtest/gtest.h>
#include <SDL_ttf.h>

#include "platform/text/FontRegistry.h"

using namespace qm;

TEST(EmbedAssetsTest, FredokaIsACompiledInFaceThatOpens) {
    auto& fonts = plat::FontRegistry::main();
    EmbedAssets::Fredoka fredoka;
    EmbedAssets::Fredoka again;  // a second instance registers nothing twice
    EXPECT_TRUE(fonts.hasFamily("Fredoka"));
    bool synth = true;
    TTF_Font* font = fonts.font("Fredoka", true, 24, &synth);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(synth);
    int w = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(font, "Quillmere", &w, &h), 0);
    EXPECT_GT(w, 40);
    EXPECT_GT(h, 10);
}
