#pragma once
// MP3 encoding through LAME: constant bit rate, with the LAME "Info" frame at the start so
// that decoders which honour it (mpg123, and so SDL_mixer) drop the encoder delay and the
// padding and give back exactly the samples we rendered.
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/Signal.h"

namespace snd {

class Mp3Writer {
  public:
    Mp3Writer(int kbps, int quality = 2) : kbps_(kbps), quality_(quality) {}

    // Encodes the clip (mono or stereo, kSampleRate); samples are expected within [-1, 1].
    // Returns false and fills `error` when LAME refuses.
    bool encode(const Clip& clip, std::vector<std::uint8_t>& out, std::string& error) const;

    // Encodes and writes `path` (through a temporary file, so a failed run leaves no half file).
    bool write(const Clip& clip, const std::string& path, std::string& error) const;

    // Writes encoded bytes to `path` the same way.
    static bool save(const std::vector<std::uint8_t>& bytes, const std::string& path, std::string& error);

  private:
    int kbps_;
    int quality_;
};

}  // namespace snd
