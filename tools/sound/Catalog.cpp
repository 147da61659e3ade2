#include "Catalog.h"

#include <algorithm>
#include <stdexcept>

#include "Effects.h"
#include "Music.h"

namespace snd {

namespace {
constexpr int kMusicKbps = 128;
constexpr int kEffectKbps = 96;
}  // namespace

const std::vector<SoundSpec>& catalog() {
    static const std::vector<SoundSpec> list = {
        // Music: the theme is 26 bars at 120 bpm, the intro 8 bars at 96 bpm.
        {"Main_Theme", 52.0, 2, kMusicKbps, true, music::mainTheme},
        {"Intro", 20.0, 2, kMusicKbps, false, music::intro},
        // In-game effects.
        {"4way_fling", 1.0, 1, kEffectKbps, false, fx::fourWayFling},
        {"4way_plant", 0.7, 1, kEffectKbps, false, fx::fourWayPlant},
        {"Bubble_loop", 4.0, 1, kEffectKbps, true, fx::bubbleLoop},
        {"Coin_collect_1", 0.6, 1, kEffectKbps, false, fx::coinCollect},
        {"Freeze", 1.6, 1, kEffectKbps, false, fx::freeze},
        {"Pipe_1", 1.4, 1, kEffectKbps, false, fx::pipeFill1},
        {"Pipe_2", 1.4, 1, kEffectKbps, false, fx::pipeFill2},
        {"Pipe_3", 1.4, 1, kEffectKbps, false, fx::pipeFill3},
        {"Pipe_4", 1.4, 1, kEffectKbps, false, fx::pipeFill4},
        {"Pipe_Fling", 0.95, 1, kEffectKbps, false, fx::pipeFling},
        {"Pipe_Jitter", 0.09, 1, kEffectKbps, false, fx::pipeJitter},
        {"Pipe_turn", 0.42, 1, kEffectKbps, false, fx::pipeTurn},
        {"Rush_Effect", 0.8, 1, kEffectKbps, false, fx::rush},
        {"Star_Add", 0.7, 1, kEffectKbps, false, fx::starAdd},
        {"Star_lose", 0.6, 1, kEffectKbps, false, fx::starLose},
        {"Steam", 1.3, 1, kEffectKbps, false, fx::steam},
        {"Time", 1.3, 1, kEffectKbps, false, fx::timeBonus},
        {"Timer_Run_out", 0.65, 1, kEffectKbps, false, fx::timerRunOut},
        {"Valve_turn", 1.15, 1, kEffectKbps, false, fx::valveTurn},
        {"Level_Completed", 1.6, 1, kEffectKbps, false, music::levelCompleted},
        {"Level_Failed", 2.2, 1, kEffectKbps, false, music::levelFailed},
        {"go", 0.8, 1, kEffectKbps, false, music::go},
        {"fish_move", 0.55, 1, kEffectKbps, false, fx::fishMove},
        // Popup, menu and end-screen effects.
        {"Counter_sound", 0.018, 1, kEffectKbps, false, fx::counterTick},
        {"Starburst", 1.3, 1, kEffectKbps, false, fx::starburst},
        {"Level_unlock_1", 1.5, 1, kEffectKbps, false, music::levelUnlock1},
        {"Level_unlock_2", 1.5, 1, kEffectKbps, false, music::levelUnlock2},
        {"Wheel_Click", 0.035, 1, kEffectKbps, false, fx::wheelClick},
        {"Wheel_Lose", 1.6, 1, kEffectKbps, false, music::wheelLose},
        {"Wheel_Win", 2.2, 1, kEffectKbps, false, music::wheelWin},
        {"World_Unlock", 2.6, 1, kEffectKbps, false, music::worldUnlock},
        {"Blip_Select", 0.15, 1, kEffectKbps, false, fx::blipSelect},
        {"Coin_collect_btn", 0.5, 1, kEffectKbps, false, fx::coinCollectButton},
        {"EndScreen_Sad", 3.0, 1, kEffectKbps, false, music::endScreenSad},
        {"EndScreen_TwoStar", 2.4, 1, kEffectKbps, false, music::endScreenTwoStar},
        {"EndScreen_Hiscore", 3.6, 1, kEffectKbps, false, music::endScreenHiscore},
    };
    return list;
}

Clip renderSound(const SoundSpec& spec) {
    Clip clip(spec.channels, toSamples(spec.seconds));
    Rng rng = Rng::forName(spec.name);
    spec.render(clip, rng);
    if (clip.frames() != toSamples(spec.seconds) || clip.channelCount() != spec.channels)
        throw std::runtime_error(std::string(spec.name) + ": renderer changed the clip's shape");
    // Both edges end at silence. For loops the content already flows from end to start; the
    // few milliseconds of ramp only hide the restart gap of the player, which would otherwise
    // cut a waveform mid-swing and click.
    if (spec.loops)
        fadeEdges(clip, toSamples(0.004), toSamples(0.004));
    else if (spec.channels == 2)
        fadeEdges(clip, toSamples(0.005), toSamples(0.4));
    else
        fadeEdges(clip, toSamples(0.0005), toSamples(std::min(0.005, spec.seconds / 4)));
    normalisePeak(clip, kPeakDbfs);
    return clip;
}

}  // namespace snd
