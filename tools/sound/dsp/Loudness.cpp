#include "dsp/Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace snd {

namespace {

struct Closer {
    void operator()(ebur128_state* st) const { ebur128_destroy(&st); }
};

}  // namespace

double loudestMomentary(const Clip& clip, bool loops) {
    const auto channels = static_cast<unsigned>(clip.channelCount());
    if (channels == 0 || clip.frames() == 0) return -200.0;
    std::unique_ptr<ebur128_state, Closer> st(ebur128_init(channels, kSampleRate, EBUR128_MODE_M));
    if (!st) throw std::runtime_error("loudness: ebur128_init failed");
    if (channels == 1) ebur128_set_channel(st.get(), 0, EBUR128_DUAL_MONO);

    // A loop goes round twice and only the second round counts (its window then spans the
    // seam); anything else is followed by 400 ms of silence, so its tail has a whole window.
    const std::size_t frames = clip.frames();
    const std::size_t rounds = loops ? 2 : 1;
    const std::size_t total = frames * rounds + (loops ? 0 : toSamples(0.4));
    const std::size_t countFrom = loops ? frames : 0;
    const std::size_t step = toSamples(0.01);
    std::vector<float> buf(step * channels);
    double loudest = -200.0;
    for (std::size_t at = 0; at < total; at += step) {
        const std::size_t n = std::min(step, total - at);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t f = at + i;
            for (unsigned c = 0; c < channels; ++c)
                buf[i * channels + c] = f < frames * rounds ? clip.channels[c][f % frames] : 0.0f;
        }
        ebur128_add_frames_float(st.get(), buf.data(), n);
        double m = 0;
        if (at + n > countFrom && ebur128_loudness_momentary(st.get(), &m) == EBUR128_SUCCESS)
            loudest = std::max(loudest, m);
    }
    return std::max(loudest, -200.0);
}

}  // namespace snd
