#pragma once

#include <string>

#include "platform/core/Event.h"

namespace qm {

class SoundEvent : public plat::Event {
  public:
    static inline const std::string PLAY = "SoundEvent_Play";
    static inline const std::string STOP = "SoundEvent_Stop";
    static inline const std::string UPDATE_VOLUME = "SoundEvent_UpdateVolume";
    static inline const std::string SFX_VOLUME = "SoundEvent_SfxVolume";
    static inline const std::string MUSIC_VOLUME = "SoundEvent_MusicVolume";

    SoundEvent(std::string type, std::string soundName = "", double volume = 1, unsigned loop = 0)
        : plat::Event(std::move(type)), _soundName(std::move(soundName)), _volume(volume), _loop(loop) {}

    const std::string& soundName() const { return _soundName; }
    double volume() const { return _volume; }
    unsigned loop() const { return _loop; }

  private:
    std::string _soundName;
    double _volume;
    unsigned _loop;
};

}  // namespace qm
