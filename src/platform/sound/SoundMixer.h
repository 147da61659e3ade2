#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/SoundMix.h"

namespace plat {

class Mp3Stream;

// The sound backend's own mix: a fixed set of voices, each reading 16-bit samples (decoded
// whole, in the output's layout, or from a stereo stream) at its own gains, summed in floating
// point and passed through the master bus. A voice may be told to go on from a point of its
// samples (or into a second stream) when it reaches its end, so a loop's seam is sample-exact.
// Voices carry a tag (the backend's channel) that their end notices repeat.
//
// Thread-safe: the audio thread renders, the main thread starts, stops and reads positions.
// Rendering frees nothing (streams a voice leaves go on the main thread) and allocates only
// when end notices pile up unread.
class SoundMixer {
  public:
    struct Ended {
        std::uint64_t tag;
        bool wentOn;  // the voice reached its end and went on where it was told
    };
    struct Progress {
        bool active = false;
        std::uint64_t played = 0;  // frames since the start or the last retag
        bool wentOn = false;       // reached its end and went on (since the last retag)
        std::uint64_t seamAt = 0;  // `played` at that moment
    };
    static constexpr std::size_t kBlockFrames = 1024;

    // `onEnded` runs on the rendering thread after a render that queued an end notice.
    SoundMixer(int rate, int channels, int voices, std::function<void()> onEnded = {});
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    int rate() const { return _rate; }
    int channels() const { return _channels; }
    int voiceCount() const { return _voiceCount; }

    // Starts `voice` on frames [from, frames) of `samples` (the caller keeps them alive until
    // the voice is stopped or has ended), or on a stream (stereo output only).
    void start(int voice, std::uint64_t tag, const std::int16_t* samples, std::size_t frames,
               std::size_t from);
    void start(int voice, std::uint64_t tag, std::shared_ptr<Mp3Stream> stream);
    // At its end the voice goes on from frame `from` of its samples, or into `next`, once.
    bool goOnAt(int voice, std::size_t from);
    bool goOnInto(int voice, std::shared_ptr<Mp3Stream> next);
    // A voice that went on at its end gets a new tag; its count of frames starts at the seam.
    bool retag(int voice, std::uint64_t tag);
    void stop(int voice);
    void setGain(int voice, StereoGain gain);
    Progress progress(int voice) const;
    bool isActive(int voice) const { return progress(voice).active; }

    // The end notices since the last call (main thread; streams the voices left go here too).
    std::vector<Ended> takeEnded();

    // The next `frames` frames of the mix, interleaved.
    void render(std::int16_t* out, std::size_t frames);

  private:
    struct Voice;

    Voice* at(int voice);  // null out of range
    // Empties a voice, its old contents moved to `old` (freed by the caller after the lock).
    Voice* clear(int voice, Voice& old);
    void renderBlock(std::int16_t* out, std::size_t frames);
    // Adds up to `frames` frames of the voice to the bus from frame `at`; how many it had.
    std::size_t mixVoice(Voice& v, std::size_t at, std::size_t frames);

    const int _rate;
    const int _channels;
    const int _voiceCount;
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    std::vector<float> _bus;
    std::vector<std::int16_t> _streamBuffer;
    std::vector<Ended> _ended;
    MasterBus _master;
    std::function<void()> _onEnded;
};

}  // namespace plat
