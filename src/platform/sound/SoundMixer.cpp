/*
 * Mixes a fixed set of voices into 16-bit output. Control calls such as start, goOnAt, retag and
 * stop change a voice under the mutex that render also holds, so each takes effect between two
 * renders. render works block by block: every active voice adds its frames to a float bus, and the
 * master turns the sum into samples. Ends and seams met on the way are queued in _ended with the
 * voice's tag, until takeEnded collects them. Streams no longer needed are set aside for
 * destruction outside the lock.
 */
#include "platform/sound/SoundMixer.h"

#include <algorithm>

#include "platform/sound/Mp3Stream.h"

namespace plat {

// A voice plays either samples, which it only points to and which must outlive it, or a stream,
// which it shares. The positions count frames, not single samples.
struct SoundMixer::Voice {
    bool active = false;
    // The caller's own mark for the play, handed back in Ended.
    std::uint64_t tag = 0;
    // Decoded samples, or a stream.
    const std::int16_t* samples = nullptr;
    std::size_t frames = 0;
    std::size_t pos = 0;
    std::shared_ptr<Mp3Stream> stream;
    // Where it goes on at its end.
    bool goesOn = false;
    std::size_t goOnFrom = 0;
    std::shared_ptr<Mp3Stream> next;
    // A stream left at a seam: freed on the main thread, not while rendering.
    std::shared_ptr<Mp3Stream> spent;
    float gains[2] = {1, 1};
    // Frames mixed since the start, running on across a seam until retag.
    std::uint64_t played = 0;
    bool wentOn = false;
    // The value of played at the latest seam.
    std::uint64_t seamAt = 0;
};

SoundMixer::SoundMixer(int rate, int channels, int voices, std::function<void()> onEnded)
    : _rate(std::max(1, rate)),
      _channels(std::max(1, channels)),
      _voiceCount(std::max(1, voices)),
      _voices(static_cast<std::size_t>(_voiceCount)),
      _bus(kBlockFrames * static_cast<std::size_t>(_channels)),
      _streamBuffer(kBlockFrames * 2),
      _master(_rate),
      _onEnded(std::move(onEnded)) {
    // Room for four entries per voice, so that render seldom has to allocate while it holds the
    // lock; 32 voices give 128.
    _ended.reserve(_voices.size() * 4);
}

SoundMixer::~SoundMixer() = default;

SoundMixer::Voice* SoundMixer::at(int voice) {
    return voice < 0 || voice >= _voiceCount ? nullptr : &_voices[static_cast<std::size_t>(voice)];
}

// Needs the mutex held. Callers declare `old` before their lock guard: locals are destroyed in
// reverse order, so the old contents go after the unlock. The voice comes back with defaults,
// gains of 1 included.
SoundMixer::Voice* SoundMixer::clear(int voice, Voice& old) {
    Voice* v = at(voice);
    if (!v) return nullptr;
    old = std::move(*v);
    *v = Voice{};
    return v;
}

void SoundMixer::start(int voice, std::uint64_t tag, const std::int16_t* samples, std::size_t frames,
                       std::size_t from) {
    Voice old;  // whatever it held is freed after the lock
    std::lock_guard<std::mutex> lock(_mutex);
    Voice* v = clear(voice, old);
    if (!v) return;
    // A null pointer or a start at or past the end leaves the voice idle, and no Ended entry is
    // queued for it.
    v->active = samples && from < frames;
    v->tag = tag;
    v->samples = samples;
    v->frames = frames;
    v->pos = from;
}

void SoundMixer::start(int voice, std::uint64_t tag, std::shared_ptr<Mp3Stream> stream) {
    Voice old;
    std::lock_guard<std::mutex> lock(_mutex);
    Voice* v = clear(voice, old);
    if (!v) return;
    // Streams deliver two channels and are played only on a stereo output; otherwise the voice
    // stays idle and takeEnded drops the stream.
    v->active = stream && _channels == 2 && !stream->atEnd();
    v->tag = tag;
    v->stream = std::move(stream);
}

bool SoundMixer::goOnAt(int voice, std::size_t from) {
    std::lock_guard<std::mutex> lock(_mutex);
    Voice* v = at(voice);
    // At least one frame must remain after the jump. The request is used up at the seam, so each
    // further loop needs a new call.
    if (!v || !v->active || !v->samples || from >= v->frames) return false;
    v->goesOn = true;
    v->goOnFrom = from;
    return true;
}

bool SoundMixer::goOnInto(int voice, std::shared_ptr<Mp3Stream> next) {
    // Holds a follower set by an earlier call, which is then freed after the unlock.
    std::shared_ptr<Mp3Stream> old;
    std::lock_guard<std::mutex> lock(_mutex);
    Voice* v = at(voice);
    if (!v || !v->active || !v->stream || !next || next->atEnd()) return false;
    old = std::move(v->next);
    v->next = std::move(next);
    v->goesOn = true;
    return true;
}

bool SoundMixer::retag(int voice, std::uint64_t tag) {
    std::lock_guard<std::mutex> lock(_mutex);
    Voice* v = at(voice);
    // Refused before the seam, and also when the voice went on but has run out since.
    if (!v || !v->active || !v->wentOn) return false;
    v->tag = tag;
    // Makes the count start at the seam: with the seam at 1000 and 1300 frames played, the new
    // play stands at 300.
    v->played -= v->seamAt;
    v->wentOn = false;
    v->seamAt = 0;
    return true;
}

void SoundMixer::stop(int voice) {
    Voice old;
    std::lock_guard<std::mutex> lock(_mutex);
    clear(voice, old);
}

void SoundMixer::setGain(int voice, StereoGain gain) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (Voice* v = at(voice)) {
        v->gains[0] = gain.left;
        v->gains[1] = gain.right;
    }
}

