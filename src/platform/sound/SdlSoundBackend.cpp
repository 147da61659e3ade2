/*
 * Loads sounds on worker threads and plays them through a fixed set of mixer voices. A load goes
 * from the job queue to a worker and on to the done list, both under the job mutex, and `poll`
 * then stores the result and sends the notice. Playing ties a channel to a mixer voice in two
 * tables that must agree: `_owners` by voice and `_voices` by channel. These tables and the sound
 * maps have no lock, so they belong to the thread that calls `poll`. The audio thread reaches only
 * the mixer.
 */
#include "platform/sound/SdlSoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/LoopWake.h"
#include "platform/io/FileIO.h"
#include "platform/io/Folders.h"
#include "platform/sound/SoundMix.h"

namespace plat {

namespace {
// SDL_mixer is global: one backend holds it at a time.
std::atomic<SdlSoundBackend*> g_active{nullptr};
}  // namespace

SdlSoundBackend::SdlSoundBackend(Clock& clock, int channels, std::size_t streamFromBytes)
    : SoundBackend(clock, channels), _voiceCount(std::max(1, channels)), _streamFromBytes(streamFromBytes) {
    // `hardware_concurrency` may return 0 when unknown; the clamp still gives one worker, and
    // never more than four.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < n; ++i) _workers.emplace_back([this] { work(); });
}

SdlSoundBackend::~SdlSoundBackend() {
    {
        std::lock_guard<std::mutex> lock(_jobMutex);
        // Set under the mutex, so a worker that has just checked its wait condition cannot miss
        // the wake-up below.
        _quit = true;
        _jobs.clear();
    }
    _jobCv.notify_all();
    // A worker in the middle of a decode still adds its result to `_done`, so the lists can be
    // emptied without the lock only after the joins.
    for (auto& w : _workers)
        if (w.joinable()) w.join();
    for (auto& d : _done)
        if (d.chunk) Mix_FreeChunk(d.chunk);
    _done.clear();
    for (auto& [id, d] : _finished)
        if (d.chunk) Mix_FreeChunk(d.chunk);
    _finished.clear();
    if (_open) {
        // The device stops calling us before the samples it reads go.
        Mix_HookMusic(nullptr, nullptr);
        Mix_CloseAudio();
    }
    _voices.clear();
    // Voices read straight from the chunks' sample memory, so the mixer goes before the chunks are
    // freed.
    _mixer.reset();
    for (auto& [id, chunk] : _chunks) Mix_FreeChunk(chunk);
    _chunks.clear();
    _streams.clear();
    if (_open) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Given up last, so another backend cannot claim SDL_mixer while this one is still
        // shutting it down.
        g_active = nullptr;
    }
}

// Every failure undoes the steps already taken, in reverse, and gives up the claim, so a later
// call can try again. Once open, further calls return true and leave the output as first chosen.
bool SdlSoundBackend::open(Output output) {
    if (_open) return true;
    SdlSoundBackend* expected = nullptr;
    // The claim comes before any SDL call; of two backends opening at once only one gets past
    // here.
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
    // 1024 frames at 44100 Hz make about 23 ms per device buffer.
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
    // SDL converts to the device's own format behind us; the mixer always hands it 16-bit.
    if (format != AUDIO_S16SYS || _frequency <= 0 || _outputChannels <= 0) {
        _openError = "the mixer runs an unexpected sample format";
        Log::line("Sound: " + _openError);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_active = nullptr;
        return false;
    }
    // Two bytes per sample, so 4 for stereo; every conversion between bytes and frames relies on
    // it.
    _frameBytes = 2 * _outputChannels;
    _output = output;
    _mixer = std::make_unique<SoundMixer>(_frequency, _outputChannels, _voiceCount, [] { wakeFrameLoop(); });
    _owners.assign(static_cast<std::size_t>(_voiceCount), kNoChannel);
    // Our mixer is the only thing SDL_mixer plays: it hands us the device's buffer first.
    Mix_AllocateChannels(0);
    // The hook comes after the mixer and the frame size are set, since the audio thread may call
    // it straight away.
    if (output == Output::Device) Mix_HookMusic(&SdlSoundBackend::mixToDevice, this);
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
    // Counts a file once per loaded sound; plays of it share the same bytes and add nothing.
    for (auto& [id, s] : self->_streams) n += s.bytes->size();
    return n;
}

