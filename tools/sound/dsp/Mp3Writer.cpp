#include "dsp/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace snd {

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* gf) const { lame_close(gf); }
};

void quiet(const char*, va_list) {}

}  // namespace

bool Mp3Writer::encode(const Clip& clip, std::vector<std::uint8_t>& out, std::string& error) const {
    const int channels = clip.channelCount();
    if (channels < 1 || channels > 2) {
        error = "mp3: only mono and stereo are supported";
        return false;
    }
    std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
    if (!gf) {
        error = "mp3: lame_init failed";
        return false;
    }
    lame_set_errorf(gf.get(), quiet);
    lame_set_debugf(gf.get(), quiet);
    lame_set_msgf(gf.get(), quiet);
    lame_set_in_samplerate(gf.get(), kSampleRate);
    lame_set_out_samplerate(gf.get(), kSampleRate);
    lame_set_num_channels(gf.get(), channels);
    lame_set_mode(gf.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_brate(gf.get(), kbps_);
    lame_set_quality(gf.get(), quality_);
    lame_set_bWriteVbrTag(gf.get(), 1);  // the Info frame carries delay and padding
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) {
        error = "mp3: LAME rejected the parameters";
        return false;
    }

    const std::size_t frames = clip.frames();
    const float* left = clip.channels[0].data();
    const float* right = channels == 2 ? clip.channels[1].data() : left;
    constexpr std::size_t kChunk = 8192;
    std::vector<unsigned char> buf(kChunk * 5 / 4 + 7200);
    out.clear();
    out.reserve(frames / 4 + 8192);
    for (std::size_t pos = 0; pos < frames; pos += kChunk) {
        const int n = static_cast<int>(std::min(kChunk, frames - pos));
        const int got = lame_encode_buffer_ieee_float(gf.get(), left + pos, right + pos, n, buf.data(),
                                                      static_cast<int>(buf.size()));
        if (got < 0) {
            error = "mp3: encoding failed (" + std::to_string(got) + ")";
            return false;
        }
        out.insert(out.end(), buf.begin(), buf.begin() + got);
    }
    const int tail = lame_encode_flush(gf.get(), buf.data(), static_cast<int>(buf.size()));
    if (tail < 0) {
        error = "mp3: flush failed";
        return false;
    }
    out.insert(out.end(), buf.begin(), buf.begin() + tail);

    // The first frame LAME wrote is a placeholder of the Info frame's size; fill it in now.
    unsigned char tag[4096];
    const std::size_t tagSize = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > sizeof tag || tagSize > out.size()) {
        error = "mp3: no Info frame";
        return false;
    }
    std::memcpy(out.data(), tag, tagSize);
    return true;
}

bool Mp3Writer::write(const Clip& clip, const std::string& path, std::string& error) const {
    std::vector<std::uint8_t> bytes;
    return encode(clip, bytes, error) && save(bytes, path, error);
}

bool Mp3Writer::save(const std::vector<std::uint8_t>& bytes, const std::string& path, std::string& error) {
    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = "cannot write " + tmp;
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace snd
