#pragma once

#include <memory>
#include <optional>
#include <string>

#include "corvex/sound/FadeGain.h"
#include "platform/sound/SoundBackend.h"
#include "platform/tween/Tween.h"

namespace qm {

// One file playing on one channel: the base of a simple sound and of a complex sound's item.
// Only the sound manager creates and reads these.
class BaseSoundItemInfo {
  public:
    BaseSoundItemInfo() = default;
    virtual ~BaseSoundItemInfo() = default;
    BaseSoundItemInfo(const BaseSoundItemInfo&) = delete;
    BaseSoundItemInfo& operator=(const BaseSoundItemInfo&) = delete;

    std::string url;
    plat::ChannelId channel = plat::kNoChannel;  // the channel of the latest start, while it sounds
    double volume = 1;
    bool isPlaying = false;
    double startTime = 0;
    int lastPosition = 0;
    double panning = 0;
    int fadeInDuration = -1;
    int fadeOutDuration = -1;
    int loops = 0;
    int playedLoopCount = 0;
    std::shared_ptr<plat::Tween> fadeInTween;
    std::shared_ptr<plat::Tween> fadeOutTween;

    // The factors the fade tweens drive; the level is their product times volume and group ratio.
    FadeGain fadeInGain;
    FadeGain fadeOutGain;
    // A start asked for while the file was still loading: the position it starts from on arrival.
    std::optional<double> pendingStart;
};

}  // namespace qm
