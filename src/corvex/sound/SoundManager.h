#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "corvex/sound/ComplexSound.h"
#include "corvex/sound/ComplexSoundProperty.h"
#include "corvex/sound/SimpleSoundItemInfo.h"
#include "platform/core/EventDispatcher.h"
#include "platform/sound/SoundBackend.h"

namespace qm {

// The program's one sound library: loads files, plays simple sounds (one file, n plays, int id)
// and complex sounds (a list of files, text id), with group ratios, a global mute and fades
// planned against the file's length. A channel's level is
//   fade-in factor x fade-out factor x the item's volume x the group ratio, or 0 while muted,
// so mute and ratios hold against running fades and come back exactly.
class SoundManager : public plat::EventDispatcher {
  public:
    static SoundManager& instance();
    // Drops the instance (its channels stop, its files are freed) and sets the backend of the
    // next one; without a backend the next instance opens the SDL one (a silent one when
    // QM_HEADLESS is set). Tests call it per case.
    static void reset(std::shared_ptr<plat::SoundBackend> backend = nullptr);

    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void init() {}
    plat::SoundBackend& backend() { return *_backend; }
    const plat::AmfClassRegistry& classRegistry() const { return _classRegistry; }
    // The text the logger shows for the manager.
    static const std::string& callerText();

    // Put before every file path when a load starts.
    std::string assetPath;

    void loadSound(const std::string& url);
    void removeSound(const std::string& url);
    bool isSoundLoaded(const std::string& url) const;
    bool isSoundFailed(const std::string& url) const { return _failedSoundsDic.count(url) != 0; }

    // Simple sounds.
    int playSimpleSound(const std::string& url, double startTime = 0, int loops = 0,
                        const std::string& groupType = "", int fadeInDuration = -1, int fadeOutDuration = -1);
    void stopSimpleSound(int id, int fadeOutDuration = -1);
    void pauseSimpleSound(int id);
    void resumeSimpleSound(int id);
    void setSimpleSoundVolume(int id, double volume, double panning = -2);
    plat::ChannelId getSimpleSoundChannel(int id) const;
    std::string getSimpleSoundUrl(int id) const;
    bool isSimpleSoundPlaying(int id) const;
    bool hasSimpleSound(int id) const { return _simpleSoundDic.count(id) != 0; }

    // Groups and mute.
    void setVolumesByGroup(const std::string& groupType, double groupVolumeRatio);
    double groupVolume(const std::string& groupType) const;
    void stopSoundsByGroupType(const std::string& groupType, int fadeOutDuration = -1);
    void setMute(bool mute);
    bool isMute() const { return _isMute; }

    // Complex sounds.
    void createComplexSoundProperty(const std::string& id, const std::vector<std::string>& sounds,
                                    int loops = 0, bool shuffleMode = false, int transitionDelay = 0,
                                    int transitionMaxDelay = 0, bool autoTransition = false,
                                    int fadeInDuration = -1, int fadeOutDuration = -1, int startingDelay = 0,
                                    int startTime = 0, int panning = 0);
    void removeComplexSoundProperty(const std::string& propertyId);
    const ComplexSoundProperty* getComplexSoundProperty(const std::string& propertyId) const;
    ComplexSound* createComplexSound(const std::string& complexSoundId, const std::string& soundPropertyId,
                                     const std::string& groupType = "");
    bool hasComplexSound(const std::string& complexSoundId) const;
    const ComplexSound* getComplexSound(const std::string& complexSoundId) const;
    void playComplexSound(const std::string& complexSoundId);
    void pauseComplexSound(const std::string& complexSoundId);
    void resumeComplexSound(const std::string& complexSoundId);
    void stopComplexSound(const std::string& complexSoundId, int fadeOutDuration = -1);
    void removeComplexSound(const std::string& complexSoundId);
    bool isComplexSoundPlaying(const std::string& complexSoundId) const;
    void setComplexSoundVolume(const std::string& complexSoundId, double volume, double panning = -2);
    void setComplexSoundItemVolume(const std::string& url, const std::string& complexSoundId, double volume,
                                   double panning = -2);

  private:
    // A channel fading out after a stop: it keeps fading (and then stops) on its own, even when
    // its item starts again meanwhile.
    struct StopFade : FadeGain {
        plat::ChannelId channel = plat::kNoChannel;
        std::string url;
        std::weak_ptr<BaseSoundItemInfo> item;
        std::string group;
        double base = 1;  // the item's fade factors x volume when the stop began
        double panning = 0;
        std::shared_ptr<plat::Tween> tween;
    };

    explicit SoundManager(std::shared_ptr<plat::SoundBackend> backend);
    static std::unique_ptr<SoundManager>& slot();
    static std::shared_ptr<plat::SoundBackend>& nextBackend();

    void onLoaded(const std::string& url, const plat::SoundLoadResult& result);
    void onChannelEnd(plat::ChannelId channel);
    void warn(const std::string& funcName, const std::string& message) const;
    void error(const std::string& funcName, const std::string& message) const;
    // A debug line of the manager's own, outside the logger's numbering.
    void debug(const std::string& funcName, const std::string& message) const;

    void prepareItem(const std::shared_ptr<BaseSoundItemInfo>& item);
    const std::string& groupOf(const BaseSoundItemInfo& item) const;
    double ratioOf(const std::string& group) const;
    // Starts a new channel at `positionMs` (or waits for the file); false when it cannot play.
    bool startChannel(BaseSoundItemInfo& item, double positionMs, const char* funcName);
    // Whether the item plays again from its start time the moment this play ends.
    bool repeatsAtEnd(const BaseSoundItemInfo& item) const;
    // A wait between two plays of a file this short is heard as none.
    static constexpr int kSeamlessWaitMs = 2;
    double lengthOf(const std::string& url) const;
    void applyLevel(BaseSoundItemInfo& item);
    void applyLevel(StopFade& fade);
    void fadeControl(BaseSoundItemInfo& item);
    void killFades(BaseSoundItemInfo& item);
    void stopItem(const std::shared_ptr<BaseSoundItemInfo>& item, int fadeOutDuration);
    void haltChannel(BaseSoundItemInfo& item);
    void endStopFades(const BaseSoundItemInfo* item);

    void startSimple(SimpleSoundItemInfo& item, double positionMs, const char* funcName);
    void removeSimple(int id);
    void advanceComplex(ComplexSound& sound);
    void startComplexItem(ComplexSoundItemInfo& item, double positionMs, const char* funcName);
    void cancelWait(ComplexSound& sound);
    bool isFailed(const std::string& url) const { return _failedSoundsDic.count(url) != 0; }

    std::shared_ptr<plat::SoundBackend> _backend;
    int _simpleSoundIdCount = 0;
    bool _isMute = false;
    std::map<std::string, plat::SoundId> _soundsDic;
    std::map<std::string, bool> _failedSoundsDic;
    std::map<int, std::shared_ptr<SimpleSoundItemInfo>> _simpleSoundDic;
    std::map<std::string, ComplexSoundProperty> _complexSoundPropertiesDic;
    std::map<std::string, std::unique_ptr<ComplexSound>> _complexSoundDic;
    std::map<std::string, double> _groupVolumeDic;
    std::vector<std::unique_ptr<StopFade>> _stopFades;
    // Aliases for the deep copy of templates.
    plat::AmfClassRegistry _classRegistry;
};

}  // namespace qm
