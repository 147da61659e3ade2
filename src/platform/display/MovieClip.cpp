#include "platform/display/MovieClip.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenEngine.h"

namespace plat {

MovieClip::MovieClip(std::vector<TexturePtr> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), _frames(std::move(frames)), _fps(fps > 0 ? fps : 0) {}

MovieClip::~MovieClip() {
    Juggler::main().remove(this);
}

void MovieClip::setFps(double fps) {
    _fps = fps > 0 ? fps : 0;
    _time = _fps > 0 ? _current / _fps : 0;
}

void MovieClip::play() {
    if (isComplete()) {
        _time = 0;
        showFrame(0);
    }
    _playing = true;
}

void MovieClip::pause() {
    _playing = false;
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

void MovieClip::setCurrentFrame(int frame) {
    if (_frames.empty()) return;
    frame = std::clamp(frame, 0, numFrames() - 1);
    _time = _fps > 0 ? frame / _fps : 0;
    showFrame(frame);
}

void MovieClip::showFrame(int frame) {
    _current = frame;
    setTexture(_frames[frame]);
}

void MovieClip::advanceTime(double seconds) {
    if (!_playing || _frames.empty() || _fps <= 0 || !(seconds > 0) || isDisposed()) return;
    // A tween moving the frame has the say.
    if (TweenEngine::main().isTweening(this, "currentFrame")) return;
    const double total = totalTime();
    _time += seconds;
    // Frame steps add up with rounding error; a hair short of the end is the end.
    if (std::abs(_time - total) < 1e-9) _time = total;
    bool completed = false;
    if (_time >= total) {
        completed = true;
        if (_loop) {
            _time = std::fmod(_time, total);
        } else {
            _time = total;
            _playing = false;
        }
    }
    int frame = _time >= total ? numFrames() - 1 : static_cast<int>(std::floor(_time * _fps + 1e-9));
    showFrame(std::clamp(frame, 0, numFrames() - 1));
    if (completed) dispatchEventWith(COMPLETE);
}

bool MovieClip::getTweenValue(std::string_view property, double& out) const {
    if (property == "currentFrame") {
        out = _current;
        return true;
    }
    return Image::getTweenValue(property, out);
}

bool MovieClip::setTweenValue(std::string_view property, double value) {
    if (property == "currentFrame") {
        if (std::isfinite(value)) setCurrentFrame(static_cast<int>(std::trunc(value)));
        return true;
    }
    return Image::setTweenValue(property, value);
}

}  // namespace plat
