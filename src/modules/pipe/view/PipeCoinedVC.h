#pragma once

#include <string>

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// Coin pipe (code 12): a dead end that carries a prize under dirt. The first completed fill
// digs the prize out, and a coin prize reports itself once.
class PipeCoinedVC : public PipeBaseVC {
  public:
    static inline const std::string COIN = "PipeCoinedVC_coin";
    static inline const std::string QMARK = "PipeCoinedVC_qmark";
    static inline const std::string ADD_COIN_TO_SCORE_MODEL = "PipeCoinedVC_addCoinToScoreModel";

    void initialize(IAssetModel& assetModel) override;
    void startAnimation(std::function<void()> callback = {}) override;

    void addPrize(const std::string& rewardType);

    bool isFirstPlay = true;
    const std::string& rewardType() const { return _rewardType; }
    const plat::MovieClipPtr& rewardAnim() const { return _rewardAnim; }
    const plat::ImagePtr& dirt() const { return _dirt; }

  protected:
    void onAnimComplete(int realDirection) override;

  private:
    void shine();
    void stopShine();
    void dropPrize();

    plat::MovieClipPtr _rewardAnim;
    plat::ImagePtr _dirt;
    std::string _rewardType;
    plat::CallId _shineCall = 0;
};

}  // namespace qm
