#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/Mp3Stream.h"
#include "platform/sound/SoundBackend.h"
#include "platform/sound/SoundMixer.h"

struct Mix_Chunk;

namespace plat {

// Sound playback on SDL's audio device, decoded by SDL_mixer and mixed by our own mixer
// (SoundMixer: headroom, a soft limiter, sample-exact loop seams). Short files are decoded whole
// on worker threads, several side by side; long MP3 files (music) keep only their compressed
// bytes and each play decodes its own stream as the mixer asks for samples. The notices reach
// the main thread through `pump()`: channel ends reported on the audio thread are queued and
// delivered there; ends caused by our own stops are dropped. Only one may be open at a time
// (SDL_mixer is global).
class SdlSoundBackend : public SoundBackend {
  public:
    // The largest sound file read (the game's longest track is under 1 MB).
    static constexpr std::size_t kMaxSoundFileBytes = 32u << 20;
    // MP3 files this long or longer are streamed.
    static constexpr std::size_t kStreamFromBytes = 256u << 10;

    // Where the mix goes: to the audio device, or only to `mixByHand` (tests and recordings
    // that follow the clock instead of the device's real time; the device still opens, since
    // SDL_mixer decodes for its format, but plays silence).
    enum class Output { Device, ByHand };

    explicit SdlSoundBackend(Clock& clock = Clock::main(), int channels = kDefaultChannels,
                             std::size_t streamFromBytes = kStreamFromBytes);
    ~SdlSoundBackend() override;

    // Opens the audio device. On failure (logged) the backend stays usable: loads fail with the
    // reason and nothing plays.
    bool open(Output output = Output::Device);
    bool isOpen() const { return _open; }
    const std::string& openError() const { return _openError; }
    int outputRate() const { return _frequency; }
    int outputChannels() const { return _outputChannels; }

    // The next `frames` frames of the mix (interleaved 16-bit, `outputChannels()` to a frame);
    // only when opened with Output::ByHand, silence otherwise.
    void mixByHand(std::int16_t* out, std::size_t frames);

    // Bytes of decoded samples held by the open backend (0 when none is open).
    static std::size_t decodedBytes();
    // Bytes of compressed files kept for streaming by the open backend.
    static std::size_t streamedBytes();
    // Whether a loaded sound plays streamed.
    bool isStreamed(SoundId sound) const { return _streams.count(sound) != 0; }

    // Blocks until the worker has decoded every requested file (tools and tests; the game never
    // waits). The notices still come with the next pump.
    void waitForLoads();

  protected:
    void startLoad(SoundId sound, const std::string& path) override;
    void freeSound(SoundId sound) override;
    StartResult startChannel(ChannelId channel, SoundId sound, double startMs) override;
    void haltChannel(ChannelId channel) override;
    void releaseChannel(ChannelId channel) override;
    void mixChannel(ChannelId channel, double level, double pan) override;
    double channelPosition(ChannelId channel) const override;
    bool goOnAtEnd(ChannelId channel, double fromMs) override;
    bool wentOn(ChannelId channel) const override;
    bool takeOver(ChannelId channel, ChannelId from, double startMs) override;
    void poll() override;

  private:
    struct Voice {
        int voice = -1;  // the mixer's; -1 once it went to another play
        double startMs = 0;
        double frozenMs = 0;  // the position once the mixer's voice went to another play
        bool wentOn = false;  // reached its end and goes on into the next play
    };
    struct LoadJob {
        SoundId sound;
        std::string path;
        int rate = 0;  // the mixer's (0: not open, nothing streams)
    };
    struct LoadDone {
        SoundId sound;
        Mix_Chunk* chunk;
        std::string error;
        std::shared_ptr<const Bytes> streamed;  // instead of a chunk: the file, to stream
        double streamedMs = 0;
    };
    struct Streamed {
        std::shared_ptr<const Bytes> bytes;
        double lengthMs = 0;
    };

    static void mixToDevice(void* self, std::uint8_t* stream, int len);
    void work();
    void decode(const LoadJob& job, LoadDone& done);
    void freeVoice(ChannelId channel);
    double lengthOf(const Mix_Chunk* chunk) const;
    double msOf(std::uint64_t frames) const { return frames * 1000.0 / _frequency; }
    std::size_t frameAt(double ms) const;

    int _voiceCount;
    bool _open = false;
    Output _output = Output::Device;
    std::string _openError;
    int _frequency = 44100;
    int _outputChannels = 2;
    int _frameBytes = 4;
    std::unique_ptr<SoundMixer> _mixer;
    std::vector<ChannelId> _owners;  // the channel each mixer voice plays for

    std::map<SoundId, Mix_Chunk*> _chunks;
    std::map<SoundId, Streamed> _streams;
    std::size_t _streamFromBytes;
    std::set<SoundId> _wanted;
    // Loads finish in any order; their notices go out in the order asked for.
    std::set<SoundId> _pending;
    std::map<SoundId, LoadDone> _finished;
    std::map<ChannelId, Voice> _voices;

    std::mutex _jobMutex;
    std::condition_variable _jobCv;
    std::condition_variable _idleCv;
    std::deque<LoadJob> _jobs;
    std::vector<LoadDone> _done;
    int _busy = 0;  // workers decoding
    bool _quit = false;
    std::vector<std::thread> _workers;
};

}  // namespace plat
