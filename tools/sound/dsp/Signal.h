#pragma once
// Sample buffers and the mixing helpers every generator uses.
#include <cstddef>
#include <vector>

namespace snd {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

inline std::size_t toSamples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}
inline double toSeconds(std::size_t samples) {
    return static_cast<double>(samples) / kSampleRate;
}

double dbToGain(double db);
double gainToDb(double gain);  // -inf is clamped to -200 dB

// One sound: one (mono) or two (left, right) channels of equal length.
struct Clip {
    std::vector<Mono> channels;

    Clip() = default;
    Clip(int channelCount, std::size_t frames) : channels(channelCount, Mono(frames, 0.0f)) {}
    std::size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
    int channelCount() const { return static_cast<int>(channels.size()); }
    bool stereo() const { return channels.size() == 2; }
};

// Adds src into dst starting at sample `offset` (may be negative); whatever falls outside is dropped.
void mixInto(Mono& dst, const Mono& src, long offset, float gain = 1.0f);
// Adds src into dst treating dst as a loop: samples past the end wrap round to the start.
void mixWrapped(Mono& dst, const Mono& src, long offset, float gain = 1.0f);
// Constant-power pan of a mono source into a clip (pan -1 left .. 1 right; mono clips ignore it).
void mixPanned(Clip& dst, const Mono& src, long offset, float gain, float pan, bool wrap);

void scale(Mono& m, float gain);
void scale(Clip& c, float gain);

float peak(const Mono& m);
float peak(const Clip& c);
double rms(const Clip& c);

// Raised-cosine ramps over the first / last n samples.
void fadeIn(Mono& m, std::size_t n);
void fadeOut(Mono& m, std::size_t n);
void fadeEdges(Clip& c, std::size_t in, std::size_t out);

// Scales the clip so that its peak sits at `dbfs`; a silent clip stays silent.
void normalisePeak(Clip& c, double dbfs);

// Removes any DC offset with a gentle high-pass (first order, ~10 Hz).
void removeDc(Mono& m);

}  // namespace snd
