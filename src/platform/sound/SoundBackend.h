#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/io/FramePump.h"

namespace plat {

using SoundId = std::uint64_t;    // a loaded file
using ChannelId = std::uint64_t;  // one play of a file; handed out once, never reused
constexpr SoundId kNoSound = 0;
constexpr ChannelId kNoChannel = 0;

struct SoundLoadResult {
    SoundId sound = kNoSound;
    std::string path;
    bool ok = false;
    std::string error;  // the platform's reason when the file cannot be read or decoded
    double lengthMs = 0;
};

// Sound playback as the sound manager needs it: load a file (completion or failure notice), its
// length; start it at a position on a new channel; stop a channel; a channel's level and pan;
// its position; a notice when a channel reaches the end of its file.
//
// Rules common to every implementation (kept here, so the fake and the mixer agree):
// - Notices arrive on the main thread from `pump()` (a frame handler calls it), never inside
//   the call that caused them. A channel stopped by `stop` or `unload` gets no end notice; a
//   notice still queued for it is dropped.
// - A level is a factor: 0 silences, 1 is the file's own level, up to kMaxLevel (the mixer's
//   limiter keeps any sum under full scale); negative or NaN reads as 0. Pan runs from -1 (left only) to 1 (right only);
//   0 keeps both sides at the full level. New channels start at level 1, pan 0.
// - A start position is clamped to [0, length]; a channel started at or past the end ends at
//   once (its notice comes with the next pump). Positions read back within [start, length].
// - Playing a file that is still loading, failed or is unknown starts nothing (kNoChannel).
// - When every voice is busy the oldest channel is stolen: it stops and gets its end notice.
// - A loop's seam: `continueAtEnd` asks a channel to go on from a point of its file, without a
//   gap, when it reaches its end. The channel ends all the same (its notice comes as ever); the
//   next `play` of that file from that point takes over the sound already running, at the level
//   and pan it had. What no play takes over by the end of the next pump is stopped.
class SoundBackend : public Trackable {
  public:
    static constexpr double kMaxLevel = 2.0;
    static constexpr int kDefaultChannels = 32;
    using LoadHandler = std::function<void(const SoundLoadResult&)>;
    using EndHandler = std::function<void(ChannelId)>;

    SoundBackend(Clock& clock, int maxChannels);
    ~SoundBackend() override;
    SoundBackend(const SoundBackend&) = delete;
    SoundBackend& operator=(const SoundBackend&) = delete;

    SoundId load(const std::string& path, LoadHandler done = {}, const Trackable* life = nullptr);
    // Stops the file's channels (no notices) and frees it; a pending load is dropped unheard.
    void unload(SoundId sound);
    bool isLoaded(SoundId sound) const;
    bool isLoading(SoundId sound) const;
    double lengthMs(SoundId sound) const;  // 0 until loaded
    std::string pathOf(SoundId sound) const;

    ChannelId play(SoundId sound, double startMs = 0, EndHandler onEnd = {}, const Trackable* life = nullptr);
    void stop(ChannelId channel);
    // See the rules above; false where the backend cannot (the loop then restarts with a gap).
    bool continueAtEnd(ChannelId channel, double fromMs);
    bool isPlaying(ChannelId channel) const;
    void setLevel(ChannelId channel, double level);
    double level(ChannelId channel) const;
    void setPan(ChannelId channel, double pan);
    double pan(ChannelId channel) const;
    double positionMs(ChannelId channel) const;  // 0 for a channel that is gone
    std::size_t playingCount() const;
    int maxChannels() const { return _maxChannels; }

    // Collects finished loads and channel ends and delivers their notices.
    void pump();
    // Notices or loads are waiting (the frame loop does not sleep then).
    bool hasWork() const;

    static double normaliseLevel(double level);
    static double normalisePan(double pan);

  protected:
    // Implementation hooks, called on the main thread.
    virtual void startLoad(SoundId sound, const std::string& path) = 0;  // answer with notifyLoaded
    virtual void freeSound(SoundId sound) = 0;                           // its channels are already halted
    // NoVoice when every voice is busy (the caller then steals one and asks again).
    enum class StartResult { Started, NoVoice, Failed };
    virtual StartResult startChannel(ChannelId channel, SoundId sound, double startMs) = 0;
    virtual void haltChannel(ChannelId channel) = 0;     // stop now and free the voice, silently
    virtual void releaseChannel(ChannelId channel) = 0;  // the voice of a channel that ended by itself
    virtual void mixChannel(ChannelId channel, double level, double pan) = 0;
    virtual double channelPosition(ChannelId channel) const = 0;
    // Seamless loops (see continueAtEnd); a backend without them keeps these.
    virtual bool goOnAtEnd(ChannelId, double /*fromMs*/) { return false; }
    // The channel has reached its end and its voice goes on as asked.
    virtual bool wentOn(ChannelId) const { return false; }
    // `channel`, a new play from `startMs`, takes over the voice that `from` went on into.
    virtual bool takeOver(ChannelId /*channel*/, ChannelId /*from*/, double /*startMs*/) { return false; }
    // Gathers finished work of other threads into notifyLoaded / notifyEnded.
    virtual void poll() {}

    // Queue notices; `deliver` (or the next pump) hands them out.
    void notifyLoaded(SoundId sound, bool ok, const std::string& error, double lengthMs);
    void notifyEnded(ChannelId channel);
    void deliver();

    struct SoundRecord {
        std::string path;
        enum class State { Loading, Loaded, Failed } state = State::Loading;
        double lengthMs = 0;
        LoadHandler done;
        LifeGuard life;
    };
    struct ChannelRecord {
        SoundId sound = kNoSound;
        double startMs = 0;
        double level = 1;
        double pan = 0;
        std::uint64_t order = 0;
        bool ended = false;    // reached its end (or was stolen); notice pending
        bool hasVoice = true;  // false once stolen, and for a start at the end, which never sounds
        double frozenMs = 0;   // the position once the voice is gone
        std::optional<double> continueFrom;  // continueAtEnd's point
        EndHandler onEnd;
        LifeGuard life;
    };
    const SoundRecord* soundRecord(SoundId sound) const;
    const ChannelRecord* channelRecord(ChannelId channel) const;
    std::vector<ChannelId> liveChannels() const;
    Clock& clock() const { return _pump.clock(); }

  private:
    // A channel that ended and went on: its voice waits for the play that takes it over.
    struct Carry {
        ChannelId channel;
        SoundId sound;
        double fromMs;
        double level, pan;
        int pumps = 0;  // pumps seen since its end was told
    };
    void dropCarries(SoundId sound);
    void dropCarry(std::size_t index);
    // The carry a play of `sound` from `startMs` takes over, out of the list.
    std::optional<Carry> takeCarry(SoundId sound, double startMs);

    struct Notice {
        bool isLoad;
        SoundId sound;
        ChannelId channel;
        bool ok;
        std::string error;
        double lengthMs;
    };

    FramePump _pump;
    int _maxChannels;
    SoundId _nextSound = 1;
    ChannelId _nextChannel = 1;
    std::uint64_t _order = 0;
    std::map<SoundId, SoundRecord> _sounds;
    std::map<ChannelId, ChannelRecord> _channels;
    std::vector<Notice> _notices;
    std::vector<Carry> _carries;
};

}  // namespace plat
