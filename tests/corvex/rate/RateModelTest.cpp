/*
 * Drives a rate model through a fake prompt and compares the exact list of calls the prompt
 * receives. The fixture hands the prompt to the model but leaves init() to each test, so a test
 * can set the prompt's flags first or look at the time before the start. Where the start's own
 * calls do not matter, the list is cleared after init().
 */
#include "corvex/rate/RateModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "support/CorvexFakes.h"

using namespace qm;
using namespace qmtest;

namespace {

// A rate model on a fake prompt that notes what it is asked.
struct RatedGame {
    RatedGame() {
        auto owned = std::make_unique<FakeRatePrompt>(calls);
        // The raw pointer is taken before the move, since the model owns the fake from then on.
        prompt = owned.get();
        model.setExtension(std::move(owned));
    }
    // Declared before the model and so destroyed after it, because the prompt built on this list
    // belongs to the model.
    Calls calls;
    FakeRatePrompt* prompt = nullptr;
    RateModel model;
};

struct RateModelTest : ::testing::Test, RatedGame {};

TEST_F(RateModelTest, ALaunchArmsTheAutomaticPromptOnlyWhenItIsDue) {
    struct Case {
        const char* name;
        bool rated, conditionsMet;
        Calls afterLaunch;
    };
    for (const Case& c : {
             Case{"not due", false, false, {"rate launch"}},
             Case{"due", false, true, {"rate launch", "rate reset", "rate auto on", "rate launch", "rate launch"}},
             Case{"this version rated", true, true, {"rate launch"}},
         }) {
        SCOPED_TRACE(c.name);
        // Each row gets its own model and list, so no call of an earlier row counts.
        RatedGame fresh;
        fresh.prompt->rated = c.rated;
        fresh.prompt->conditionsMet = c.conditionsMet;
        fresh.model.init();
        fresh.calls.clear();
        fresh.model.AppLaunch();
        EXPECT_EQ(fresh.calls, c.afterLaunch);
    }
}

TEST_F(RateModelTest, LaterRestartsTheConditionsAndTheMenuShowsThePromptWithoutAsking) {
    model.showRatingDialog();
    model.AppLaunch();
    EXPECT_TRUE(calls.empty()) << "nothing before the prompt is created";

    model.init();
    calls.clear();
    prompt->conditionsMet = false;
    model.showRatingDialog();
    EXPECT_EQ(calls, (Calls{"rate show Rate Tolvane"}));

    calls.clear();
    ASSERT_TRUE(prompt->listener.rateChosen && prompt->listener.laterChosen);
    prompt->listener.rateChosen();
    EXPECT_TRUE(calls.empty());
    prompt->listener.laterChosen();
    EXPECT_EQ(calls, (Calls{"rate reset"}));
}

TEST_F(RateModelTest, AnUnsupportedPromptSaysSoAndDoesNothing) {
    prompt->supported = false;
    plat::Log::Capture log;
    model.init();
    model.AppLaunch();
    model.showRatingDialog();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(model.hasPrompt());
    EXPECT_TRUE(log.contains("not supported on this platform"));
}

}  // namespace
