#include "platform/sound/SdlSoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/LoopWake.h"
#include "platform/io/FileIO.h"
#include "platform/io/Folders.h"
#include "platform/sound/SoundMix.h"

namespace plat {

namespace {
// SDL_mixer's channel-finished hook takes no user data.
std::atomic<SdlSoundBackend*> g_active{nullptr};
}  // namespace

SdlSoundBackend::SdlSoundBackend(Clock& clock, int channels, std::size_t streamFromBytes)
    : SoundBackend(clock, channels), _voiceCount(std::max(1, channels)), _streamFromBytes(streamFromBytes) {
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < n; ++i) _workers.emplace_back([this] { work(); });
}

SdlSoundBackend::~SdlSoundBackend() {
    {
        std::lock_guard<std::mutex> lock(_jobMutex);
        _quit = true;
        _jobs.clear();
    }
    _jobCv.notify_all();
    for (auto& w : _workers)
        if (w.joinable()) w.join();
    for (auto& d : _done)
        if (d.chunk) Mix_FreeChunk(d.chunk);
    _done.clear();
    for (auto& [id, d] : _finished)
        if (d.chunk) Mix_FreeChunk(d.chunk);
    _finished.clear();
    while (!_voices.empty()) freeVoice(_voices.begin()->first, true);
    for (auto& [id, chunk] : _chunks) Mix_FreeChunk(chunk);
    _chunks.clear();
    _streams.clear();
    if (_silence) Mix_FreeChunk(_silence);  // its bytes are ours
    _silence = nullptr;
    if (_open) {
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_active = nullptr;
    }
}

bool SdlSoundBackend::open() {
    if (_open) return true;
    SdlSoundBackend* expected = nullptr;
    if (!g_active.compare_exchange_strong(expected, this)) {
        _openError = "another sound backend holds the mixer";
        Log::line("Sound: " + _openError);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _openError = SDL_GetError();
        Log::line("Sound: no audio: " + _openError);
        g_active = nullptr;
        return false;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        _openError = Mix_GetError();
        Log::line("Sound: cannot open the audio device: " + _openError);
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_active = nullptr;
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&_frequency, &format, &_outputChannels);
    const bool s16 = format == AUDIO_S16SYS;
    if (!s16) Log::line("Sound: the mixer runs an unexpected sample format; levels above 1 and pan are off");
    _frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * std::max(1, _outputChannels);
    _bytesPerMs = _frequency * static_cast<double>(_frameBytes) / 1000.0;
    Mix_AllocateChannels(_voiceCount);
    _slots.clear();
    for (int i = 0; i < _voiceCount; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->outputChannels = _outputChannels;
        slot->applyGain = s16;
        _slots.push_back(std::move(slot));
    }
    // What streamed plays loop on their channel (their effect writes the samples over it).
    _silenceBytes.assign(std::size_t(_frameBytes) * 1024, 0);
    _silence = Mix_QuickLoad_RAW(_silenceBytes.data(), static_cast<Uint32>(_silenceBytes.size()));
    Mix_ChannelFinished(&SdlSoundBackend::onChannelFinished);
    _open = true;
    return true;
}

std::size_t SdlSoundBackend::decodedBytes() {
    SdlSoundBackend* self = g_active.load();
    if (!self) return 0;
    std::size_t n = 0;
    for (auto& [id, chunk] : self->_chunks) n += chunk ? chunk->alen : 0;
    return n;
}

std::size_t SdlSoundBackend::streamedBytes() {
    SdlSoundBackend* self = g_active.load();
    if (!self) return 0;
    std::size_t n = 0;
    for (auto& [id, s] : self->_streams) n += s.bytes->size();
    return n;
}

void SdlSoundBackend::onChannelFinished(int channel) {
    SdlSoundBackend* self = g_active.load();
    if (!self || channel < 0 || channel >= static_cast<int>(self->_slots.size())) return;
    std::lock_guard<std::mutex> lock(self->_slotMutex);
    Slot& slot = *self->_slots[static_cast<std::size_t>(channel)];
    if (slot.handle == kNoChannel) return;  // a halt of ours
    self->_ended.push_back(slot.handle);
    slot.handle = kNoChannel;
    wakeFrameLoop();
}

