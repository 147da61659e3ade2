#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "modules/powerup/model/PowerUpDataVO.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/geom/Geometry.h"

namespace qm {

class IAssetModel;

// The play screen's second menu: the fish's tank, the four power-up buttons, a warning sign and
// a fan; under the board or left of it.
class ISubMenu {
  public:
    virtual ~ISubMenu() = default;
    virtual void addContent(IAssetModel& assetModel, int pWidth, int pHeight) = 0;
    virtual void updatePowerUps(const std::vector<std::shared_ptr<PowerUpDataVO>>& powerUpDatas) = 0;
    // Where the Cross button stands (its top-left corner, stage coordinates); none before an
    // update that held the Cross record.
    virtual std::optional<plat::Point> getCrossRealPos() const = 0;
    virtual plat::MovieClipPtr fish() const = 0;
    virtual void setFish(plat::MovieClipPtr fish) = 0;
    virtual plat::SpritePtr powerupContainer() const = 0;
    virtual void setPowerupContainer(plat::SpritePtr container) = 0;
    virtual void tweenFlashFrame(std::uint32_t color, double timeShine = 0.6, double timeFlash = 0.6) = 0;
    virtual void activatePowerupWarn(bool isActive = false) = 0;
    virtual void fishSaved() = 0;
    virtual void fishDead() = 0;
    virtual void dispose() = 0;
};

}  // namespace qm
