/*
 * Plugs in-memory bytes into mpg123 through two callbacks and drives the decoder as a pull stream.
 * Opening fixes the output format, checks that the file's own rate matches and settles the length.
 * After that, seeking and reading share the decoder's position and the end flag. The decoder keeps
 * a raw pointer to the source struct, so that struct has to outlive the handle.
 */
#include "platform/sound/Mp3Stream.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace plat {

// The file's bytes and the decoder's read position in them.
struct Mp3Source {
    std::shared_ptr<const Bytes> bytes;
    std::size_t offset = 0;
};

namespace {
// Returning 0 tells mpg123 that the file has ended. With 1000 bytes and the offset at 900, a
// request for 4096 yields 100, and the next one yields 0.
mpg123_ssize_t readSource(void* handle, void* out, size_t n) {
    auto* s = static_cast<Mp3Source*>(handle);
    const std::size_t left = s->bytes->size() - std::min(s->offset, s->bytes->size());
    const std::size_t take = std::min(left, n);
    if (take) std::memcpy(out, s->bytes->data() + s->offset, take);
    s->offset += take;
    return static_cast<mpg123_ssize_t>(take);
}

off_t seekSource(void* handle, off_t offset, int whence) {
    auto* s = static_cast<Mp3Source*>(handle);
    const off_t size = static_cast<off_t>(s->bytes->size());
    off_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? off_t(s->offset) + offset : size + offset;
    // Standing exactly at the size is allowed, so a seek to the end works; a refused seek leaves
    // the offset as it was.
    if (to < 0 || to > size) return -1;
    s->offset = static_cast<std::size_t>(to);
    return to;
}

bool libraryReady() {
    // A function-local static runs the initialisation once even with several threads, and a
    // failure is remembered too.
    static const bool ok = mpg123_init() == MPG123_OK;
    return ok;
}
}  // namespace

Mp3Stream::Mp3Stream() : _source(std::make_unique<Mp3Source>()) {}

Mp3Stream::~Mp3Stream() {
    // The body runs before the members are destroyed, so the source is still there while mpg123
    // lets go of it.
    if (_handle) mpg123_delete(_handle);
}

std::unique_ptr<Mp3Stream> Mp3Stream::open(std::shared_ptr<const Bytes> bytes, int rate, std::string& error,
                                           double knownLengthMs) {
    static std::once_flag once;
    std::call_once(once, [] { libraryReady(); });
    if (!libraryReady()) {
        error = "no MP3 decoder";
        return nullptr;
    }
    if (!bytes || bytes->empty()) {
        error = "empty file";
        return nullptr;
    }
    std::unique_ptr<Mp3Stream> s(new Mp3Stream());
    s->_source->bytes = std::move(bytes);
    s->_rate = rate;
    int code = MPG123_OK;
    s->_handle = mpg123_new(nullptr, &code);
    if (!s->_handle) {
        error = mpg123_plain_strerror(code);
        return nullptr;
    }
    mpg123_handle* h = s->_handle;
    // Quiet about damaged frames (it skips them); one output format: the mixer's.
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Clears mpg123's default list of accepted formats, so the one set next is the only one it can
    // choose.
    mpg123_format_none(h);
    if (mpg123_format(h, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK ||
        mpg123_replace_reader_handle(h, &readSource, &seekSource, nullptr) != MPG123_OK ||
        mpg123_open_handle(h, s->_source.get()) != MPG123_OK) {
        error = mpg123_strerror(h);
        return nullptr;
    }
    mpg123_frameinfo info{};
    long outRate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h, &outRate, &channels, &encoding) != MPG123_OK || mpg123_info(h, &info) != MPG123_OK) {
        error = "not an MP3 file";
        return nullptr;
    }
    // mpg123 can resample to the requested output, so the rate is compared with the one in the
    // file's frame header.
    if (info.rate != rate) {
        error = "sampled at " + std::to_string(info.rate) + " Hz";
        return nullptr;
    }
    if (knownLengthMs > 0) {
        s->_lengthMs = knownLengthMs;
        return s;
    }
    // Without the scan mpg123 may only estimate the length. 441000 samples at 44100 Hz give 10000
    // ms.
    mpg123_scan(h);
    const off_t samples = mpg123_length(h);
    if (samples <= 0) {
        error = "no length";
        return nullptr;
    }
    s->_lengthMs = double(samples) * 1000.0 / rate;
    return s;
}

void Mp3Stream::seekMs(double ms) {
    const double clamped = std::clamp(ms, 0.0, _lengthMs);
    const off_t sample = static_cast<off_t>(clamped * _rate / 1000.0);
    // Sets the flag both ways: a finished stream can be read again after seeking back, while
    // seeking to the full length ends it at once.
    _atEnd = mpg123_seek(_handle, sample, SEEK_SET) < 0 || clamped >= _lengthMs;
}

std::size_t Mp3Stream::read(void* out, std::size_t bytes) {
    // A stereo frame is 4 bytes, so a request for 4098 is cut to 4096 and no frame is split.
    bytes -= bytes % 4;
    std::size_t total = 0;
    while (total < bytes && !_atEnd) {
        size_t got = 0;
        const int code =
            mpg123_read(_handle, static_cast<unsigned char*>(out) + total, bytes - total, &got);
        total += got;
        // A format notice may come without any samples and is no end; an error ends the stream
        // only when it brought no bytes.
        if (code == MPG123_DONE || (code != MPG123_OK && code != MPG123_NEW_FORMAT && got == 0)) _atEnd = true;
    }
    return total;
}

}  // namespace plat