void SdlSoundBackend::effect(int, void* stream, int len, void* udata) {
    auto* slot = static_cast<Slot*>(udata);
    if (len <= 0) return;
    SdlSoundBackend* self = g_active.load();
    if (slot->stream.load() && self)
        self->fillFromStream(*slot, static_cast<std::uint8_t*>(stream), len);
    else
        slot->bytes.fetch_add(static_cast<std::uint64_t>(len), std::memory_order_relaxed);
    if (!slot->applyGain) return;
    StereoGain g{slot->gainLeft.load(std::memory_order_relaxed),
                 slot->gainRight.load(std::memory_order_relaxed)};
    plat::applyGain(static_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / 2,
                    slot->outputChannels, g);
}

void SdlSoundBackend::fillFromStream(Slot& slot, std::uint8_t* out, int len) {
    Mp3Stream* st = slot.stream.load();
    const auto want = static_cast<std::size_t>(len);
    const std::size_t got = st->atEnd() ? 0 : st->read(out, want);
    if (got < want) std::memset(out + got, 0, want - got);
    slot.bytes.fetch_add(got, std::memory_order_relaxed);
    if (!st->atEnd()) return;
    // The end of the file: told like the end of a chunk (the channel loops silence until then).
    std::lock_guard<std::mutex> lock(_slotMutex);
    if (slot.handle == kNoChannel) return;
    _ended.push_back(slot.handle);
    slot.handle = kNoChannel;
    wakeFrameLoop();
}