SoundMixer::Progress SoundMixer::progress(int voice) const {
    std::lock_guard<std::mutex> lock(_mutex);
    if (voice < 0 || voice >= _voiceCount) return {};
    const Voice& v = _voices[static_cast<std::size_t>(voice)];
    return Progress{v.active, v.played, v.wentOn, v.seamAt};
}

std::vector<SoundMixer::Ended> SoundMixer::takeEnded() {
    std::vector<Ended> out;
    // Declared before the lock, so the streams are destroyed after it is released and render does
    // not wait for that.
    std::vector<std::shared_ptr<Mp3Stream>> spent;
    std::lock_guard<std::mutex> lock(_mutex);
    out.swap(_ended);
    // The swap left a vector without the reserved room.
    _ended.reserve(_voices.size() * 4);
    for (Voice& v : _voices) {
        if (v.spent) spent.push_back(std::move(v.spent));
        if (!v.active && v.stream) spent.push_back(std::move(v.stream));
    }
    return out;
}

void SoundMixer::render(std::int16_t* out, std::size_t frames) {
    bool ended = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const std::size_t before = _ended.size();
        for (std::size_t done = 0; done < frames;) {
            // The bus holds kBlockFrames at most, so longer requests are cut into blocks and the
            // last one takes the rest.
            const std::size_t n = std::min(kBlockFrames, frames - done);
            renderBlock(out + done * static_cast<std::size_t>(_channels), n);
            done += n;
        }
        ended = _ended.size() != before;
    }
    // Called after the unlock, so the callback may use the mixer without a deadlock, and once per
    // render however many voices ended.
    if (ended && _onEnded) _onEnded();
}

void SoundMixer::renderBlock(std::int16_t* out, std::size_t frames) {
    std::fill(_bus.begin(), _bus.begin() + static_cast<std::ptrdiff_t>(frames * _channels), 0.0f);
    for (Voice& v : _voices) {
        std::size_t at = 0;
        // One block can hold both sides of a seam. With 512 frames wanted and 200 left, the first
        // pass mixes 200 and the second puts 312 from the new position right behind them.
        while (v.active && at < frames) {
            at += mixVoice(v, at, frames - at);
            // A voice that ends exactly on the block's edge is noticed in the next block, where
            // mixVoice returns 0.
            if (at >= frames) break;
            // The voice's samples ran out inside this block.
            if (v.goesOn) {
                v.goesOn = false;
                v.wentOn = true;
                v.seamAt = v.played;
                if (v.stream) {
                    v.spent = std::move(v.stream);
                    v.stream = std::move(v.next);
                } else {
                    v.pos = v.goOnFrom;
                }
                _ended.push_back(Ended{v.tag, true});
            } else {
                // The rest of the block stays as the other voices left it, so this one simply
                // falls silent.
                v.active = false;
                _ended.push_back(Ended{v.tag, false});
            }
        }
    }
    _master.process(_bus.data(), out, frames, _channels);
}

std::size_t SoundMixer::mixVoice(Voice& v, std::size_t at, std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(_channels);
    float* bus = _bus.data() + at * channels;
    const float mean = (v.gains[0] + v.gains[1]) * 0.5f;
    const float scale = 1.0f / 32768.0f;
    const std::int16_t* src = nullptr;
    std::size_t got = 0;
    std::size_t srcChannels = channels;
    if (v.stream) {
        // The stream counts in bytes, and a stereo frame of 16-bit samples takes 4: 1024 frames
        // ask for 4096 bytes.
        if (!v.stream->atEnd()) got = v.stream->read(_streamBuffer.data(), frames * 4) / 4;
        src = _streamBuffer.data();
        srcChannels = 2;
    } else {
        // The inner min keeps the unsigned subtraction from wrapping. With 1000 frames, position
        // 900 and 256 wanted, 100 are mixed.
        got = std::min(frames, v.frames - std::min(v.pos, v.frames));
        src = v.samples + v.pos * channels;
        v.pos += got;
    }
    if (srcChannels == 2 && channels == 2) {
        const float l = v.gains[0] * scale, r = v.gains[1] * scale;
        for (std::size_t i = 0; i < got; ++i) {
            // Added, not assigned, as other voices share the bus; sums beyond full scale are left
            // to the master's limiter.
            bus[2 * i] += src[2 * i] * l;
            bus[2 * i + 1] += src[2 * i + 1] * r;
        }
    } else {
        // Channel 0 is left, 1 right; any further channel (and a mono output) takes the mean.
        for (std::size_t i = 0; i < got; ++i)
            for (std::size_t c = 0; c < channels; ++c) {
                // A voice panned fully left, with gains 1 and 0, therefore sounds at 0.5 on a mono
                // output.
                const float g = channels == 1 ? mean : c < 2 ? v.gains[c] : mean;
                bus[i * channels + c] += src[i * srcChannels + std::min(c, srcChannels - 1)] * g * scale;
            }
    }
    v.played += got;
    // Fewer than asked only at the end (a stream reads on until it has them or is done).
    return got;
}

}  // namespace plat