// Runs on the audio thread. SDL counts in bytes, the mixer in frames: 4096 bytes of stereo are
// 1024 frames.
void SdlSoundBackend::mixToDevice(void* self, std::uint8_t* stream, int len) {
    auto* backend = static_cast<SdlSoundBackend*>(self);
    if (len <= 0 || !backend->_mixer) return;
    backend->_mixer->render(reinterpret_cast<std::int16_t*>(stream),
                            static_cast<std::size_t>(len) / static_cast<std::size_t>(backend->_frameBytes));
}

void SdlSoundBackend::mixByHand(std::int16_t* out, std::size_t frames) {
    if (_open && _output == Output::ByHand) {
        _mixer->render(out, frames);
        return;
    }
    std::fill(out, out + frames * static_cast<std::size_t>(std::max(1, _outputChannels)), std::int16_t{0});
}

// Runs on a worker without the job mutex. It leaves one outcome in `done`: a file to stream, a
// decoded chunk, or an error with neither.
void SdlSoundBackend::decode(const LoadJob& job, LoadDone& done) {
    // Through the common reader: regular files only, never waiting on a pipe, and no more
    // than the cap, so a path naming an endless device cannot eat the memory.
    auto bytes = std::make_shared<Bytes>();
    if (!FileIO::readFile(job.path, *bytes, done.error, kMaxSoundFileBytes)) return;  // done.error says why
    if (job.rate > 0 && bytes->size() >= _streamFromBytes) {
        std::string why;
        // This stream only proves that the file can be streamed and measures it. It is dropped
        // here, and each play opens its own with the length already known.
        if (auto stream = Mp3Stream::open(bytes, job.rate, why)) {
            done.streamed = bytes;
            done.streamedMs = stream->lengthMs();
            return;
        }
        Log::line("Sound: " + job.path + " is decoded whole (" + why + ")");
    }
    // SDL reads from `bytes` without copying, so they must live until the decode ends. The size
    // cap keeps the cast to int in range.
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
        // The 1 makes SDL_mixer close `rw` itself, on failure too.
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
            // Checked before the queue, so quitting drops the jobs that are left.
            if (_quit) break;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Raised under the same lock that takes the job, so `waitForLoads` cannot see an empty
            // queue and no busy worker while this job is in hand.
            ++_busy;
        }
        LoadDone done{job.sound, nullptr, {}, nullptr, 0};
        decode(job, done);
        {
            std::lock_guard<std::mutex> lock(_jobMutex);
            // Stored before the count drops, so whoever waited for the loads finds the result at
            // the next `poll`.
            _done.push_back(std::move(done));
            --_busy;
        }
        _idleCv.notify_all();
        // Wakes the main loop so that the result is picked up soon.
        wakeFrameLoop();
    }
    // SDL keeps per-thread error text; only its own threads free it by themselves.
    SDL_TLSCleanup();
}

// Returns once nothing is queued or being decoded, or when the backend is quitting.
void SdlSoundBackend::waitForLoads() {
    std::unique_lock<std::mutex> lock(_jobMutex);
    _idleCv.wait(lock, [this] { return _quit || (_jobs.empty() && _busy == 0); });
}

// `_wanted` marks the sound as still asked for, `_pending` holds back the notices of later ids
// until this one is settled.
void SdlSoundBackend::startLoad(SoundId sound, const std::string& path) {
    _wanted.insert(sound);
    _pending.insert(sound);
    {
        std::lock_guard<std::mutex> lock(_jobMutex);
        // Streams decode to 16-bit stereo: only for a stereo device.
        const int rate = _open && _outputChannels == 2 ? _frequency : 0;
        _jobs.push_back(LoadJob{sound, Folders::inApp(path).string(), rate});
    }
    _jobCv.notify_one();
}

