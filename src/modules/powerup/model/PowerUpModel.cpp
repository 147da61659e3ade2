#include "modules/powerup/model/PowerUpModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "platform/framework/Context.h"

namespace qm {

namespace {
// The Time power-up adds 15 s; the first builds told the player 5 (and misspelt "the").
const char* const kTimeDescription = "This power up allows you to add extra 15 seconds to the counter!";
const char* const kOldTimeDescription = "This power up allows you to add extra 5 seconds to he counter!";

std::shared_ptr<PowerUpDataVO> makePowerUp(int type, const char* name, const char* icon,
                                           const char* description) {
    auto p = std::make_shared<PowerUpDataVO>();
    p->type = type;
    p->name = name;
    p->iconTextureName = icon;
    p->count = 3;
    p->description = description;
    return p;
}
}  // namespace

PowerUpModel::PowerUpModel(plat::Context& context)
    : _context(context), _data(std::make_shared<PowerUpModelDataVO>()) {}

void PowerUpModel::init(std::shared_ptr<PowerUpModelDataVO> data) {
    _data = data ? std::move(data) : std::make_shared<PowerUpModelDataVO>();
    // Texts are saved with the stock: a save made by an earlier build still holds the wrong one.
    for (const auto& p : _data->powerUpVector)
        if (p && p->type == PowerUpTypes::ADDITIONAL_TIME && p->description == kOldTimeDescription)
            p->description = kTimeDescription;
}

const std::vector<std::shared_ptr<PowerUpDataVO>>& PowerUpModel::getPowerUps() {
    auto& list = _data->powerUpVector;
    if (list.empty()) {
        list.push_back(
            makePowerUp(PowerUpTypes::FREEZE, "Freeze", "Freeze",
                        "This power up allows you to freeze the water flow and time whenever you want!"));
        list.push_back(makePowerUp(PowerUpTypes::UNDO, "Undo", "Undo",
                                   "This power up allows you to reset last three pipes!"));
        list.push_back(makePowerUp(PowerUpTypes::CROSS, "Cross", "4way",
                                   "This power up allows you to place the 4-way pipe anywhere on the grid!"));
        list.push_back(makePowerUp(PowerUpTypes::ADDITIONAL_TIME, "Time", "Time", kTimeDescription));
    }
    return list;
}

std::shared_ptr<PowerUpDataVO> PowerUpModel::getPowerUpWithType(int type) {
    for (const auto& p : getPowerUps())
        if (p && p->type == type) return p;
    return nullptr;
}

void PowerUpModel::powerUsed(int type) {
    auto p = getPowerUpWithType(type);
    if (!p || p->count <= 0) return;
    --p->count;
    PowerUpEvent updated(PowerUpEvent::UPDATED, -1);
    _context.dispatch(updated);
}

void PowerUpModel::addPowerUpByType(int type, int amount) {
    // A count read from the save may already stand at the end of its range: stop there.
    if (auto p = getPowerUpWithType(type))
        p->count = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            static_cast<std::int64_t>(p->count) + amount, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace qm
