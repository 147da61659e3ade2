#pragma once
// Decodes an MP3 back to samples (LAME's hip decoder), trimming the delay and padding that
// the Info frame declares, so a round trip gives back the rendered length.
#include <string>
#include <vector>

#include "dsp/Signal.h"

namespace snd {

struct Mp3Info {
    int sampleRate = 0;
    int channels = 0;
    int bitrate = 0;        // kbps of the audio frames
    int encoderDelay = -1;  // from the Info frame; -1 when there is none
    int encoderPadding = -1;
    long mpegFrames = 0;  // audio frames decoded
};

// Returns false with `error` set when the file cannot be read or holds no audio.
bool readMp3(const std::string& path, Clip& clip, Mp3Info& info, std::string& error);
// The same from the bytes of a file. Safe from any thread (one decode runs at a time).
bool decodeMp3(const std::vector<unsigned char>& bytes, Clip& clip, Mp3Info& info, std::string& error,
               const std::string& name = "the file");

}  // namespace snd
