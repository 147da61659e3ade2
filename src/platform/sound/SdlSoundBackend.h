#pragma once

#include <atomic>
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

#include "platform/sound/SoundBackend.h"

struct Mix_Chunk;

namespace plat {

// Sound playback over SDL_mixer. Files (MP3 among them) are decoded whole on worker threads,
// several side by side;
// the notices reach the main thread through `pump()`. Each play gets its own mixer channel with
// an effect that applies our level and pan (gain above 1 included, clipped) and counts the bytes
// played, which gives the position. Channel ends reported on the audio thread are queued and
// delivered on the main thread; ends caused by our own stops are dropped. Only one may be open at
// a time (SDL_mixer is global).
class SdlSoundBackend : public SoundBackend {
  public:
    // The largest sound file read (the game's longest track is under 1 MB).
    static constexpr std::size_t kMaxSoundFileBytes = 32u << 20;

    explicit SdlSoundBackend(Clock& clock = Clock::main(), int channels = kDefaultChannels);
    ~SdlSoundBackend() override;

    // Opens the audio device. On failure (logged) the backend stays usable: loads fail with the
    // reason and nothing plays.
    bool open();
    bool isOpen() const { return _open; }
    const std::string& openError() const { return _openError; }

    // Bytes of decoded samples held by the open backend (0 when none is open).
    static std::size_t decodedBytes();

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
    void poll() override;

  private:
    struct Slot {
        std::atomic<float> gainLeft{1};
        std::atomic<float> gainRight{1};
        std::atomic<std::uint64_t> bytes{0};
        int outputChannels = 2;
        bool applyGain = true;
        ChannelId handle = kNoChannel;  // guarded by _slotMutex; cleared when the channel is done
        ChannelId owner = kNoChannel;   // main thread only
    };
    struct Voice {
        int slot = -1;  // -1 once the mixer channel went to another play
        Mix_Chunk* sub = nullptr;
        double startMs = 0;
        std::uint64_t frozenBytes = 0;
    };
    struct LoadJob {
        SoundId sound;
        std::string path;
    };
    struct LoadDone {
        SoundId sound;
        Mix_Chunk* chunk;
        std::string error;
    };

    static void onChannelFinished(int channel);
    static void effect(int channel, void* stream, int len, void* udata);
    static void effectDone(int, void*) {}
    void work();
    void freeVoice(ChannelId channel, bool halt);
    double lengthOf(const Mix_Chunk* chunk) const;

    int _voiceCount;
    bool _open = false;
    std::string _openError;
    int _frequency = 44100;
    int _outputChannels = 2;
    int _frameBytes = 4;
    double _bytesPerMs = 176.4;
    std::vector<std::unique_ptr<Slot>> _slots;

    std::mutex _slotMutex;
    std::vector<ChannelId> _ended;  // guarded by _slotMutex

    std::map<SoundId, Mix_Chunk*> _chunks;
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
