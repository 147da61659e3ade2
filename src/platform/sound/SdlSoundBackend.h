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

#include "platform/sound/Mp3Stream.h"
#include "platform/sound/SoundBackend.h"

struct Mix_Chunk;

namespace plat {

// Sound playback over SDL_mixer. Short files are decoded whole on worker threads, several side
// by side; long MP3 files (music) keep only their compressed bytes and each play decodes its
// own stream as the mixer asks for samples (its mixer channel loops silence that the channel's
// effect replaces with the stream, so streamed plays mix, pan and overlap like the others); the
// notices reach the main thread through `pump()`. Each play gets its own mixer channel with
// an effect that applies our level and pan (gain above 1 included, clipped) and counts the bytes
// played, which gives the position. Channel ends reported on the audio thread are queued and
// delivered on the main thread; ends caused by our own stops are dropped. Only one may be open at
// a time (SDL_mixer is global).
class SdlSoundBackend : public SoundBackend {
  public:
    // The largest sound file read (the game's longest track is under 1 MB).
    static constexpr std::size_t kMaxSoundFileBytes = 32u << 20;
    // MP3 files this long or longer are streamed.
    static constexpr std::size_t kStreamFromBytes = 256u << 10;

    explicit SdlSoundBackend(Clock& clock = Clock::main(), int channels = kDefaultChannels,
                             std::size_t streamFromBytes = kStreamFromBytes);
    ~SdlSoundBackend() override;

    // Opens the audio device. On failure (logged) the backend stays usable: loads fail with the
    // reason and nothing plays.
    bool open();
    bool isOpen() const { return _open; }
    const std::string& openError() const { return _openError; }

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
        // A streamed play: set while its channel is halted, read by the audio thread.
        std::atomic<Mp3Stream*> stream{nullptr};
    };
    struct Voice {
        int slot = -1;  // -1 once the mixer channel went to another play
        Mix_Chunk* sub = nullptr;  // the silence chunk for a streamed play (not ours to free)
        std::shared_ptr<Mp3Stream> stream;
        double startMs = 0;
        std::uint64_t frozenBytes = 0;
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

    static void onChannelFinished(int channel);
    static void effect(int channel, void* stream, int len, void* udata);
    static void effectDone(int, void*) {}
    // A streamed play's samples into the channel's buffer; its end is noticed here.
    void fillFromStream(Slot& slot, std::uint8_t* stream, int len);
    void work();
    void decode(const LoadJob& job, LoadDone& done);
    void dropVoiceStream(Voice& v, int slot);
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
    std::map<SoundId, Streamed> _streams;
    std::size_t _streamFromBytes;
    std::vector<std::uint8_t> _silenceBytes;
    Mix_Chunk* _silence = nullptr;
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
