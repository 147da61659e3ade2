#include "dsp/Mp3Reader.h"

#include <lame/lame.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

namespace snd {

namespace {

struct HipDeleter {
    void operator()(hip_global_flags* h) const { hip_decode_exit(h); }
};

// The decoder's own delay on top of the encoder delay (samples).
constexpr int kDecoderDelay = 528 + 1;

}  // namespace

bool readMp3(const std::string& path, Clip& clip, Mp3Info& info, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    return decodeMp3(bytes, clip, info, error, path);
}

bool decodeMp3(const std::vector<unsigned char>& bytes, Clip& clip, Mp3Info& info, std::string& error,
               const std::string& path) {
    // LAME's decoder keeps shared tables: one at a time.
    static std::mutex decoding;
    std::lock_guard<std::mutex> lock(decoding);
    info = Mp3Info{};
    std::unique_ptr<hip_global_flags, HipDeleter> hip(hip_decode_init());
    if (!hip) {
        error = "hip_decode_init failed";
        return false;
    }
    hip_set_errorf(hip.get(), [](const char*, va_list) {});
    hip_set_debugf(hip.get(), [](const char*, va_list) {});
    hip_set_msgf(hip.get(), [](const char*, va_list) {});

    Mono left, right;
    static thread_local short pcmL[1152 * 4], pcmR[1152 * 4];
    mp3data_struct data{};
    // Feeds `len` bytes and takes every frame the decoder can build from what it holds.
    auto feed = [&](const unsigned char* p, std::size_t len) {
        int delay = -1, padding = -1;
        int got = hip_decode1_headersB(hip.get(), const_cast<unsigned char*>(p), len, pcmL, pcmR, &data,
                                       &delay, &padding);
        for (;;) {
            if (delay >= 0) info.encoderDelay = delay;
            if (padding >= 0) info.encoderPadding = padding;
            if (got <= 0) return got >= 0;
            ++info.mpegFrames;
            left.insert(left.end(), pcmL, pcmL + got);
            right.insert(right.end(), pcmR, pcmR + got);
            got = hip_decode1_headersB(hip.get(), const_cast<unsigned char*>(p), 0, pcmL, pcmR, &data, &delay,
                                       &padding);
        }
    };
    // Small pieces: handed a whole short file at once, the decoder stops after the Info frame.
    constexpr std::size_t kPiece = 256;
    bool ok = true;
    for (std::size_t pos = 0; ok && pos < bytes.size(); pos += kPiece)
        ok = feed(bytes.data() + pos, std::min(kPiece, bytes.size() - pos));
    for (int i = 0; ok && i < 4; ++i) ok = feed(bytes.data(), 0);
    if (!ok) {
        error = "decode error in " + path;
        return false;
    }
    if (!data.header_parsed || left.empty()) {
        error = "no audio in " + path;
        return false;
    }
    info.sampleRate = data.samplerate;
    info.channels = data.stereo;
    info.bitrate = data.bitrate;

    std::size_t skipStart = 0, skipEnd = 0;
    if (info.encoderDelay >= 0) skipStart = static_cast<std::size_t>(info.encoderDelay + kDecoderDelay);
    if (info.encoderPadding >= 0)
        skipEnd = static_cast<std::size_t>(std::max(0, info.encoderPadding - kDecoderDelay));
    if (skipStart + skipEnd >= left.size()) {
        error = "no audio left after trimming in " + path;
        return false;
    }
    auto trim = [&](const Mono& m) {
        Mono out(m.begin() + skipStart, m.end() - skipEnd);
        for (float& s : out) s /= 32768.0f;
        return out;
    };
    clip.channels.clear();
    clip.channels.push_back(trim(left));
    if (info.channels == 2) clip.channels.push_back(trim(right));
    return true;
}

}  // namespace snd
