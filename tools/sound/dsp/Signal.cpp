#include "dsp/Signal.h"

#include <algorithm>
#include <cmath>

namespace snd {

double dbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

double gainToDb(double gain) {
    return gain <= 1e-10 ? -200.0 : 20.0 * std::log10(gain);
}

void mixInto(Mono& dst, const Mono& src, long offset, float gain) {
    const long n = static_cast<long>(dst.size());
    const long begin = std::max(0L, -offset);
    const long end = std::min(static_cast<long>(src.size()), n - offset);
    for (long i = begin; i < end; ++i) dst[offset + i] += src[i] * gain;
}

void mixWrapped(Mono& dst, const Mono& src, long offset, float gain) {
    const long n = static_cast<long>(dst.size());
    if (n == 0) return;
    long pos = ((offset % n) + n) % n;
    for (float s : src) {
        dst[pos] += s * gain;
        if (++pos == n) pos = 0;
    }
}

void mixPanned(Clip& dst, const Mono& src, long offset, float gain, float pan, bool wrap) {
    auto add = [&](Mono& ch, float g) {
        wrap ? mixWrapped(ch, src, offset, g) : mixInto(ch, src, offset, g);
    };
    if (dst.channels.size() == 1) {
        add(dst.channels[0], gain);
        return;
    }
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
    // Equal loudness in the centre: sqrt(2) makes a centred sound as loud as in mono.
    add(dst.channels[0], gain * static_cast<float>(std::cos(angle) * std::sqrt(2.0)));
    add(dst.channels[1], gain * static_cast<float>(std::sin(angle) * std::sqrt(2.0)));
}

void scale(Mono& m, float gain) {
    for (float& s : m) s *= gain;
}

void scale(Clip& c, float gain) {
    for (Mono& m : c.channels) scale(m, gain);
}

float peak(const Mono& m) {
    float p = 0.0f;
    for (float s : m) p = std::max(p, std::fabs(s));
    return p;
}

float peak(const Clip& c) {
    float p = 0.0f;
    for (const Mono& m : c.channels) p = std::max(p, peak(m));
    return p;
}

double rms(const Clip& c) {
    double sum = 0.0;
    std::size_t count = 0;
    for (const Mono& m : c.channels) {
        for (float s : m) sum += static_cast<double>(s) * s;
        count += m.size();
    }
    return count == 0 ? 0.0 : std::sqrt(sum / count);
}

void fadeIn(Mono& m, std::size_t n) {
    n = std::min(n, m.size());
    for (std::size_t i = 0; i < n; ++i) m[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / n));
}

void fadeOut(Mono& m, std::size_t n) {
    n = std::min(n, m.size());
    const std::size_t start = m.size() - n;
    // The last sample ends exactly at zero.
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i + 1) / n;
        m[start + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));
    }
}

void fadeEdges(Clip& c, std::size_t in, std::size_t out) {
    for (Mono& m : c.channels) {
        fadeIn(m, in);
        fadeOut(m, out);
    }
}

void normalisePeak(Clip& c, double dbfs) {
    const float p = peak(c);
    if (p <= 1e-9f) return;
    scale(c, static_cast<float>(dbToGain(dbfs) / p));
}

void removeDc(Mono& m) {
    const double r = 1.0 - kTwoPi * 10.0 / kSampleRate;
    double x1 = 0.0, y1 = 0.0;
    for (float& s : m) {
        const double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = static_cast<float>(y);
    }
}

}  // namespace snd
