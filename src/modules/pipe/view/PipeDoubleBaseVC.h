#pragma once

#include <array>

#include "modules/pipe/view/PipeBaseVC.h"

namespace qm {

// What the two double pieces share: two water channels in one tile, each filled, drained,
// warned and replayed by itself. A channel is a pair of local sides; its real sides follow the
// rotation. The piece counts as empty only when both channels are.
class PipeDoubleBaseVC : public PipeBaseVC {
  public:
    void playForward(int realDirection, bool instantFill = false) override;
    void emptyPipe(int realDirection) override;
    void hurryEffect(bool isActive = true) override;
    void cyanAnim(int realDirection) override;
    void endNodeFinded() override;
    void addTextInput() override;

    // 0 for channel A, 1 for channel B, -1 for no side.
    int channelOf(int realSide) const;
    std::array<int, 2> channelRealSides(int channel) const;
    bool isChannelFilled(int channel) const;
    const std::vector<plat::ImagePtr>& redImages() const { return _redDic; }

  protected:
    struct Look {
        const std::string& base;
        const std::string& redA;
        const std::string& redB;
        const std::string& redBoth;
        const std::string& cyanA;
        const std::string& cyanB;
        const std::string& clipLeft;
        const std::string& clipRight;
        const std::string& clipUp;
        const std::string& clipDown;
    };
    // `channels` in local sides; `hurryFirst` is the channel whose red the warning shows when
    // that channel alone holds water, and the other one's in every other one-channel case.
    void buildDouble(IAssetModel& assetModel, unsigned type, const Look& look,
                     const std::array<std::array<int, 2>, 2>& channels, int hurryFirst);
    void onAnimComplete(int realDirection) override;

    // Fades every replay red image out and forgets them.
    void clearRedImages();

  private:
    void setChannel(FilledFlags& flags, int channel, bool value) const;

    std::array<std::array<int, 2>, 2> _channels{};
    int _hurryFirst = 0;
    plat::TexturePtr _redA, _redB, _fullRed, _cyanA, _cyanB;
    // The red the running warning lit; a replay step may make another one current meanwhile.
    std::weak_ptr<plat::Image> _hurryRed;
};

}  // namespace qm
