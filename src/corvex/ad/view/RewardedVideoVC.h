#pragma once

#include <functional>
#include <memory>

#include "corvex/core/view/StandInSheetVC.h"

namespace plat {
class Quad;
class TextField;
}  // namespace plat

namespace qm {

// The video stand-in: a silent countdown over the length of the video with a progress bar, and
// the close button; closing reports how long it was watched.
class RewardedVideoVC : public StandInSheetVC {
  public:
    RewardedVideoVC(double lengthSeconds, bool rewarded, std::function<void(double watchedSeconds)> onClose);
    ~RewardedVideoVC() override;
    void dispose() override;

    double watchedSeconds() const { return _watched; }
    double lengthSeconds() const { return _length; }
    const std::string& countdownText() const;

  private:
    void tick(double ms);
    void showProgress();

    double _length;
    double _watched = 0;
    std::uint64_t _handler = 0;
    std::shared_ptr<plat::Quad> _bar;
    std::shared_ptr<plat::TextField> _countdown;
    std::shared_ptr<plat::TextField> _hint;
    double _barWidth = 0;
};

}  // namespace qm
