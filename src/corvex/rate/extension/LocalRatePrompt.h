#pragma once

#include <memory>
#include <string>

#include "corvex/rate/extension/IRatePrompt.h"

namespace qm {

class StandInDialogVC;

// The rate prompt's stand-in. Its counts live in "corvex-ratePrompt.json" in the storage folder:
// launches and events since the conditions were last restarted, when that was, the version the
// player rated and whether they asked never to be asked again. The four conditions are read as
// launches, uses (launches and events together), events and days before the prompt is due. With
// the automatic prompt on, a launch or event report that finds it due shows the dialog; the
// three buttons answer rate, later and never.
class LocalRatePrompt : public IRatePrompt {
  public:
    static inline const std::string FILE_NAME = "corvex-ratePrompt.json";

    ~LocalRatePrompt() override;

    void create(const std::string& appId, const Texts& texts, const Conditions& conditions) override;
    void setListener(Listener listener) override { _listener = std::move(listener); }
    void setAutoPrompt(bool on) override { _autoPrompt = on; }
    void appLaunched() override;
    void incrementEvents() override;
    void resetConditions() override;
    bool isCurrentVersionRated() const override;
    bool areConditionsMet() const override;
    void showPrompt(const Texts& texts) override;

    int launches() const { return _launches; }
    int events() const { return _events; }
    bool declined() const { return _declined; }
    bool autoPrompt() const { return _autoPrompt; }
    StandInDialogVC* dialog() const { return _dialog.get(); }

    // The running version, which a rating is recorded for.
    static const std::string& currentVersion();

  private:
    void load();
    void save() const;
    void promptIfDue();
    void choose(std::function<void()> Listener::*which);

    std::string _appId;
    Texts _texts;
    Conditions _conditions;
    Listener _listener;
    bool _autoPrompt = false;
    int _launches = 0, _events = 0;
    long long _since = 0;  // seconds since the epoch
    std::string _ratedVersion;
    bool _declined = false;
    std::shared_ptr<StandInDialogVC> _dialog;
};

}  // namespace qm
