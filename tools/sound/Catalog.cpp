#include "Catalog.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Effects.h"
#include "Music.h"
#include "dsp/Dynamics.h"
#include "dsp/Loudness.h"
#include "platform/sound/SoundMix.h"

namespace snd {

namespace {
constexpr int kMusicKbps = 128;
constexpr int kEffectKbps = 96;

// The game's master bus: its gain, and the level where its limiter begins to bend peaks.
constexpr double kMasterGainDb = plat::MasterBus::kGainDb;
constexpr double kLimiterStartDb = plat::MasterBus::kCeilingDb - plat::MasterBus::kKneeDb / 2;
// Room under full scale for what the encoder adds to peaks.
constexpr double kFilePeakDb = -1.0;

// The plan, as heard (the loudest 400 ms at the output):
//   jingles, the loudest:        -15 to -18
//   warnings, clear:             -19 (the last seconds' tick), -20 (the heat meter)
//   game effects:                -18 to -22
//   music, under the effects:    -21 (intro, alone), -23 (theme; -29 under a level, at 0.5)
//   short UI ticks, quiet:       -25 to -33 (the score counter ticks 40 times a second)
// The callers' levels stay as they are (jingles at 0.3, pipes at 1.5): the files take them up.
}  // namespace

const std::vector<SoundSpec>& catalog() {
    static const std::vector<SoundSpec> list = {
        // Music: the theme is 26 bars at 120 bpm, the intro 8 bars at 96 bpm.
        {"Main_Theme", 52.0, 2, kMusicKbps, true, music::mainTheme, -23, 1},
        {"Intro", 20.0, 2, kMusicKbps, false, music::intro, -21, 1},
        // In-game effects.
        {"4way_fling", 1.0, 1, kEffectKbps, false, fx::fourWayFling, -20, 1},
        {"4way_plant", 0.7, 1, kEffectKbps, false, fx::fourWayPlant, -20, 1},
        {"Bubble_loop", 4.0, 1, kEffectKbps, true, fx::bubbleLoop, -22, 1},
        {"Coin_collect_1", 0.6, 1, kEffectKbps, false, fx::coinCollect, -19, 1},
        {"Freeze", 1.6, 1, kEffectKbps, false, fx::freeze, -18, 1},
        {"Pipe_1", 1.4, 1, kEffectKbps, false, fx::pipeFill1, -21, 1.5},
        {"Pipe_2", 1.4, 1, kEffectKbps, false, fx::pipeFill2, -21, 1.5},
        {"Pipe_3", 1.4, 1, kEffectKbps, false, fx::pipeFill3, -21, 1.5},
        {"Pipe_4", 1.4, 1, kEffectKbps, false, fx::pipeFill4, -21, 1.5},
        {"Pipe_Fling", 0.95, 1, kEffectKbps, false, fx::pipeFling, -20, 0.3},
        {"Pipe_Jitter", 0.09, 1, kEffectKbps, false, fx::pipeJitter, -28.5, 0.3},
        {"Pipe_turn", 0.42, 1, kEffectKbps, false, fx::pipeTurn, -22.5, 0.7},
        {"Rush_Effect", 0.8, 1, kEffectKbps, false, fx::rush, -20, 1},
        {"Star_Add", 0.7, 1, kEffectKbps, false, fx::starAdd, -19, 1},
        {"Star_lose", 0.6, 1, kEffectKbps, false, fx::starLose, -20, 0.3},
        {"Steam", 1.3, 1, kEffectKbps, false, fx::steam, -22, 1},
        {"Time", 1.3, 1, kEffectKbps, false, fx::timeBonus, -18, 1},
        {"Timer_Run_out", 0.65, 1, kEffectKbps, false, fx::timerRunOut, -19, 1},
        {"Valve_turn", 1.15, 1, kEffectKbps, false, fx::valveTurn, -21, 1},
        {"Level_Completed", 1.6, 1, kEffectKbps, false, music::levelCompleted, -16, 0.3},
        {"Level_Failed", 2.2, 1, kEffectKbps, false, music::levelFailed, -17, 0.3},
        {"go", 0.8, 1, kEffectKbps, false, music::go, -17, 0.3},
        {"fish_move", 0.55, 1, kEffectKbps, false, fx::fishMove, -22, 1},
        // Popup, menu and end-screen effects.
        {"Counter_sound", 0.018, 1, kEffectKbps, false, fx::counterTick, -33, 0.2},
        {"Starburst", 1.3, 1, kEffectKbps, false, fx::starburst, -20, 1.5},
        {"Level_unlock_1", 1.5, 1, kEffectKbps, false, music::levelUnlock1, -18, 0.3},
        {"Level_unlock_2", 1.5, 1, kEffectKbps, false, music::levelUnlock2, -18, 0.3},
        {"Wheel_Click", 0.035, 1, kEffectKbps, false, fx::wheelClick, -33, 0.2},
        {"Wheel_Lose", 1.6, 1, kEffectKbps, false, music::wheelLose, -17, 1},
        {"Wheel_Win", 2.2, 1, kEffectKbps, false, music::wheelWin, -16, 0.4},
        {"World_Unlock", 2.6, 1, kEffectKbps, false, music::worldUnlock, -16, 0.3},
        {"Blip_Select", 0.15, 1, kEffectKbps, false, fx::blipSelect, -25, 0.3},
        {"Coin_collect_btn", 0.5, 1, kEffectKbps, false, fx::coinCollectButton, -22, 1},
        {"EndScreen_Sad", 3.0, 1, kEffectKbps, false, music::endScreenSad, -17, 0.4},
        {"EndScreen_TwoStar", 2.4, 1, kEffectKbps, false, music::endScreenTwoStar, -16, 0.4},
        {"EndScreen_Hiscore", 3.6, 1, kEffectKbps, false, music::endScreenHiscore, -15, 1.5},
    };
    return list;
}

double fileLufs(const SoundSpec& spec) {
    return spec.heardLufs - gainToDb(spec.playedAt) - kMasterGainDb;
}

double peakCeilingDb(const SoundSpec& spec) {
    return std::min(kFilePeakDb, kLimiterStartDb - gainToDb(spec.playedAt) - kMasterGainDb);
}

namespace {

// Levels the clip to its planned loudness; where that would lift a peak over its ceiling, the
// peaks are limited and the level found again. Two rounds more at most: a sound whose loudness
// lies in its peaks would only be squashed further (the plan gives such sounds a level they
// reach with little limiting, and the check holds them to it).
void level(Clip& clip, const SoundSpec& spec) {
    for (int round = 0; round < 3; ++round) {
        const double lufs = loudestMomentary(clip, spec.loops);
        if (lufs <= -150.0) return;  // silent
        const double gainDb = fileLufs(spec) - lufs;
        if (std::fabs(gainDb) < 0.05) return;
        relevel(clip, spec, gainDb);
    }
}

}  // namespace

void relevel(Clip& clip, const SoundSpec& spec, double db) {
    scale(clip, static_cast<float>(dbToGain(db)));
    const double ceiling = peakCeilingDb(spec);
    if (gainToDb(peak(clip)) <= ceiling) return;
    // A loop's limiter would leave a seam: a loop must fit its plan as it is.
    if (spec.loops)
        throw std::runtime_error(std::string(spec.name) + ": a loop too loud for its peak ceiling");
    limitPeaks(clip, ceiling);
}

Clip renderSound(const SoundSpec& spec) {
    Clip clip(spec.channels, toSamples(spec.seconds));
    Rng rng = Rng::forName(spec.name);
    spec.render(clip, rng);
    if (clip.frames() != toSamples(spec.seconds) || clip.channelCount() != spec.channels)
        throw std::runtime_error(std::string(spec.name) + ": renderer changed the clip's shape");
    // A loop's content already flows from its end into its start and the game joins the two
    // sample for sample: its edges stay as they are. Anything else begins and ends at silence.
    if (spec.channels == 2 && !spec.loops)
        fadeEdges(clip, toSamples(0.005), toSamples(0.4));
    else if (!spec.loops)
        fadeEdges(clip, toSamples(0.0005), toSamples(std::min(0.005, spec.seconds / 4)));
    level(clip, spec);
    return clip;
}

}  // namespace snd