void SdlSoundBackend::decode(const LoadJob& job, LoadDone& done) {
    // Through the common reader: regular files only, never waiting on a pipe, and no more
    // than the cap, so a path naming an endless device cannot eat the memory.
    auto bytes = std::make_shared<Bytes>();
    if (!FileIO::readFile(job.path, *bytes, done.error, kMaxSoundFileBytes)) return;  // done.error says why
    if (job.rate > 0 && bytes->size() >= _streamFromBytes) {
        std::string why;
        if (auto stream = Mp3Stream::open(bytes, job.rate, why)) {
            done.streamed = bytes;
            done.streamedMs = stream->lengthMs();
            return;
        }
        Log::line("Sound: " + job.path + " is decoded whole (" + why + ")");
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    if (!rw) {
        done.error = "cannot open " + job.path + ": " + SDL_GetError();
        return;
    }
    {
        // SDL_mixer's decoders share state between threads (a race showed as "Unrecognized audio
        // format"): one decode at a time; reading files and streams still goes side by side.
        static std::mutex decoding;
        std::lock_guard<std::mutex> lock(decoding);
        done.chunk = Mix_LoadWAV_RW(rw, 1);
        if (!done.chunk) done.error = "cannot decode " + job.path + ": " + Mix_GetError();
    }
}

void SdlSoundBackend::work() {
    for (;;) {
        LoadJob job;
        {
            std::unique_lock<std::mutex> lock(_jobMutex);
            _jobCv.wait(lock, [this] { return _quit || !_jobs.empty(); });
            if (_quit) break;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            ++_busy;
        }
        LoadDone done{job.sound, nullptr, {}, nullptr, 0};
        decode(job, done);
        {
            std::lock_guard<std::mutex> lock(_jobMutex);
            _done.push_back(std::move(done));
            --_busy;
        }
        _idleCv.notify_all();
        wakeFrameLoop();
    }
    // SDL keeps per-thread error text; only its own threads free it by themselves.
    SDL_TLSCleanup();
}

void SdlSoundBackend::waitForLoads() {
    std::unique_lock<std::mutex> lock(_jobMutex);
    _idleCv.wait(lock, [this] { return _quit || (_jobs.empty() && _busy == 0); });
}

void SdlSoundBackend::startLoad(SoundId sound, const std::string& path) {
    _wanted.insert(sound);
    _pending.insert(sound);
    {
        std::lock_guard<std::mutex> lock(_jobMutex);
        _jobs.push_back(LoadJob{sound, Folders::inApp(path).string(), _open ? _frequency : 0});
    }
    _jobCv.notify_one();
}

void SdlSoundBackend::freeSound(SoundId sound) {
    _wanted.erase(sound);
    _pending.erase(sound);
    if (auto f = _finished.find(sound); f != _finished.end()) {
        if (f->second.chunk) Mix_FreeChunk(f->second.chunk);
        _finished.erase(f);
    }
    {
        std::lock_guard<std::mutex> lock(_jobMutex);
        std::erase_if(_jobs, [&](const LoadJob& j) { return j.sound == sound; });
    }
    auto it = _chunks.find(sound);
    if (it != _chunks.end()) {
        Mix_FreeChunk(it->second);
        _chunks.erase(it);
    }
    _streams.erase(sound);
}

double SdlSoundBackend::lengthOf(const Mix_Chunk* chunk) const {
    return chunk && _bytesPerMs > 0 ? chunk->alen / _bytesPerMs : 0;
}

void SdlSoundBackend::poll() {
    std::vector<LoadDone> done;
    {
        std::lock_guard<std::mutex> lock(_jobMutex);
        done.swap(_done);
    }
    for (LoadDone& d : done) {
        if (!_wanted.count(d.sound)) {  // unloaded while decoding
            if (d.chunk) Mix_FreeChunk(d.chunk);
            continue;
        }
        _finished.emplace(d.sound, std::move(d));
    }
    while (!_finished.empty()) {
        auto first = _finished.begin();
        if (!_pending.empty() && *_pending.begin() < first->first) break;  // an earlier one decodes still
        LoadDone d = std::move(first->second);
        _finished.erase(first);
        _pending.erase(d.sound);
        if (d.streamed) {
            _streams[d.sound] = Streamed{d.streamed, d.streamedMs};
            notifyLoaded(d.sound, true, {}, d.streamedMs);
        } else if (d.chunk) {
            _chunks[d.sound] = d.chunk;
            notifyLoaded(d.sound, true, {}, lengthOf(d.chunk));
        } else {
            notifyLoaded(d.sound, false, d.error, 0);
        }
    }
    std::vector<ChannelId> ended;
    {
        std::lock_guard<std::mutex> lock(_slotMutex);
        ended.swap(_ended);
    }
    for (ChannelId c : ended) notifyEnded(c);
}

SoundBackend::StartResult SdlSoundBackend::startChannel(ChannelId channel, SoundId sound, double startMs) {
    auto chunkIt = _chunks.find(sound);
    auto streamIt = _streams.find(sound);
    if (!_open || (chunkIt == _chunks.end() && streamIt == _streams.end())) return StartResult::Failed;
    Mix_Chunk* chunk = chunkIt != _chunks.end() ? chunkIt->second : nullptr;

    int index = -1;
    for (int i = 0; i < static_cast<int>(_slots.size()) && index < 0; ++i)
        if (_slots[static_cast<std::size_t>(i)]->owner == kNoChannel) index = i;
    if (index < 0) {
        // A channel that has finished on the audio thread but whose notice is still queued
        // leaves its mixer channel free: take it, keeping the old play's final position.
        std::lock_guard<std::mutex> lock(_slotMutex);
        for (int i = 0; i < static_cast<int>(_slots.size()) && index < 0; ++i)
            if (_slots[static_cast<std::size_t>(i)]->handle == kNoChannel) index = i;
    }
    if (index < 0) return StartResult::NoVoice;
    Slot& slot = *_slots[static_cast<std::size_t>(index)];
    if (slot.owner != kNoChannel) {
        auto old = _voices.find(slot.owner);
        if (old != _voices.end()) {
            old->second.frozenBytes = slot.bytes.load();
            Mix_HaltChannel(index);
            dropVoiceStream(old->second, index);
            old->second.slot = -1;
        }
        slot.owner = kNoChannel;
    }

    Mix_Chunk* sub = nullptr;
    std::shared_ptr<Mp3Stream> stream;
    if (chunk) {
        // A play from a position is a chunk that points into the decoded samples (no copy).
        auto offset = static_cast<Uint32>(std::floor(startMs * _bytesPerMs / _frameBytes)) *
                      static_cast<Uint32>(_frameBytes);
        if (offset >= chunk->alen) return StartResult::Failed;
        sub = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
    } else {
        const Streamed& s = streamIt->second;
        if (startMs >= s.lengthMs || !_silence) return StartResult::Failed;
        std::string why;
        stream = Mp3Stream::open(s.bytes, _frequency, why, s.lengthMs);
        if (!stream) {
            Log::line("Sound: cannot stream " + pathOf(sound) + ": " + why);
            return StartResult::Failed;
        }
        if (startMs > 0) stream->seekMs(startMs);
        sub = _silence;
    }
    if (!sub) return StartResult::Failed;

    slot.gainLeft = 1;
    slot.gainRight = 1;
    slot.bytes = 0;
    slot.stream = stream.get();
    {
        std::lock_guard<std::mutex> lock(_slotMutex);
        slot.handle = channel;
    }
    slot.owner = channel;
    // The effect goes on before the play so the first buffer already has our level.
    Mix_UnregisterAllEffects(index);
    Mix_RegisterEffect(index, &SdlSoundBackend::effect, &SdlSoundBackend::effectDone, &slot);
    if (Mix_PlayChannel(index, sub, stream ? -1 : 0) < 0) {
        Log::line(std::string("Sound: cannot play: ") + Mix_GetError());
        {
            std::lock_guard<std::mutex> lock(_slotMutex);
            slot.handle = kNoChannel;
        }
        slot.owner = kNoChannel;
        slot.stream = nullptr;
        Mix_UnregisterAllEffects(index);
        if (sub != _silence) Mix_FreeChunk(sub);
        return StartResult::Failed;
    }
    _voices[channel] = Voice{index, sub, std::move(stream), startMs, 0};
    return StartResult::Started;
}

void SdlSoundBackend::freeVoice(ChannelId channel, bool halt) {
    auto it = _voices.find(channel);
    if (it == _voices.end()) return;
    Voice v = it->second;
    _voices.erase(it);
    if (v.slot < 0) return;
    Slot& slot = *_slots[static_cast<std::size_t>(v.slot)];
    {
        std::lock_guard<std::mutex> lock(_slotMutex);
        if (slot.handle == channel) slot.handle = kNoChannel;  // its end, if any, is ours now
    }
    // Never while holding _slotMutex: the audio thread takes it inside the mixer's lock.
    if (halt) Mix_HaltChannel(v.slot);
    if (slot.owner == channel) slot.owner = kNoChannel;
    dropVoiceStream(v, v.slot);
}

void SdlSoundBackend::dropVoiceStream(Voice& v, int slot) {
    // Only once its channel is halted: the audio thread no longer reads the stream.
    if (v.stream && slot >= 0) {
        Slot& s = *_slots[static_cast<std::size_t>(slot)];
        if (s.stream.load() == v.stream.get()) s.stream = nullptr;
    }
    v.stream.reset();
    if (v.sub && v.sub != _silence) Mix_FreeChunk(v.sub);
    v.sub = nullptr;
}

void SdlSoundBackend::haltChannel(ChannelId channel) {
    freeVoice(channel, true);
}

void SdlSoundBackend::releaseChannel(ChannelId channel) {
    freeVoice(channel, true);
}

void SdlSoundBackend::mixChannel(ChannelId channel, double level, double pan) {
    auto it = _voices.find(channel);
    if (it == _voices.end() || it->second.slot < 0) return;
    StereoGain g = stereoGain(level, pan);
    Slot& slot = *_slots[static_cast<std::size_t>(it->second.slot)];
    slot.gainLeft = g.left;
    slot.gainRight = g.right;
}

double SdlSoundBackend::channelPosition(ChannelId channel) const {
    auto it = _voices.find(channel);
    if (it == _voices.end()) return 0;
    const Voice& v = it->second;
    std::uint64_t bytes = v.slot < 0 ? v.frozenBytes : _slots[static_cast<std::size_t>(v.slot)]->bytes.load();
    return v.startMs + static_cast<double>(bytes) / _bytesPerMs;
}

}  // namespace plat
