#pragma once

#include <vector>

#include "platform/display/RenderSupport.h"

namespace testsupport {

// Records the quads display objects ask for, in the space the recording started in.
struct RecordingSupport : plat::RenderSupport {
    struct Drawn {
        plat::Rectangle rect;    // after the current transform
        plat::Rectangle source;  // page pixels
        plat::QuadColors colors;
        double alpha;
        plat::TexturePage* page;
    };
    std::vector<Drawn> quads;

    void drawQuad(plat::TexturePage* page, const plat::Rectangle& local, const plat::Rectangle& source,
                  const plat::QuadColors& colors, double alpha) override {
        quads.push_back({matrix().transformRect(local), source, colors, alpha, page});
    }
};

}  // namespace testsupport