// Catches a load at whatever stage it is: queued, decoded but held back, or stored. One being
// decoded cannot be called back; it is missing from `_wanted`, so `poll` throws its result away.
// No voice may still be playing the chunk, as the mixer reads its memory directly.
void SdlSoundBackend::freeSound(SoundId sound) {
    _wanted.erase(sound);
    // Also lets finished loads with higher ids go out, which would otherwise wait for this one.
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
    // 176400 bytes at 4 per frame are 44100 frames, which is 1000 ms at 44100 Hz.
    return chunk ? msOf(chunk->alen / static_cast<Uint32>(_frameBytes)) : 0;
}

void SdlSoundBackend::poll() {
    std::vector<LoadDone> done;
    {
        std::lock_guard<std::mutex> lock(_jobMutex);
        // Swapping keeps the lock short, and no notice is sent while holding it.
        done.swap(_done);
    }
    for (LoadDone& d : done) {
        if (!_wanted.count(d.sound)) {  // unloaded while decoding
            if (d.chunk) Mix_FreeChunk(d.chunk);
            continue;
        }
        _finished.emplace(d.sound, std::move(d));
    }
    // Sends notices in rising id order. If 6 is finished while 5 is pending, the loop stops; once
    // 5 arrives, both go out, 5 first. The first entry is looked up afresh each round and removed
    // before its notice, so a listener may load or free sounds.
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
    if (!_mixer) return;
    for (const SoundMixer::Ended& e : _mixer->takeEnded()) {
        auto it = _voices.find(e.tag);
        // Stopped by us meanwhile, or a play that went on at its end and ran out untaken.
        if (it == _voices.end() || it->second.voice < 0 || it->second.wentOn) continue;
        // Noted before the notice, so that `takeOver` already works when called in answer to it.
        it->second.wentOn = e.wentOn;
        notifyEnded(e.tag);
    }
}

// Fails when the sound is not loaded or the start lies at or past its end; `NoVoice` means that
// all voices are busy. Nothing is changed until every check has passed.
SoundBackend::StartResult SdlSoundBackend::startChannel(ChannelId channel, SoundId sound, double startMs) {
    auto chunkIt = _chunks.find(sound);
    auto streamIt = _streams.find(sound);
    if (!_open || (chunkIt == _chunks.end() && streamIt == _streams.end())) return StartResult::Failed;

    // Voices without an owner come first; a finished play loses its voice only when none of those
    // is left.
    int index = -1;
    for (int i = 0; i < _voiceCount && index < 0; ++i)
        if (_owners[static_cast<std::size_t>(i)] == kNoChannel) index = i;
    // A play that has finished on the audio thread but whose notice is still queued leaves its
    // voice free: take it, keeping the old play's final position.
    for (int i = 0; i < _voiceCount && index < 0; ++i)
        if (!_mixer->isActive(i)) index = i;
    if (index < 0) return StartResult::NoVoice;
    const auto slot = static_cast<std::size_t>(index);

    std::shared_ptr<Mp3Stream> stream;
    std::size_t frames = 0, from = 0;
    if (chunkIt != _chunks.end()) {
        frames = chunkIt->second->alen / static_cast<Uint32>(_frameBytes);
        from = frameAt(startMs);
        if (from >= frames) return StartResult::Failed;
    } else {
        const Streamed& s = streamIt->second;
        if (startMs >= s.lengthMs) return StartResult::Failed;
        std::string why;
        // Every play needs its own decoder position. Passing the stored length spares scanning the
        // file again.
        stream = Mp3Stream::open(s.bytes, _frequency, why, s.lengthMs);
        if (!stream) {
            Log::line("Sound: cannot stream " + pathOf(sound) + ": " + why);
            return StartResult::Failed;
        }
        if (startMs > 0) stream->seekMs(startMs);
    }

    if (_owners[slot] != kNoChannel) {
        auto old = _voices.find(_owners[slot]);
        if (old != _voices.end()) {
            // Read before the mixer starts the new play, which would replace the voice's progress.
            // With voice -1 the old channel reports this position from then on and no longer
            // affects the mixer.
            old->second.frozenMs = channelPosition(old->first);
            old->second.voice = -1;
        }
    }
    if (stream)
        _mixer->start(index, channel, std::move(stream));
    else
        _mixer->start(index, channel, reinterpret_cast<const std::int16_t*>(chunkIt->second->abuf), frames,
                      from);
    _owners[slot] = channel;
    _voices[channel] = Voice{index, startMs, 0, false};
    return StartResult::Started;
}

