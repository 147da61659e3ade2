#pragma once

#include <memory>
#include <vector>

#include "modules/powerup/model/PowerUpModelDataVO.h"

namespace plat {
class Context;
}

namespace qm {

// The player's power-up stock. The starting stock (3 of each kind) is made at the first read.
class PowerUpModel {
  public:
    explicit PowerUpModel(plat::Context& context);

    void init(std::shared_ptr<PowerUpModelDataVO> data);
    const std::shared_ptr<PowerUpModelDataVO>& powerUpModelData() const { return _data; }

    const std::vector<std::shared_ptr<PowerUpDataVO>>& getPowerUps();
    std::shared_ptr<PowerUpDataVO> getPowerUpWithType(int type);
    void powerUsed(int type);
    void addPowerUpByType(int type, int amount);

  private:
    plat::Context& _context;
    std::shared_ptr<PowerUpModelDataVO> _data;
};

}  // namespace qm
