#include "screens/playscreen/view/BoardBaseScreen.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "GameConfig.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/PipeFactory.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "platform/core/Log.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"

namespace qm {

namespace {

constexpr double BOARD_WIDTH = BoardBaseScreen::COLUMNS * BoardBaseScreen::TILE_SIZE;
constexpr double BOARD_HEIGHT = BoardBaseScreen::ROWS * BoardBaseScreen::TILE_SIZE;

// An image stretched to a size with its middle on a point.
plat::ImagePtr centredImage(plat::TexturePtr texture, double width, double height) {
    auto image = std::make_shared<plat::Image>(std::move(texture));
    image->setWidth(width);
    image->setHeight(height);
    image->setPosition((BOARD_WIDTH - width) / 2, (BOARD_HEIGHT - height) / 2);
    image->setTouchable(false);
    return image;
}

}  // namespace

BoardBaseScreen::BoardBaseScreen() = default;

BoardBaseScreen::~BoardBaseScreen() = default;

std::string BoardBaseScreen::tileTextureOf(int worldId) {
    switch (worldId) {
        case 1:
            return AssetList::WORLD_2_TILE;
        case 2:
            return AssetList::WORLD_3_TILE;
        default:
            return AssetList::WORLD_1_TILE;
    }
}

std::string BoardBaseScreen::backgroundTextureOf(int worldId) {
    switch (worldId) {
        case 1:
            return AssetList::WORLD_2_BG;
        case 2:
            return AssetList::WORLD_3_BG;
        default:
            return AssetList::WORLD_1_BG;
    }
}

std::optional<int> BoardBaseScreen::parameterWorld() const {
    if (auto param = paramAs<PlayScreenParamVO>(_paramObjectBase)) return param->worldId;
    return std::nullopt;
}

void BoardBaseScreen::didExitScene() {
    if (!_exited) {
        _exited = true;
        // The caller may hold this screen only through its parent: keep it until the hook ends.
        auto keep = shared_from_this();
        removeFromParent(true);
    }
    ScreenBase::didExitScene();
}

void BoardBaseScreen::addContent(IAssetModel& assetModel) {
    _getTexture = assetModel.textureLookup();
    plat::LifeGuard life(dynamic_cast<const plat::Trackable*>(&assetModel));
    IAssetModel* model = &assetModel;
    _getTextures = [model, life](const std::string& prefix) {
        return life.alive() ? model->getTextures(prefix) : std::vector<plat::TexturePtr>{};
    };
    fillTileArrayHolder();

    addChild(
        std::make_shared<plat::Quad>(GameConfig::RESOLUTION.x, GameConfig::RESOLUTION.y, BACKDROP_COLOR));

    const int world = parameterWorld().value_or(0);
    _bgContainer = addChild(std::make_shared<plat::Sprite>());
    _bgTile = _bgContainer->addChild(
        std::make_shared<plat::TiledImage>(_getTexture(tileTextureOf(world)), BOARD_WIDTH, BOARD_HEIGHT));
    _bgOverlay = _bgContainer->addChild(
        centredImage(_getTexture(backgroundTextureOf(world)), BOARD_WIDTH, BOARD_HEIGHT));
    _vignette = _bgContainer->addChild(
        centredImage(_getTexture(AssetList::VIGNETTE), GameConfig::RESOLUTION.x, GameConfig::RESOLUTION.y));
    _vignette->setAlpha(0.3);

    _tileContainer = addChild(std::make_shared<plat::Sprite>());
    // Gives the layer its full size before any view is added (the play screen's layout reads it).
    _tileBacking =
        _tileContainer->addChild(std::make_shared<plat::Quad>(BOARD_WIDTH, BOARD_HEIGHT, BACKDROP_COLOR));
    _tileBacking->setAlpha(0);

    _overPipeEffectContainer = addChild(std::make_shared<plat::Sprite>());
    _freeze = _overPipeEffectContainer->addChild(
        centredImage(_getTexture(AssetList::ICE), BOARD_WIDTH, BOARD_HEIGHT));
    _freeze->setAlpha(0);
}

void BoardBaseScreen::fillTileArrayHolder() {
    _tileHolder.assign(static_cast<std::size_t>(_rowCount),
                       std::vector<PipeBaseVCPtr>(static_cast<std::size_t>(_columnCount)));
}

PipeBaseVC* BoardBaseScreen::pipeAt(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= _tileHolder.size()) return nullptr;
    const auto& cells = _tileHolder[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < cells.size() ? cells[static_cast<std::size_t>(column)].get()
                                                           : nullptr;
}

void BoardBaseScreen::createLevel(const LevelDataVO& levelData) {
    removeAllTiles();
    if (!_tileContainer) return;
    const long long rows = std::min<long long>(levelData.rowCount, _rowCount);
    const long long columns = std::min<long long>(levelData.columnCount, _columnCount);
    if (levelData.rowCount > static_cast<std::uint32_t>(_rowCount) ||
        levelData.columnCount > static_cast<std::uint32_t>(_columnCount))
        plat::Log::line("Board: a level of " + std::to_string(levelData.rowCount) + " x " +
                        std::to_string(levelData.columnCount) + " cells is cut to the board's 8 x 6");
    for (long long r = 0; r < rows; ++r) {
        for (long long c = 0; c < columns; ++c) {
            const TileDataVO* tile = levelData.tileAt(r, c);
            if (!tile || tile->type == TileTypes::BLANK) continue;
            PipeBaseVCPtr view = getNewPipeVCbyType(static_cast<int>(tile->type));
            if (!view) continue;
            _tileHolder[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = view;
            view->setPosition(static_cast<double>(c * _tileWidth + _tileWidth / 2),
                              static_cast<double>(r * _tileHeight + _tileHeight / 2));
            view->rowIndex = static_cast<int>(r);
            view->columnIndex = static_cast<int>(c);
            view->setCurrentRotation(tile->rotationMultiplier);
            view->isLocked = tile->isLocked;
            _tileContainer->addChild(view);
        }
    }
}

void BoardBaseScreen::removeAllTiles() {
    if (_tileContainer)
        while (_tileContainer->numChildren() > 1) _tileContainer->removeChildAt(1, true);
    for (auto& row : _tileHolder) std::fill(row.begin(), row.end(), nullptr);
}

void BoardBaseScreen::dispose() {
    if (isDisposed()) return;
    removeAllTiles();
    if (_tileBacking) _tileBacking->dispose();
    if (_bgContainer) _bgContainer->removeChildren(true);
    if (_overPipeEffectContainer) _overPipeEffectContainer->removeChildren(true);
    ScreenBase::dispose();
}

PipeBaseVCPtr BoardBaseScreen::getNewPipeVCbyType(int type) {
    PipeBaseVCPtr view = type >= 0 ? PipeFactory::create(static_cast<unsigned>(type)) : nullptr;
    if (!view) {
        plat::Log::line("Board: no pipe view for tile code " + std::to_string(type) +
                        "; the cell stays empty");
        return nullptr;
    }
    view->isDragActive = true;
    return view;
}

std::shared_ptr<LevelDataVO> BoardBaseScreen::getLevelData() {
    auto level = std::make_shared<LevelDataVO>();
    // Fixed numbers: the engine takes the level's own from the record it was initialised with.
    level->worldId = 1;
    level->levelIndex = static_cast<std::uint32_t>(std::max(_currentLevel, 0));
    level->columnCount = static_cast<std::uint32_t>(_columnCount);
    level->rowCount = static_cast<std::uint32_t>(_rowCount);
    level->totalPoint = 5000;
    level->totalTime = 90;
    std::string line;
    for (int r = 0; r < _rowCount; ++r) {
        LevelDataVO::TileRow row;
        for (int c = 0; c < _columnCount; ++c) {
            auto tile = std::make_shared<TileDataVO>();
            tile->rowIndex = r;
            tile->columnIndex = c;
            tile->type = TileTypes::BLANK;
            nlohmann::ordered_json item;
            if (const PipeBaseVC* view = pipeAt(r, c)) {
                tile->type = view->type();
                tile->rotationMultiplier = view->currentRotation();
                tile->isLocked = view->isLocked;
                tile->filledDirections = view->filledDirections;
                item = {{"type", tile->type},
                        {"rInd", r},
                        {"cInd", c},
                        {"rotM", tile->rotationMultiplier},
                        {"isLocked", tile->isLocked}};
            } else {
                item = {{"type", TileTypes::BLANK}, {"rInd", r}, {"cInd", c}, {"rotM", 0}, {"isLocked", 0}};
            }
            line += item.dump() + ",";
            row.push_back(std::move(tile));
        }
        level->tileDatas.push_back(std::move(row));
    }
    plat::Log::line(line);
    return level;
}

void BoardBaseScreen::refreshViewIndex() {
    for (int r = 0; r < static_cast<int>(_tileHolder.size()); ++r)
        for (int c = 0; c < static_cast<int>(_tileHolder[static_cast<std::size_t>(r)].size()); ++c)
            if (PipeBaseVC* view = pipeAt(r, c)) {
                view->rowIndex = r;
                view->columnIndex = c;
            }
}

}  // namespace qm