// Rounds down and treats negative times as 0: at 44100 Hz, 10 ms is frame 441 and 0.5 ms is frame
// 22.
std::size_t SdlSoundBackend::frameAt(double ms) const {
    return static_cast<std::size_t>(std::floor(std::max(0.0, ms) * _frequency / 1000.0));
}

// Does nothing for an unknown channel, so halting and then releasing the same one is fine.
void SdlSoundBackend::freeVoice(ChannelId channel) {
    auto it = _voices.find(channel);
    if (it == _voices.end()) return;
    const int voice = it->second.voice;
    _voices.erase(it);
    // A channel whose voice went to another play must not stop that play.
    if (voice < 0 || _owners[static_cast<std::size_t>(voice)] != channel) return;
    _owners[static_cast<std::size_t>(voice)] = kNoChannel;
    _mixer->stop(voice);
}

void SdlSoundBackend::haltChannel(ChannelId channel) {
    freeVoice(channel);
}

void SdlSoundBackend::releaseChannel(ChannelId channel) {
    freeVoice(channel);
}

void SdlSoundBackend::mixChannel(ChannelId channel, double level, double pan) {
    auto it = _voices.find(channel);
    // A channel that lost its voice is skipped, or its level would be applied to the play now
    // using it.
    if (it == _voices.end() || it->second.voice < 0) return;
    _mixer->setGain(it->second.voice, stereoGain(level, pan));
}

// Adds what the voice has played to the start position: started at 500 ms with 22050 frames played
// at 44100 Hz gives 1000 ms. Unknown channels report 0.
double SdlSoundBackend::channelPosition(ChannelId channel) const {
    auto it = _voices.find(channel);
    if (it == _voices.end()) return 0;
    const Voice& v = it->second;
    if (v.voice < 0) return v.frozenMs;
    const SoundMixer::Progress p = _mixer->progress(v.voice);
    // Past its seam the voice plays the next play already; this one stays at its end.
    return v.startMs + msOf(p.wentOn ? p.seamAt : p.played);
}

// Prepares the seamless continuation ahead of the end. A decoded sound just gets the frame to jump
// to; a streamed one gets a second decoder, already opened and moved to `fromMs`, because the
// first is still playing. False means that no continuation was set up.
bool SdlSoundBackend::goOnAtEnd(ChannelId channel, double fromMs) {
    auto it = _voices.find(channel);
    const ChannelRecord* record = channelRecord(channel);
    if (it == _voices.end() || it->second.voice < 0 || !record) return false;
    const int voice = it->second.voice;
    if (_chunks.count(record->sound)) return _mixer->goOnAt(voice, frameAt(fromMs));
    auto s = _streams.find(record->sound);
    if (s == _streams.end() || fromMs >= s->second.lengthMs) return false;
    std::string why;
    auto next = Mp3Stream::open(s->second.bytes, _frequency, why, s->second.lengthMs);
    if (!next) return false;
    if (fromMs > 0) next->seekMs(fromMs);
    return _mixer->goOnInto(voice, std::move(next));
}

// True from the `poll` that reported the seam until the voice is taken over, freed or given to
// another play.
bool SdlSoundBackend::wentOn(ChannelId channel) const {
    auto it = _voices.find(channel);
    return it != _voices.end() && it->second.voice >= 0 && it->second.wentOn;
}

// Hands a voice that is already playing past its seam to the new channel without restarting it, so
// there is no gap. It works only after `poll` has marked `from` as gone on, and a refusal changes
// nothing in the tables.
bool SdlSoundBackend::takeOver(ChannelId channel, ChannelId from, double startMs) {
    auto it = _voices.find(from);
    if (it == _voices.end() || it->second.voice < 0 || !it->second.wentOn) return false;
    const int voice = it->second.voice;
    if (_owners[static_cast<std::size_t>(voice)] != from || !_mixer->retag(voice, channel)) return false;
    _owners[static_cast<std::size_t>(voice)] = channel;
    // With its entry gone, a later halt or release of `from` finds nothing and leaves the voice to
    // its new owner.
    _voices.erase(it);
    _voices[channel] = Voice{voice, startMs, 0, false};
    return true;
}

}  // namespace plat
