#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/io/FileIO.h"

struct mpg123_handle_struct;

namespace plat {

struct Mp3Source;

// An MP3 file decoded a piece at a time from its bytes in memory, as 16-bit stereo at a given
// rate: long music keeps only its compressed file in memory, never the whole of its samples.
// One stream per play (each has its own position); streams of one file share its bytes.
class Mp3Stream {
  public:
    // Opens `bytes` for decoding at `rate` Hz. Fails (with the reason) when it is no MP3 file or
    // its own rate differs (such files are decoded whole instead). A known length spares reading
    // the file through to measure it.
    static std::unique_ptr<Mp3Stream> open(std::shared_ptr<const Bytes> bytes, int rate, std::string& error,
                                           double knownLengthMs = 0);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // The whole file's length (read through once when opened).
    double lengthMs() const { return _lengthMs; }
    // Moves to `ms` from the start (clamped to the length).
    void seekMs(double ms);
    // Decodes up to `bytes` bytes (whole stereo frames) into `out`; fewer at the end of the file.
    std::size_t read(void* out, std::size_t bytes);
    bool atEnd() const { return _atEnd; }

  private:
    Mp3Stream();

    std::unique_ptr<Mp3Source> _source;
    mpg123_handle_struct* _handle = nullptr;
    int _rate = 44100;
    double _lengthMs = 0;
    bool _atEnd = false;
};

}  // namespace plat
