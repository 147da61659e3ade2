#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/sound/SoundBackend.h"

namespace plat {

// A sound backend without audio, for tests. Loads wait until the test finishes or fails them
// (or complete by themselves on the next frame with auto-load). Channel positions follow the
// clock from their start position and a channel ends by itself at its file's end, as a real
// one would; tests can also set positions and end channels by hand. Every play is kept in a
// history for assertions.
class FakeSoundBackend : public SoundBackend {
  public:
    enum class PlayState { Playing, Halted, Ended };
    struct Play {
        ChannelId channel = kNoChannel;
        SoundId sound = kNoSound;
        std::string path;
        double startMs = 0;    // position it started from
        double startedAt = 0;  // clock time of the start
        PlayState state = PlayState::Playing;
        // Where the play was asked to go on at its end (continueAtEnd), -1 when not. The fake
        // only notes it: its channels end and restart as ever.
        double continueFromMs = -1;
    };

    explicit FakeSoundBackend(Clock& clock = Clock::main(), int maxChannels = kDefaultChannels);
    ~FakeSoundBackend() override;

    // Loads.
    std::vector<std::string> pendingLoads() const;
    std::size_t loadCount(const std::string& path) const;
    // Completes (or fails) every pending load of `path`; the notices are delivered at once.
    bool finishLoad(const std::string& path, double lengthMs);
    bool failLoad(const std::string& path, const std::string& error = {});
    // With auto-load, loads complete on the next frame with the length set for their path
    // (`defaultLengthMs` otherwise), or fail when the path was marked failing.
    void setAutoLoad(bool on, double defaultLengthMs = 1000);
    void setLength(const std::string& path, double lengthMs);
    void setFailing(const std::string& path, const std::string& error = {});

    // Channels.
    const std::vector<Play>& plays() const { return _plays; }
    const Play* playInfo(ChannelId channel) const;
    std::size_t playCount(const std::string& path) const;
    std::vector<ChannelId> playingChannels(const std::string& path = {}) const;
    ChannelId lastChannel() const { return _plays.empty() ? kNoChannel : _plays.back().channel; }
    void setPosition(ChannelId channel, double ms);
    // Ends a channel as if it had reached its end; the notice is delivered at once.
    void endChannel(ChannelId channel);
    // Positions advancing with the clock, and ends at the file's end (on by default).
    void setFollowClock(bool on);

  protected:
    void startLoad(SoundId sound, const std::string& path) override;
    void freeSound(SoundId sound) override;
    StartResult startChannel(ChannelId channel, SoundId sound, double startMs) override;
    void haltChannel(ChannelId channel) override;
    void releaseChannel(ChannelId channel) override;
    void mixChannel(ChannelId, double, double) override {}
    double channelPosition(ChannelId channel) const override;
    bool goOnAtEnd(ChannelId channel, double fromMs) override;
    void poll() override;

  private:
    struct Voice {
        double baseMs = 0;
        double baseTime = 0;
        std::size_t history = 0;
    };
    std::string errorFor(const std::string& path, const std::string& given) const;

    std::map<SoundId, std::string> _pending;  // in request order (ids rise)
    std::map<std::string, std::size_t> _loadCounts;
    bool _autoLoad = false;
    double _defaultLength = 1000;
    std::map<std::string, double> _lengths;
    std::map<std::string, std::string> _failing;
    std::map<ChannelId, Voice> _voices;
    std::vector<Play> _plays;
    bool _followClock = true;
};

}  // namespace plat
