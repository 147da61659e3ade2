#pragma once

// A player's finger on the real game: taps at screen positions, waits as a player waits (the
// clock runs between taps), and a camera that writes each screen passed as a PNG.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Geometry.h"
#include "platform/input/KeyboardEvent.h"
#include "platform/testing/Harness.h"
#include "support/TextSizes.h"

namespace qmtest {

class Finger {
  public:
    explicit Finger(plat::testing::Harness& harness) : _h(harness) {}

    // A short touch, held for two frames as a finger would.
    void tap(plat::Point stage) {
        _h.touchBegin(stage.x, stage.y);
        _h.step(2);
        _h.touchEnd(stage.x, stage.y);
        _h.step(1);
    }
    // The middle of what the player sees of an object.
    static plat::Point centreOf(const plat::DisplayObject& object) {
        const plat::Rectangle r = object.getBounds(object.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void tapOn(const plat::DisplayObject& object) { tap(centreOf(object)); }
    void back() { _h.pressKey(plat::KeyboardEvent::BACK); }

    // Lets the clock run until `ready` holds, looking every `stepMs`; false after `timeoutMs`.
    bool waitFor(const std::function<bool()>& ready, double timeoutMs, double stepMs = 50) {
        for (double waited = 0; waited <= timeoutMs; waited += stepMs) {
            if (ready()) return true;
            _h.advance(stepMs);
        }
        return ready();
    }
    void wait(double ms) { _h.advance(ms); }

    // Writes the last frame to build/playthrough/<name>.png.
    void photo(const std::string& name) {
        const auto dir = std::filesystem::path(QM_APP_DIR).parent_path() / "playthrough";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(_h.capturePNG((dir / (name + ".png")).string())) << name;
        // Nothing a player must read is drawn under about 16 pixels of the design.
        for (const std::string& small : smallTexts(_h.stage())) ADD_FAILURE() << name << ": " << small;
    }

  private:
    plat::testing::Harness& _h;
};

}  // namespace qmtest
