#include "platform/sound/FakeSoundBackend.h"

#include <algorithm>

namespace plat {

FakeSoundBackend::FakeSoundBackend(Clock& clock, int maxChannels) : SoundBackend(clock, maxChannels) {}

FakeSoundBackend::~FakeSoundBackend() = default;

std::vector<std::string> FakeSoundBackend::pendingLoads() const {
    std::vector<std::string> out;
    for (const auto& [id, path] : _pending) out.push_back(path);
    return out;
}

std::size_t FakeSoundBackend::loadCount(const std::string& path) const {
    auto it = _loadCounts.find(path);
    return it == _loadCounts.end() ? 0 : it->second;
}

std::string FakeSoundBackend::errorFor(const std::string& path, const std::string& given) const {
    return given.empty() ? "cannot read " + path : given;
}

bool FakeSoundBackend::finishLoad(const std::string& path, double lengthMs) {
    bool any = false;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->second != path) {
            ++it;
            continue;
        }
        notifyLoaded(it->first, true, {}, lengthMs);
        it = _pending.erase(it);
        any = true;
    }
    deliver();
    return any;
}

bool FakeSoundBackend::failLoad(const std::string& path, const std::string& error) {
    bool any = false;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->second != path) {
            ++it;
            continue;
        }
        notifyLoaded(it->first, false, errorFor(path, error), 0);
        it = _pending.erase(it);
        any = true;
    }
    deliver();
    return any;
}

void FakeSoundBackend::setAutoLoad(bool on, double defaultLengthMs) {
    _autoLoad = on;
    _defaultLength = defaultLengthMs;
}

void FakeSoundBackend::setLength(const std::string& path, double lengthMs) {
    _lengths[path] = lengthMs;
}

void FakeSoundBackend::setFailing(const std::string& path, const std::string& error) {
    _failing[path] = errorFor(path, error);
}

void FakeSoundBackend::startLoad(SoundId sound, const std::string& path) {
    _pending.emplace(sound, path);
    ++_loadCounts[path];
}

void FakeSoundBackend::freeSound(SoundId sound) {
    _pending.erase(sound);
}

SoundBackend::StartResult FakeSoundBackend::startChannel(ChannelId channel, SoundId sound, double startMs) {
    if (_voices.size() >= static_cast<std::size_t>(maxChannels())) return StartResult::NoVoice;
    Voice v;
    v.baseMs = startMs;
    v.baseTime = clock().now();
    v.history = _plays.size();
    _voices.emplace(channel, v);
    _plays.push_back(Play{channel, sound, pathOf(sound), startMs, clock().now(), PlayState::Playing});
    return StartResult::Started;
}

void FakeSoundBackend::haltChannel(ChannelId channel) {
    auto it = _voices.find(channel);
    if (it == _voices.end()) return;
    _plays[it->second.history].state = PlayState::Halted;
    _voices.erase(it);
}

void FakeSoundBackend::releaseChannel(ChannelId channel) {
    auto it = _voices.find(channel);
    if (it == _voices.end()) return;
    _plays[it->second.history].state = PlayState::Ended;
    _voices.erase(it);
}

double FakeSoundBackend::channelPosition(ChannelId channel) const {
    auto it = _voices.find(channel);
    if (it == _voices.end()) return 0;
    const Voice& v = it->second;
    return _followClock ? v.baseMs + (clock().now() - v.baseTime) : v.baseMs;
}

bool FakeSoundBackend::goOnAtEnd(ChannelId channel, double fromMs) {
    auto it = _voices.find(channel);
    if (it != _voices.end()) _plays[it->second.history].continueFromMs = fromMs;
    return false;
}

const FakeSoundBackend::Play* FakeSoundBackend::playInfo(ChannelId channel) const {
    for (const Play& p : _plays)
        if (p.channel == channel) return &p;
    return nullptr;
}

std::size_t FakeSoundBackend::playCount(const std::string& path) const {
    return static_cast<std::size_t>(
        std::count_if(_plays.begin(), _plays.end(), [&](const Play& p) { return p.path == path; }));
}

std::vector<ChannelId> FakeSoundBackend::playingChannels(const std::string& path) const {
    std::vector<ChannelId> out;
    for (ChannelId id : liveChannels()) {
        const ChannelRecord* c = channelRecord(id);
        if (path.empty() || (c && pathOf(c->sound) == path)) out.push_back(id);
    }
    return out;
}

void FakeSoundBackend::setPosition(ChannelId channel, double ms) {
    auto it = _voices.find(channel);
    if (it == _voices.end()) return;
    it->second.baseMs = ms;
    it->second.baseTime = clock().now();
}

void FakeSoundBackend::endChannel(ChannelId channel) {
    if (!isPlaying(channel)) return;
    auto it = _voices.find(channel);
    if (it != _voices.end()) {
        // The position of a channel that reached its end is the file's length.
        it->second.baseMs = lengthMs(channelRecord(channel)->sound);
        it->second.baseTime = clock().now();
    }
    notifyEnded(channel);
    deliver();
}

void FakeSoundBackend::setFollowClock(bool on) {
    // Freeze or thaw every position where it stands.
    for (auto& [id, v] : _voices) {
        v.baseMs = channelPosition(id);
        v.baseTime = clock().now();
    }
    _followClock = on;
}

void FakeSoundBackend::poll() {
    if (_autoLoad) {
        auto pending = std::move(_pending);
        _pending.clear();
        for (const auto& [id, path] : pending) {
            auto f = _failing.find(path);
            if (f != _failing.end()) {
                notifyLoaded(id, false, f->second, 0);
            } else {
                auto l = _lengths.find(path);
                notifyLoaded(id, true, {}, l != _lengths.end() ? l->second : _defaultLength);
            }
        }
    }
    if (_followClock) {
        // Ends in the order the channels reached them.
        std::vector<std::pair<double, ChannelId>> due;
        for (const auto& [id, v] : _voices) {
            const ChannelRecord* c = channelRecord(id);
            if (!c || c->ended) continue;
            const double length = lengthMs(c->sound);
            if (channelPosition(id) >= length) due.emplace_back(v.baseTime + (length - v.baseMs), id);
        }
        std::sort(due.begin(), due.end());
        for (const auto& [when, id] : due) notifyEnded(id);
    }
}

}  // namespace plat
