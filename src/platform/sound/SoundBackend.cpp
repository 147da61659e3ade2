/*
 * Keeps the records of sounds and channels and leaves the sounding itself to virtual hooks such as
 * startChannel and haltChannel. Loads and ends come in through notifyLoaded and notifyEnded, which
 * only queue; pump polls, hands the queue to the handlers and then ages the carries. A channel's
 * record outlives its end until deliver takes it out, so the ended flag, not mere presence, tells
 * whether it plays. A voice that ran on past its end moves from _channels to _carries, where the
 * next play may pick it up. No lock guards this state, so it belongs to one thread.
 */
#include "platform/sound/SoundBackend.h"

#include <algorithm>
#include <cmath>

namespace plat {

SoundBackend::SoundBackend(Clock& clock, int maxChannels)
    : _pump(
          clock, [this] { pump(); }, this, [this] { return hasWork(); }),
      _maxChannels(std::max(1, maxChannels)) {
    _pump.ensure();
}

SoundBackend::~SoundBackend() = default;

// Positive infinity becomes kMaxLevel, while NaN, negative infinity and any negative number become
// 0; 3.5 comes back as 2.0.
double SoundBackend::normaliseLevel(double level) {
    if (!std::isfinite(level) || level < 0) return level == INFINITY ? kMaxLevel : 0;
    return std::min(level, kMaxLevel);
}

double SoundBackend::normalisePan(double pan) {
    // An infinite pan goes to the centre, not to the side of its sign.
    if (!std::isfinite(pan)) return 0;
    return std::clamp(pan, -1.0, 1.0);
}

SoundId SoundBackend::load(const std::string& path, LoadHandler done, const Trackable* life) {
    SoundId id = _nextSound++;
    SoundRecord rec;
    rec.path = path;
    rec.done = std::move(done);
    rec.life = LifeGuard(life);
    // The record stands in state Loading before startLoad runs, so an implementation may answer
    // from inside that call: the answer is queued and finds its record at the next delivery.
    _sounds.emplace(id, std::move(rec));
    _pump.ensure();
    startLoad(id, path);
    return id;
}

void SoundBackend::unload(SoundId sound) {
    auto it = _sounds.find(sound);
    if (it == _sounds.end()) return;
    for (auto c = _channels.begin(); c != _channels.end();) {
        if (c->second.sound != sound) {
            ++c;
            continue;
        }
        // An ended channel may still own a voice while its notice waits, and that voice is
        // released, not halted. With the record gone, deliver skips the queued notice.
        if (c->second.hasVoice) {
            if (c->second.ended)
                releaseChannel(c->first);
            else
                haltChannel(c->first);
        }
        c = _channels.erase(c);
    }
    dropCarries(sound);
    _sounds.erase(it);
    // Comes last, once no channel or carry can still be sounding from this file.
    freeSound(sound);
}

void SoundBackend::dropCarry(std::size_t index) {
    // Copied first, because after the erase the index names another carry or none.
    const ChannelId channel = _carries[index].channel;
    _carries.erase(_carries.begin() + static_cast<std::ptrdiff_t>(index));
    haltChannel(channel);
}

void SoundBackend::dropCarries(SoundId sound) {
    // Runs from the back, so an erase shifts only carries already looked at. kNoSound matches
    // every carry.
    for (std::size_t i = _carries.size(); i-- > 0;)
        if (sound == kNoSound || _carries[i].sound == sound) dropCarry(i);
}

std::optional<SoundBackend::Carry> SoundBackend::takeCarry(SoundId sound, double startMs) {
    for (auto c = _carries.begin(); c != _carries.end(); ++c)
        if (c->sound == sound && std::fabs(c->fromMs - startMs) < 0.5) {
            Carry taken = *c;
            _carries.erase(c);
            return taken;
        }
    return std::nullopt;
}

bool SoundBackend::hasWork() const {
    // Loads and channel ends of other threads wake the loop themselves; these are our own.
    if (!_notices.empty() || !_carries.empty()) return true;
    return std::any_of(_sounds.begin(), _sounds.end(),
                       [](const auto& s) { return s.second.state == SoundRecord::State::Loading; });
}

const SoundBackend::SoundRecord* SoundBackend::soundRecord(SoundId sound) const {
    auto it = _sounds.find(sound);
    return it == _sounds.end() ? nullptr : &it->second;
}

const SoundBackend::ChannelRecord* SoundBackend::channelRecord(ChannelId channel) const {
    auto it = _channels.find(channel);
    return it == _channels.end() ? nullptr : &it->second;
}

bool SoundBackend::isLoaded(SoundId sound) const {
    auto* r = soundRecord(sound);
    return r && r->state == SoundRecord::State::Loaded;
}

bool SoundBackend::isLoading(SoundId sound) const {
    auto* r = soundRecord(sound);
    return r && r->state == SoundRecord::State::Loading;
}

double SoundBackend::lengthMs(SoundId sound) const {
    auto* r = soundRecord(sound);
    return r && r->state == SoundRecord::State::Loaded ? r->lengthMs : 0;
}

std::string SoundBackend::pathOf(SoundId sound) const {
    auto* r = soundRecord(sound);
    return r ? r->path : std::string();
}

// Returns a copy of the ids, in the order they were handed out, so the caller may stop channels
// while walking it.
std::vector<ChannelId> SoundBackend::liveChannels() const {
    std::vector<ChannelId> out;
    for (const auto& [id, c] : _channels)
        if (!c.ended) out.push_back(id);
    return out;
}

std::size_t SoundBackend::playingCount() const {
    return static_cast<std::size_t>(
        std::count_if(_channels.begin(), _channels.end(), [](const auto& e) { return !e.second.ended; }));
}

ChannelId SoundBackend::play(SoundId sound, double startMs, EndHandler onEnd, const Trackable* life) {
    auto* s = soundRecord(sound);
    if (!s || s->state != SoundRecord::State::Loaded) return kNoChannel;
    _pump.ensure();
    const double length = s->lengthMs;
    // Infinity also reads as 0 here, not as the end of the file.
    if (!std::isfinite(startMs) || startMs < 0) startMs = 0;
    startMs = std::min(startMs, length);

    ChannelId id = _nextChannel++;
    ChannelRecord rec;
    rec.sound = sound;
    rec.startMs = startMs;
    rec.order = _order++;
    rec.onEnd = std::move(onEnd);
    rec.life = LifeGuard(life);
    if (startMs >= length) {
        // Nothing left to play: the channel exists only to report its end.
        rec.hasVoice = false;
        rec.frozenMs = length;
        // The record must be in the map before notifyEnded, which looks it up. A file of length 0
        // always takes this path.
        _channels.emplace(id, std::move(rec));
        notifyEnded(id);
        return id;
    }
    if (const auto carry = takeCarry(sound, startMs)) {
        // A loop's next play: the sound already runs on from the last play's end.
        if (takeOver(id, carry->channel, startMs)) {
            // The voice already sounds with these values, so they are only copied into the record
            // and no mixChannel call is needed.
            rec.level = carry->level;
            rec.pan = carry->pan;
            _channels.emplace(id, std::move(rec));
            return id;
        }
        // takeCarry has already removed it from the list, so no later pump would stop this voice.
        haltChannel(carry->channel);  // it ran out before its next play came
    }
    StartResult started = startChannel(id, sound, startMs);
    if (started == StartResult::NoVoice && !_carries.empty()) {
        // Voices kept for loops that nobody took over go first.
        dropCarries(kNoSound);
        started = startChannel(id, sound, startMs);
    }
    if (started == StartResult::NoVoice) {
        // Steal the oldest channel that still sounds.
        ChannelId oldest = kNoChannel;
        std::uint64_t best = UINT64_MAX;
        // Ended channels and those without a voice are passed over; the lowest order number is the
        // earliest play.
        for (const auto& [cid, c] : _channels)
            if (!c.ended && c.hasVoice && c.order < best) {
                best = c.order;
                oldest = cid;
            }
        if (oldest == kNoChannel) return kNoChannel;
        ChannelRecord& victim = _channels[oldest];
        // Read while the voice still exists; from then on positionMs answers with this frozen
        // value.
        victim.frozenMs = positionMs(oldest);
        haltChannel(oldest);
        // Keeps deliver, stop and unload from touching a voice that is already freed.
        victim.hasVoice = false;
        notifyEnded(oldest);
        started = startChannel(id, sound, startMs);
    }
    // A failed start uses up the id but leaves no record behind.
    if (started != StartResult::Started) return kNoChannel;
    _channels.emplace(id, std::move(rec));
    mixChannel(id, 1.0, 0.0);
    return id;
}

void SoundBackend::stop(ChannelId channel) {
    auto it = _channels.find(channel);
    if (it == _channels.end()) {
        // An id without a record may still sound as a carry: its end was told, but its voice ran
        // on. The owner can silence it with the old id.
        for (std::size_t i = 0; i < _carries.size(); ++i)
            if (_carries[i].channel == channel) {
                dropCarry(i);
                break;
            }
        return;
    }
    if (it->second.hasVoice) {
        if (it->second.ended)
            releaseChannel(channel);
        else
            haltChannel(channel);
    }
    _channels.erase(it);
}

bool SoundBackend::continueAtEnd(ChannelId channel, double fromMs) {
    auto it = _channels.find(channel);
    if (it == _channels.end() || it->second.ended || !it->second.hasVoice) return false;
    if (!std::isfinite(fromMs) || fromMs < 0) fromMs = 0;
    if (fromMs >= lengthMs(it->second.sound) || !goOnAtEnd(channel, fromMs)) return false;
    // Set only once the hook has agreed; deliver needs both this point and wentOn before it makes
    // a carry.
    it->second.continueFrom = fromMs;
    return true;
}

bool SoundBackend::isPlaying(ChannelId channel) const {
    auto* c = channelRecord(channel);
    return c && !c->ended;
}

void SoundBackend::setLevel(ChannelId channel, double level) {
    auto it = _channels.find(channel);
    if (it == _channels.end()) return;
    // Stored even when nothing sounds.
    it->second.level = normaliseLevel(level);
    if (it->second.hasVoice && !it->second.ended) mixChannel(channel, it->second.level, it->second.pan);
}

double SoundBackend::level(ChannelId channel) const {
    auto* c = channelRecord(channel);
    return c ? c->level : 0;
}

void SoundBackend::setPan(ChannelId channel, double pan) {
    auto it = _channels.find(channel);
    if (it == _channels.end()) return;
    it->second.pan = normalisePan(pan);
    if (it->second.hasVoice && !it->second.ended) mixChannel(channel, it->second.level, it->second.pan);
}

double SoundBackend::pan(ChannelId channel) const {
    auto* c = channelRecord(channel);
    return c ? c->pan : 0;
}

double SoundBackend::positionMs(ChannelId channel) const {
    auto* c = channelRecord(channel);
    if (!c) return 0;
    const double length = lengthMs(c->sound);
    if (!c->hasVoice) return c->frozenMs;
    double p = channelPosition(channel);
    if (!std::isfinite(p)) p = c->startMs;
    // With start 500 and length 2000, a reported 480 reads as 500 and 2010 as 2000. The inner max
    // keeps the bounds in order, as std::clamp requires, even if the length reads as 0.
    return std::clamp(p, c->startMs, std::max(c->startMs, length));
}

void SoundBackend::notifyLoaded(SoundId sound, bool ok, const std::string& error, double lengthMs) {
    _notices.push_back(Notice{true, sound, kNoChannel, ok, error, lengthMs});
}

void SoundBackend::notifyEnded(ChannelId channel) {
    auto it = _channels.find(channel);
    // The flag lets through one end notice per channel, however often the end is reported, for
    // instance by a theft and by the voice itself.
    if (it == _channels.end() || it->second.ended) return;
    it->second.ended = true;
    _notices.push_back(Notice{false, kNoSound, channel, true, {}, 0});
}

void SoundBackend::pump() {
    // A handler may destroy this backend, so the guard is asked before any member is touched
    // again.
    LifeGuard self(this);
    poll();
    deliver();
    if (!self.alive()) return;
    // A loop's next play comes within the frame after its end was told (the theme waits 1 ms);
    // a voice that went on and that nobody took over by then stops.
    for (std::size_t i = _carries.size(); i-- > 0;)
        if (++_carries[i].pumps > 1) dropCarry(i);
}

void SoundBackend::deliver() {
    LifeGuard self(this);
    // Handlers may load, play or stop; what they cause waits for the next round.
    std::vector<Notice> notices;
    // The swap leaves an empty queue for what the handlers cause, so the loop's own list never
    // grows under it.
    notices.swap(_notices);
    for (Notice& n : notices) {
        if (n.isLoad) {
            auto it = _sounds.find(n.sound);
            // Drops the answer for a sound unloaded meanwhile, and a second answer for one already
            // settled.
            if (it == _sounds.end() || it->second.state != SoundRecord::State::Loading) continue;
            SoundRecord& rec = it->second;
            rec.state = n.ok ? SoundRecord::State::Loaded : SoundRecord::State::Failed;
            rec.lengthMs = n.ok ? std::max(0.0, n.lengthMs) : 0;
            SoundLoadResult result{n.sound, rec.path, n.ok, n.error, rec.lengthMs};
            // Handler and result are copies, since the handler may unload this very sound and so
            // destroy rec.
            LoadHandler done = rec.done;
            if (done && rec.life.alive()) done(result);
        } else {
            auto it = _channels.find(n.channel);
            if (it == _channels.end()) continue;  // stopped meanwhile: our own halt
            // Taken out before the handler runs: inside onEnd the channel is already unknown,
            // isPlaying is false, and the handler stays valid whatever it stops.
            ChannelRecord rec = std::move(it->second);
            _channels.erase(it);
            // The carry is listed before onEnd is called, so a play from within the handler can
            // already take it over.
            if (rec.hasVoice && rec.continueFrom && wentOn(n.channel))
                _carries.push_back(Carry{n.channel, rec.sound, *rec.continueFrom, rec.level, rec.pan});
            else if (rec.hasVoice)
                releaseChannel(n.channel);
            if (rec.onEnd && rec.life.alive()) rec.onEnd(n.channel);
        }
        // The notices left over are local and vanish with the return.
        if (!self.alive()) return;
    }
}

}  // namespace plat
