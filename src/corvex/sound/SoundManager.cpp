#include "corvex/sound/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "corvex/log/Logger.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/sound/FakeSoundBackend.h"
#include "platform/sound/SdlSoundBackend.h"
#include "platform/tween/TweenEngine.h"

namespace qm {

namespace {

plat::Clock& clock() {
    return plat::Clock::main();
}
plat::TweenEngine& tweens() {
    return plat::TweenEngine::main();
}

void kill(std::shared_ptr<plat::Tween>& tween) {
    if (tween) tween->kill();
    tween.reset();
}

std::shared_ptr<plat::Tween> fadeTo(FadeGain& gain, double target, double durationMs, double delayMs = 0) {
    plat::TweenVars vars;
    vars.volume = target;
    vars.delay = delayMs / 1000.0;
    return tweens().to(&gain, durationMs / 1000.0, std::move(vars));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The instance

std::unique_ptr<SoundManager>& SoundManager::slot() {
    // Never destroyed at exit: the manager lives as long as the program.
    static auto* s = new std::unique_ptr<SoundManager>();
    return *s;
}

std::shared_ptr<plat::SoundBackend>& SoundManager::nextBackend() {
    static auto* b = new std::shared_ptr<plat::SoundBackend>();
    return *b;
}

SoundManager& SoundManager::instance() {
    auto& s = slot();
    if (!s) {
        std::shared_ptr<plat::SoundBackend> backend = nextBackend();
        if (!backend && std::getenv("QM_HEADLESS")) {
            // Headless runs have no audio device: files "load" on the next frame, nothing sounds,
            // and the mixer stays free for whoever needs it.
            auto fake = std::make_shared<plat::FakeSoundBackend>(clock());
            fake->setAutoLoad(true);
            backend = fake;
        }
        if (!backend) {
            auto sdl = std::make_shared<plat::SdlSoundBackend>(clock());
            sdl->open();  // on failure loads fail with the reason and nothing plays
            backend = sdl;
        }
        s.reset(new SoundManager(std::move(backend)));
    }
    return *s;
}

void SoundManager::reset(std::shared_ptr<plat::SoundBackend> backend) {
    slot().reset();
    nextBackend() = std::move(backend);
}

SoundManager::SoundManager(std::shared_ptr<plat::SoundBackend> backend) : _backend(std::move(backend)) {
    // The volume plug-in of the tween engine is always on; only the alias needs registering.
    ComplexSoundProperty::registerAlias(_classRegistry);
}

SoundManager::~SoundManager() {
    clock().cancelAll(this);
    for (auto& fade : _stopFades) {
        kill(fade->tween);
        _backend->stop(fade->channel);
    }
    _stopFades.clear();
    for (auto& [id, item] : _simpleSoundDic) haltChannel(*item);
    for (auto& [id, sound] : _complexSoundDic)
        for (auto& item : sound->playList) haltChannel(*item);
    for (auto& [url, sound] : _soundsDic) _backend->unload(sound);
}

const std::string& SoundManager::callerText() {
    static const std::string text = Logger::objectText("SoundManager");
    return text;
}

void SoundManager::warn(const std::string& funcName, const std::string& message) const {
    Logger::log(Logger::WARNING_LOG, callerText(), message, funcName);
}

void SoundManager::error(const std::string& funcName, const std::string& message) const {
    Logger::logError(callerText(), funcName, message);
}

void SoundManager::debug(const std::string& funcName, const std::string& message) const {
    // Not a logger line: the logger's numbered warnings are only the manager's own few.
    plat::Log::line("SoundManager." + funcName + ": " + message);
}

// ---------------------------------------------------------------------------------------------
// Loading

void SoundManager::loadSound(const std::string& url) {
    if (_soundsDic.count(url)) {
        warn("loadSound", "sound is already loaded, url: " + url);
        return;
    }
    // Entered before the backend call: a path is known from the moment its load starts.
    _soundsDic[url] = plat::kNoSound;
    plat::SoundId id = _backend->load(
        assetPath + url, [this, url](const plat::SoundLoadResult& r) { onLoaded(url, r); }, this);
    auto it = _soundsDic.find(url);
    if (it != _soundsDic.end()) it->second = id;
}

bool SoundManager::isSoundLoaded(const std::string& url) const {
    auto it = _soundsDic.find(url);
    return it != _soundsDic.end() && _backend->isLoaded(it->second);
}

void SoundManager::onLoaded(const std::string& url, const plat::SoundLoadResult& result) {
    auto entry = _soundsDic.find(url);
    if (entry == _soundsDic.end() || entry->second != result.sound) return;  // removed meanwhile

    if (result.ok) {
        _failedSoundsDic.erase(url);  // a retried load that worked
        // Starts that waited for the file; fades of playing items are planned now that the
        // file has a length.
        std::vector<std::shared_ptr<BaseSoundItemInfo>> items;
        for (auto& [id, item] : _simpleSoundDic)
            if (item->url == url && item->isPlaying) items.push_back(item);
        for (auto& [id, sound] : _complexSoundDic)
            for (auto& item : sound->playList)
                if (item->url == url && item->isPlaying) items.push_back(item);
        std::vector<int> lost;
        for (auto& item : items) {
            if (!item->pendingStart) {
                fadeControl(*item);
            } else if (!startChannel(*item, *item->pendingStart, "onSoundLoaded")) {
                item->isPlaying = false;
                if (auto* simple = dynamic_cast<SimpleSoundItemInfo*>(item.get())) lost.push_back(simple->id);
            }
        }
        for (int id : lost) removeSimple(id);
        return;
    }

    warn("onSoundLoadedFailed", result.error);
    _failedSoundsDic[url] = true;
    // The path stays entered, as every path whose load has started: a second loadSound warns and
    // loads nothing (removeSound forgets it). The backend's sound is freed; the entry holds none.
    entry->second = plat::kNoSound;
    _backend->unload(result.sound);

    // A sound waiting for this file would never end: it goes, and keeps no channel.
    std::vector<int> dropped;
    for (auto& [id, item] : _simpleSoundDic)
        if (item->url == url) dropped.push_back(id);
    for (int id : dropped) {
        debug("onSoundLoadedFailed", "simple sound dropped, id : " + std::to_string(id));
        removeSimple(id);
    }
    for (auto& [id, sound] : _complexSoundDic) {
        if (!sound->property.itemsDic.count(url)) continue;
        for (auto& item : sound->playList)
            if (item->url == url) item->pendingStart.reset();
        const int index = sound->currentSoundIndex;
        if (index < 0 || index >= static_cast<int>(sound->playList.size())) continue;
        ComplexSoundItemInfo& current = *sound->playList[index];
        if (current.url != url || !current.isPlaying) continue;
        current.isPlaying = false;
        advanceComplex(*sound);
    }
}

void SoundManager::removeSound(const std::string& url) {
    auto entry = _soundsDic.find(url);
    if (entry == _soundsDic.end()) return;
    const plat::SoundId sound = entry->second;
    // Stop and forget everything that reads the file before the backend frees it.
    std::vector<int> simple;
    for (auto& [id, item] : _simpleSoundDic)
        if (item->url == url) simple.push_back(id);
    for (int id : simple) removeSimple(id);
    for (auto& [id, cs] : _complexSoundDic)
        for (auto& item : cs->playList)
            if (item->url == url) {
                haltChannel(*item);
                item->isPlaying = false;
            }
    std::erase_if(_stopFades, [&](const std::unique_ptr<StopFade>& fade) {
        if (fade->url != url) return false;
        kill(fade->tween);
        _backend->stop(fade->channel);
        return true;
    });
    _soundsDic.erase(entry);
    _backend->unload(sound);
}

// ---------------------------------------------------------------------------------------------
// Levels and fades

void SoundManager::prepareItem(const std::shared_ptr<BaseSoundItemInfo>& item) {
    BaseSoundItemInfo* raw = item.get();
    raw->fadeInGain.onChange = [this, raw] { applyLevel(*raw); };
    raw->fadeOutGain.onChange = [this, raw] { applyLevel(*raw); };
}

const std::string& SoundManager::groupOf(const BaseSoundItemInfo& item) const {
    static const std::string none;
    if (auto* simple = dynamic_cast<const SimpleSoundItemInfo*>(&item)) return simple->groupType;
    if (auto* complex = dynamic_cast<const ComplexSoundItemInfo*>(&item)) {
        auto it = _complexSoundDic.find(complex->complexSoundId);
        if (it != _complexSoundDic.end()) return it->second->groupType;
    }
    return none;
}

double SoundManager::ratioOf(const std::string& group) const {
    auto it = _groupVolumeDic.find(group);
    return it == _groupVolumeDic.end() ? 1.0 : it->second;
}

double SoundManager::groupVolume(const std::string& groupType) const {
    return ratioOf(groupType);
}

void SoundManager::applyLevel(BaseSoundItemInfo& item) {
    if (item.channel == plat::kNoChannel) return;
    if (_isMute) {
        _backend->setLevel(item.channel, 0);
        _backend->setPan(item.channel, 0);
        return;
    }
    const double level =
        item.fadeInGain.value * item.fadeOutGain.value * item.volume * ratioOf(groupOf(item));
    _backend->setLevel(item.channel, level);
    _backend->setPan(item.channel, item.panning);
}

void SoundManager::applyLevel(StopFade& fade) {
    if (_isMute) {
        _backend->setLevel(fade.channel, 0);
        _backend->setPan(fade.channel, 0);
        return;
    }
    _backend->setLevel(fade.channel, fade.value * fade.base * ratioOf(fade.group));
    _backend->setPan(fade.channel, fade.panning);
}

void SoundManager::killFades(BaseSoundItemInfo& item) {
    kill(item.fadeInTween);
    kill(item.fadeOutTween);
}

double SoundManager::lengthOf(const std::string& url) const {
    auto it = _soundsDic.find(url);
    return it == _soundsDic.end() ? 0 : _backend->lengthMs(it->second);
}

void SoundManager::fadeControl(BaseSoundItemInfo& item) {
    if (item.channel == plat::kNoChannel) return;
    const double length = lengthOf(item.url);
    if (length <= 0) return;
    killFades(item);
    const double position = _backend->positionMs(item.channel);

    item.fadeOutGain.value = 1;
    if (item.fadeOutDuration >= 0) {
        const double f = item.fadeOutDuration;
        const double wait = std::max(0.0, std::trunc(length - f - position));
        const double duration = std::min(f, length - position);
        if (wait == 0) item.fadeOutGain.value = f > 0 ? std::clamp(duration / f, 0.0, 1.0) : 0.0;
        // Held at 0 once done: the channel ends at that moment, and must not sound again at full
        // level if the file runs a little longer than planned.
        // A zero fade drops to 0 when the wait is over, like any other.
        if (duration > 0 || wait > 0)
            item.fadeOutTween = fadeTo(item.fadeOutGain, 0, std::max(0.0, duration), wait);
        else
            item.fadeOutGain.value = 0;
    }

    item.fadeInGain.value = 1;
    if (item.fadeInDuration > 0) {
        const double g = item.fadeInDuration;
        const double remaining = g - (position - item.startTime);
        if (remaining > 0) {
            item.fadeInGain.value = std::clamp(1 - remaining / g, 0.0, 1.0);
            item.fadeInTween = fadeTo(item.fadeInGain, 1, remaining);
        }
    }
    applyLevel(item);
}

// Stops the item's channel now, with its fades; no end notice follows.
void SoundManager::haltChannel(BaseSoundItemInfo& item) {
    killFades(item);
    item.pendingStart.reset();
    if (item.channel == plat::kNoChannel) return;
    _backend->stop(item.channel);
    item.channel = plat::kNoChannel;
}

// Stops at once the channels still fading out after a stop of `item` (every item: null).
void SoundManager::endStopFades(const BaseSoundItemInfo* item) {
    std::erase_if(_stopFades, [&](const std::unique_ptr<StopFade>& fade) {
        auto owner = fade->item.lock();
        if (item && owner.get() != item) return false;
        kill(fade->tween);
        _backend->stop(fade->channel);
        return true;
    });
}

void SoundManager::stopItem(const std::shared_ptr<BaseSoundItemInfo>& item, int fadeOutDuration) {
    item->pendingStart.reset();
    // A stop without fade also silences a channel still fading out after an earlier stop.
    if (fadeOutDuration < 0) endStopFades(item.get());
    if (item->channel != plat::kNoChannel) {
        const double length = lengthOf(item->url);
        const double position = _backend->positionMs(item->channel);
        double f = fadeOutDuration;
        if (f >= 0 && length - position < f) f = std::trunc(std::max(0.0, length - position));
        if (fadeOutDuration < 0 || !item->isPlaying || f <= 0) {
            if (fadeOutDuration >= 0 && item->isPlaying) item->lastPosition = static_cast<int>(position);
            haltChannel(*item);
            endStopFades(item.get());
        } else {
            // The fading channel leaves the item at once: a start of the item during the fade
            // gets a channel of its own, and the fade stops only the channel it took.
            killFades(*item);
            auto fade = std::make_unique<StopFade>();
            fade->channel = item->channel;
            fade->url = item->url;
            fade->item = item;
            fade->group = groupOf(*item);
            fade->base = item->fadeInGain.value * item->fadeOutGain.value * item->volume;
            fade->panning = item->panning;
            StopFade* raw = fade.get();
            fade->onChange = [this, raw] { applyLevel(*raw); };
            item->channel = plat::kNoChannel;
            plat::TweenVars vars;
            vars.volume = 0;
            vars.onComplete = [this, raw] {
                const plat::ChannelId channel = raw->channel;
                if (auto owner = raw->item.lock();
                    owner && owner->channel == plat::kNoChannel && !owner->isPlaying)
                    owner->lastPosition = static_cast<int>(_backend->positionMs(channel));
                std::erase_if(_stopFades,
                              [raw](const std::unique_ptr<StopFade>& f) { return f.get() == raw; });
                _backend->stop(channel);
            };
            fade->tween = tweens().to(fade.get(), f / 1000.0, std::move(vars));
            _stopFades.push_back(std::move(fade));
        }
    }
    item->isPlaying = false;
}

// ---------------------------------------------------------------------------------------------
// Channels

bool SoundManager::startChannel(BaseSoundItemInfo& item, double positionMs, const char* funcName) {
    auto entry = _soundsDic.find(item.url);
    if (entry == _soundsDic.end() || entry->second == plat::kNoSound) {
        debug(funcName,
              (isFailed(item.url) ? "sound failed to load, url: " : "sound is not loaded, url: ") + item.url);
        return false;
    }
    killFades(item);
    if (_backend->isLoading(entry->second)) {
        // Plays as the file arrives.
        item.pendingStart = positionMs;
        item.isPlaying = true;
        return true;
    }
    item.pendingStart.reset();
    const plat::ChannelId channel = _backend->play(
        entry->second, positionMs, [this](plat::ChannelId c) { onChannelEnd(c); }, this);
    if (channel == plat::kNoChannel) {
        debug(funcName, "sound could not start, url: " + item.url);
        return false;
    }
    item.channel = channel;
    item.isPlaying = true;
    applyLevel(item);
    fadeControl(item);
    // The next play follows this one's end at once: the backend makes the seam without a gap.
    if (repeatsAtEnd(item)) _backend->continueAtEnd(channel, item.startTime);
    return true;
}

bool SoundManager::repeatsAtEnd(const BaseSoundItemInfo& item) const {
    if (auto* simple = dynamic_cast<const SimpleSoundItemInfo*>(&item))
        return simple->playedLoopCount + 1 < simple->loops;
    auto* part = dynamic_cast<const ComplexSoundItemInfo*>(&item);
    auto it = part ? _complexSoundDic.find(part->complexSoundId) : _complexSoundDic.end();
    if (it == _complexSoundDic.end()) return false;
    // One file repeating after a wait too short to hear (the theme waits 1 ms).
    const ComplexSound& sound = *it->second;
    const ComplexSoundProperty& p = sound.property;
    return p.autoTransition && sound.playList.size() == 1 && p.transitionDelay <= kSeamlessWaitMs &&
           p.transitionMaxDelay <= kSeamlessWaitMs && sound.playedLoopCount + 1 < p.loops;
}

void SoundManager::onChannelEnd(plat::ChannelId channel) {
    std::erase_if(_stopFades, [&](const std::unique_ptr<StopFade>& fade) {
        if (fade->channel != channel) return false;
        kill(fade->tween);
        return true;
    });

    std::vector<int> finished;
    for (auto& [id, item] : _simpleSoundDic) {
        if (item->channel != channel) continue;
        killFades(*item);
        item->channel = plat::kNoChannel;
        item->isPlaying = false;
        ++item->playedLoopCount;
        if (item->playedLoopCount >= item->loops || !startChannel(*item, item->startTime, "onSoundComplete"))
            finished.push_back(id);
    }
    for (int id : finished) removeSimple(id);

    std::vector<ComplexSound*> advancing;
    for (auto& [id, sound] : _complexSoundDic) {
        bool holds = false;
        for (auto& item : sound->playList) {
            if (item->channel != channel) continue;
            killFades(*item);
            item->channel = plat::kNoChannel;
            item->isPlaying = false;
            holds = true;
        }
        if (holds && sound->property.autoTransition) advancing.push_back(sound.get());
    }
    for (ComplexSound* sound : advancing) advanceComplex(*sound);
}

// ---------------------------------------------------------------------------------------------
// Simple sounds

int SoundManager::playSimpleSound(const std::string& url, double startTime, int loops,
                                  const std::string& groupType, int fadeInDuration, int fadeOutDuration) {
    const int id = ++_simpleSoundIdCount;
    auto item = std::make_shared<SimpleSoundItemInfo>();
    prepareItem(item);
    item->id = id;
    item->url = url;
    item->startTime = startTime;
    item->loops = loops;
    item->groupType = groupType;
    item->fadeInDuration = fadeInDuration;
    item->fadeOutDuration = fadeOutDuration;
    _simpleSoundDic[id] = item;
    startSimple(*item, startTime, "playSimpleSound");
    return id;
}

void SoundManager::startSimple(SimpleSoundItemInfo& item, double positionMs, const char* funcName) {
    // A file that failed or was never loaded keeps no record: nothing would ever end it.
    if (!startChannel(item, positionMs, funcName)) removeSimple(item.id);
}

void SoundManager::removeSimple(int id) {
    auto it = _simpleSoundDic.find(id);
    if (it == _simpleSoundDic.end()) return;
    std::shared_ptr<SimpleSoundItemInfo> item = it->second;
    _simpleSoundDic.erase(it);
    haltChannel(*item);
    item->isPlaying = false;
}

void SoundManager::stopSimpleSound(int id, int fadeOutDuration) {
    auto it = _simpleSoundDic.find(id);
    if (it == _simpleSoundDic.end()) return;
    std::shared_ptr<SimpleSoundItemInfo> item = it->second;
    stopItem(item, fadeOutDuration);
    _simpleSoundDic.erase(id);
}

void SoundManager::pauseSimpleSound(int id) {
    auto it = _simpleSoundDic.find(id);
    if (it == _simpleSoundDic.end()) return;
    SimpleSoundItemInfo& item = *it->second;
    if (item.channel != plat::kNoChannel)
        item.lastPosition = static_cast<int>(_backend->positionMs(item.channel));
    else if (item.pendingStart)
        item.lastPosition = static_cast<int>(*item.pendingStart);
    haltChannel(item);
    item.isPlaying = false;
}

void SoundManager::resumeSimpleSound(int id) {
    auto it = _simpleSoundDic.find(id);
    if (it == _simpleSoundDic.end()) return;
    std::shared_ptr<SimpleSoundItemInfo> item = it->second;
    // A resume while playing replaces the channel: the old one must not play on out of reach.
    haltChannel(*item);
    item->isPlaying = false;
    startSimple(*item, item->lastPosition, "resumeSimpleSound");
}

void SoundManager::setSimpleSoundVolume(int id, double volume, double panning) {
    auto it = _simpleSoundDic.find(id);
    if (it == _simpleSoundDic.end()) {
        error("setSimpleSoundVolume", " there is no simple sound, id : " + std::to_string(id));
        return;
    }
    SimpleSoundItemInfo& item = *it->second;
    if (panning >= -1) item.panning = panning;
    item.volume = volume;
    applyLevel(item);
    fadeControl(item);
}

plat::ChannelId SoundManager::getSimpleSoundChannel(int id) const {
    auto it = _simpleSoundDic.find(id);
    return it == _simpleSoundDic.end() ? plat::kNoChannel : it->second->channel;
}

std::string SoundManager::getSimpleSoundUrl(int id) const {
    auto it = _simpleSoundDic.find(id);
    return it == _simpleSoundDic.end() ? std::string() : it->second->url;
}

bool SoundManager::isSimpleSoundPlaying(int id) const {
    auto it = _simpleSoundDic.find(id);
    return it != _simpleSoundDic.end() && it->second->isPlaying;
}

// ---------------------------------------------------------------------------------------------
// Groups and mute

void SoundManager::setVolumesByGroup(const std::string& groupType, double groupVolumeRatio) {
    _groupVolumeDic[groupType] = groupVolumeRatio;
    for (auto& [id, item] : _simpleSoundDic)
        if (item->groupType == groupType) setSimpleSoundVolume(id, item->volume, item->panning);
    for (auto& [id, sound] : _complexSoundDic) {
        if (sound->groupType != groupType) continue;
        for (auto& item : sound->playList)
            setComplexSoundItemVolume(item->url, id, item->volume, item->panning);
    }
    for (auto& fade : _stopFades)
        if (fade->group == groupType) applyLevel(*fade);
}

void SoundManager::stopSoundsByGroupType(const std::string& groupType, int fadeOutDuration) {
    std::vector<int> simple;
    for (auto& [id, item] : _simpleSoundDic)
        if (item->groupType == groupType) simple.push_back(id);
    for (int id : simple) stopSimpleSound(id, fadeOutDuration);
    std::vector<std::string> complex;
    for (auto& [id, sound] : _complexSoundDic)
        if (sound->groupType == groupType) complex.push_back(id);
    for (auto& id : complex) stopComplexSound(id, fadeOutDuration);
}

void SoundManager::setMute(bool mute) {
    _isMute = mute;
    for (auto& [id, sound] : _complexSoundDic)
        for (auto& item : sound->playList) applyLevel(*item);
    for (auto& [id, item] : _simpleSoundDic) applyLevel(*item);
    for (auto& fade : _stopFades) applyLevel(*fade);
}

// ---------------------------------------------------------------------------------------------
// Complex sounds

void SoundManager::createComplexSoundProperty(const std::string& id, const std::vector<std::string>& sounds,
                                              int loops, bool shuffleMode, int transitionDelay,
                                              int transitionMaxDelay, bool autoTransition, int fadeInDuration,
                                              int fadeOutDuration, int startingDelay, int startTime,
                                              int panning) {
    ComplexSoundProperty p;
    p.id = id;
    p.sounds = sounds;
    p.loops = loops;
    p.shuffleMode = shuffleMode;
    p.transitionDelay = transitionDelay;
    p.transitionMaxDelay = transitionMaxDelay;
    p.autoTransition = autoTransition;
    p.fadeInDuration = fadeInDuration;
    p.fadeOutDuration = fadeOutDuration;
    p.startingDelay = startingDelay;
    p.startTime = startTime;
    p.panning = panning;
    _complexSoundPropertiesDic[id] = std::move(p);
}

void SoundManager::removeComplexSoundProperty(const std::string& propertyId) {
    _complexSoundPropertiesDic.erase(propertyId);
}

const ComplexSoundProperty* SoundManager::getComplexSoundProperty(const std::string& propertyId) const {
    auto it = _complexSoundPropertiesDic.find(propertyId);
    return it == _complexSoundPropertiesDic.end() ? nullptr : &it->second;
}

ComplexSound* SoundManager::createComplexSound(const std::string& complexSoundId,
                                               const std::string& soundPropertyId,
                                               const std::string& groupType) {
    if (_complexSoundDic.count(complexSoundId)) {
        error("createComplexSound",
              " complexSoundId is already exists, you need to set a unique id to create new one, "
              "complexSoundId: " +
                  complexSoundId);
        return nullptr;
    }
    auto sound = std::make_unique<ComplexSound>();
    sound->id = complexSoundId;
    sound->groupType = groupType;
    if (auto* templ = getComplexSoundProperty(soundPropertyId))
        sound->property = templ->deepCopy(_classRegistry);
    for (const std::string& url : sound->property.sounds) {
        auto item = std::make_shared<ComplexSoundItemInfo>();
        prepareItem(item);
        item->complexSoundId = complexSoundId;
        item->url = url;
        item->fadeInDuration = sound->property.fadeInDuration;
        item->fadeOutDuration = sound->property.fadeOutDuration;
        item->startTime = sound->property.startTime;
        item->panning = sound->property.panning;
        sound->playList.push_back(item);
        sound->property.itemsDic[url] = item;
    }
    ComplexSound* out = sound.get();
    _complexSoundDic[complexSoundId] = std::move(sound);
    return out;
}

bool SoundManager::hasComplexSound(const std::string& complexSoundId) const {
    return _complexSoundDic.count(complexSoundId) != 0;
}

const ComplexSound* SoundManager::getComplexSound(const std::string& complexSoundId) const {
    auto it = _complexSoundDic.find(complexSoundId);
    return it == _complexSoundDic.end() ? nullptr : it->second.get();
}

void SoundManager::cancelWait(ComplexSound& sound) {
    if (sound.transitionIntervalId) clock().cancel(sound.transitionIntervalId);
    sound.transitionIntervalId = 0;
}

void SoundManager::playComplexSound(const std::string& complexSoundId) {
    auto it = _complexSoundDic.find(complexSoundId);
    if (it == _complexSoundDic.end()) return;
    // One wait per complex sound: a new request replaces a pending one.
    cancelWait(*it->second);
    advanceComplex(*it->second);
}

void SoundManager::advanceComplex(ComplexSound& sound) {
    ComplexSoundProperty& p = sound.property;
    const int count = static_cast<int>(sound.playList.size());
    const bool allFailed = std::all_of(sound.playList.begin(), sound.playList.end(),
                                       [this](const auto& item) { return isFailed(item->url); });
    if (p.itemsDic.empty() || count == 0 || allFailed) {
        error("playComplexSound",
              "Add some sounds into group property to play, complexSoundId : " + sound.id);
        return;
    }
    cancelWait(sound);
    // Passes over failed files; there is at least one good one, so this ends within two passes.
    for (;;) {
        if (sound.currentSoundIndex == -1) {
            if (p.shuffleMode) {
                std::vector<std::shared_ptr<ComplexSoundItemInfo>> pool;
                for (auto& [url, item] : p.itemsDic) pool.push_back(item);
                std::vector<std::shared_ptr<ComplexSoundItemInfo>> order;
                while (!pool.empty()) {
                    const double n = static_cast<double>(pool.size());
                    // Rounded to the nearest with halves up: the ends are half as likely.
                    auto at = static_cast<std::size_t>(std::floor(plat::random01() * (n - 1) + 0.5));
                    order.push_back(pool[at]);
                    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
                }
                sound.playList = std::move(order);
            }
            sound.isPlaying = true;
        } else if (sound.currentSoundIndex >= static_cast<int>(sound.playList.size()) - 1) {
            sound.currentSoundIndex = -1;
            if (p.autoTransition) {
                ++sound.playedLoopCount;
                if (sound.playedLoopCount >= p.loops) {
                    sound.isPlaying = false;  // rests until the next request
                    return;
                }
            }
        }
        ++sound.currentSoundIndex;
        ComplexSoundItemInfo& item = *sound.playList[sound.currentSoundIndex];
        if (isFailed(item.url)) continue;

        int wait;
        if (sound.playedLoopCount == 0 && sound.currentSoundIndex == 0) {
            wait = p.startingDelay;
        } else {
            wait = static_cast<int>(plat::random01() * (p.transitionMaxDelay - p.transitionDelay)) +
                   p.transitionDelay;
        }
        wait = std::max(0, wait);
        // lastPosition is left as it stands: a pause during the wait and a resume start the item
        // at once from its stored position (0 when it never played).
        const std::string id = sound.id;
        sound.transitionIntervalId = clock().callLater(
            wait,
            [this, id] {
                auto found = _complexSoundDic.find(id);
                if (found == _complexSoundDic.end()) return;
                ComplexSound& s = *found->second;
                s.transitionIntervalId = 0;
                if (s.currentSoundIndex < 0 || s.currentSoundIndex >= static_cast<int>(s.playList.size()))
                    return;
                ComplexSoundItemInfo& current = *s.playList[s.currentSoundIndex];
                // Requested again while still sounding: it starts over on a new channel, and the
                // old one must not play on out of reach.
                haltChannel(current);
                current.isPlaying = false;
                startComplexItem(current, current.startTime, "playComplexSound");
            },
            this, this);
        return;
    }
}

void SoundManager::startComplexItem(ComplexSoundItemInfo& item, double positionMs, const char* funcName) {
    if (item.isPlaying) return;
    if (startChannel(item, positionMs, funcName) || !isFailed(item.url)) return;
    // The file failed after its item became current (during the wait, or while paused): pass
    // over it, or nothing would ever move the complex sound on.
    auto it = _complexSoundDic.find(item.complexSoundId);
    if (it != _complexSoundDic.end()) advanceComplex(*it->second);
}

void SoundManager::pauseComplexSound(const std::string& complexSoundId) {
    auto it = _complexSoundDic.find(complexSoundId);
    if (it == _complexSoundDic.end()) return;
    ComplexSound& sound = *it->second;
    if (!sound.property.autoTransition || sound.currentSoundIndex < 0 || !sound.isPlaying) return;
    cancelWait(sound);
    ComplexSoundItemInfo& item = *sound.playList[sound.currentSoundIndex];
    if (item.channel != plat::kNoChannel) {
        item.lastPosition = static_cast<int>(_backend->positionMs(item.channel));
        haltChannel(item);
        item.isPlaying = false;
    } else if (item.pendingStart) {
        item.lastPosition = static_cast<int>(*item.pendingStart);
        haltChannel(item);
        item.isPlaying = false;
    }
    sound.isPlaying = false;
}

void SoundManager::resumeComplexSound(const std::string& complexSoundId) {
    auto it = _complexSoundDic.find(complexSoundId);
    if (it == _complexSoundDic.end()) return;
    ComplexSound& sound = *it->second;
    if (sound.isPlaying) return;
    if (sound.currentSoundIndex < 0) {
        warn("resumeComplexSound", " You must to play first, complexSoundId : " + complexSoundId);
        return;
    }
    sound.isPlaying = true;
    ComplexSoundItemInfo& item = *sound.playList[sound.currentSoundIndex];
    startComplexItem(item, item.lastPosition, "resumeComplexSound");
}

void SoundManager::stopComplexSound(const std::string& complexSoundId, int fadeOutDuration) {
    auto it = _complexSoundDic.find(complexSoundId);
    if (it == _complexSoundDic.end()) return;
    ComplexSound& sound = *it->second;
    cancelWait(sound);
    sound.playedLoopCount = 0;
    sound.currentSoundIndex = -1;
    sound.isPlaying = false;
    for (auto& item : sound.playList) stopItem(item, fadeOutDuration);
}

void SoundManager::removeComplexSound(const std::string& complexSoundId) {
    auto it = _complexSoundDic.find(complexSoundId);
    if (it == _complexSoundDic.end()) return;
    stopComplexSound(complexSoundId);
    _complexSoundDic.erase(complexSoundId);
}

bool SoundManager::isComplexSoundPlaying(const std::string& complexSoundId) const {
    auto it = _complexSoundDic.find(complexSoundId);
    return it != _complexSoundDic.end() && it->second->isPlaying;
}

void SoundManager::setComplexSoundVolume(const std::string& complexSoundId, double volume, double panning) {
    auto it = _complexSoundDic.find(complexSoundId);
    if (it == _complexSoundDic.end()) return;
    // By path, in list order; the list may change under a shuffle, so walk a copy.
    std::vector<std::string> urls;
    for (auto& item : it->second->playList) urls.push_back(item->url);
    for (auto& url : urls) setComplexSoundItemVolume(url, complexSoundId, volume, panning);
}

void SoundManager::setComplexSoundItemVolume(const std::string& url, const std::string& complexSoundId,
                                             double volume, double panning) {
    auto it = _complexSoundDic.find(complexSoundId);
    if (it == _complexSoundDic.end()) {
        error("setComplexSoundItemVolume", " there is no complex sound, complexSoundId : " + complexSoundId);
        return;
    }
    auto item = it->second->property.itemsDic.find(url);
    if (item == it->second->property.itemsDic.end()) {
        error("setComplexSoundItemVolume", " there is no sound item in complex sound, complexSoundId : " +
                                               complexSoundId + " sound url : " + url);
        return;
    }
    ComplexSoundItemInfo& info = *item->second;
    info.volume = volume;
    if (panning >= -1) info.panning = panning;
    applyLevel(info);
    fadeControl(info);
}

}  // namespace qm
