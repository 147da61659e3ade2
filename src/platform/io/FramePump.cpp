#include "platform/io/FramePump.h"

namespace plat {

FramePump::FramePump(Clock& clock, std::function<void()> fn, const Trackable* life,
                     std::function<bool()> busy)
    : _clock(clock), _fn(std::move(fn)), _busy(std::move(busy)), _life(life) {}

FramePump::~FramePump() {
    detach();
}

void FramePump::ensure() {
    if (_id && _clock.hasFrameHandler(_id)) return;
    _id = _clock.addFrameHandler([this](double) { _fn(); }, this, _life, _busy);
}

void FramePump::detach() {
    if (_id) _clock.removeFrameHandler(_id);
    _id = 0;
}

}  // namespace plat
