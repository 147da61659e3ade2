#include "screens/levelselect/view/LevelSelectBase.h"

#include <charconv>
#include <cmath>

#include "GameConfig.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/PipeFactory.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "platform/core/Log.h"
#include "platform/text/TextField.h"
#include "platform/ui/TiledImage.h"

namespace qm {

namespace {

const char* const SIDE_LETTERS[] = {"l", "r", "u", "d"};

std::string sideLetter(std::int32_t side) {
    return side >= 0 && side < 4 ? SIDE_LETTERS[side] : SIDE_LETTERS[0];
}

// An editor input's side letter; anything else reads as left.
std::int32_t sideOf(const std::shared_ptr<plat::TextInput>& input) {
    if (!input) return 0;
    for (std::int32_t side = 0; side < 4; ++side)
        if (input->text() == SIDE_LETTERS[side]) return side;
    return 0;
}

// An editor input's whole number; anything else (empty text included) reads as 0.
std::int32_t numberOf(const std::shared_ptr<plat::TextInput>& input) {
    if (!input) return 0;
    const std::string& t = input->text();
    std::int32_t n = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    return ec == std::errc() && end == t.data() + t.size() ? n : 0;
}

void show(const std::shared_ptr<plat::TextInput>& input, const std::string& text) {
    if (input) input->setText(text);
}

// Divider key, its centre y and its header: the divider keyed k lies where world k begins.
struct Divider {
    int key;
    double y;
    const char* header;
};
constexpr Divider DIVIDERS[] = {{1, 3840, "WORLD 2"}, {2, 1920, "WORLD 3"}, {3, 60, "SOON"}};

}  // namespace

LevelSelectBase::LevelSelectBase() = default;
LevelSelectBase::~LevelSelectBase() = default;

plat::TexturePtr LevelSelectBase::texture(const std::string& name) const {
    plat::TexturePtr t = _assetModel ? _assetModel->getTexture(name) : nullptr;
    return t ? t : plat::Texture::solid(1, 1, 0x00000000, name);
}

plat::Point LevelSelectBase::cellCentre(int row, int column) {
    return {column * double(_tileWidth) + _tileWidth / 2.0,
            (_rowCount - 1 - row) * double(_tileHeight) + _tileHeight / 2.0};
}

void LevelSelectBase::fillTileArrayHolder() {
    _tileHolder.assign(_rowCount, std::vector<PipeBaseVCPtr>(_columnCount));
}

void LevelSelectBase::addBand(const std::string& tile, const std::string& overlay, double y, double h) {
    const double w = GameConfig::RESOLUTION.x;
    auto ground = std::make_shared<plat::TiledImage>(texture(tile), w, h);
    ground->setY(y);
    _scrollSprite->addChild(ground);
    auto cover = std::make_shared<plat::Image>(texture(overlay));
    cover->setWidth(w);
    cover->setHeight(h);
    cover->setY(y);
    cover->setTouchable(false);
    _scrollSprite->addChild(cover);
}

void LevelSelectBase::addContent(IAssetModel& assetModel) {
    _assetModel = &assetModel;
    const double W = GameConfig::RESOLUTION.x, H = GameConfig::RESOLUTION.y;
    fillTileArrayHolder();

    _scrollSprite = std::make_shared<plat::Sprite>();
    const double cell = _tileHeight;
    addBand(AssetList::WORLD_3_TILE, AssetList::WORLD_3_BG, 0, world3Height * cell);
    addBand(AssetList::WORLD_2_TILE, AssetList::WORLD_2_BG, world3Height * cell, world2Height * cell);
    addBand(AssetList::WORLD_1_TILE, AssetList::WORLD_1_BG, (world3Height + world2Height) * cell,
            world1Height * cell + BOTTOM_MARGIN);

    std::vector<plat::TextFieldPtr> headers;
    for (const Divider& d : DIVIDERS) {
        auto divider = std::make_shared<plat::Image>(texture(AssetList::WORLD_SPLIT_EMPTY));
        divider->alignPivotCenter();
        divider->setPosition(W / 2, d.y);
        _scrollSprite->addChild(divider);
        splitDic[d.key] = divider;

        const double hw = W * 0.35, hh = divider->height();
        auto header = std::make_shared<plat::TextField>(hw, hh, d.header, GameConfig::MAIN_FONT, 40, 0xffffff);
        header->setHAlign(plat::HAlign::Center);
        header->setVAlign(plat::VAlign::Center);
        header->setAutoScale(true);
        header->setTouchable(false);
        header->setPosition(W * 0.72 - hw / 2, d.y - hh / 2);
        headers.push_back(header);
    }
    for (auto& header : headers) _scrollSprite->addChild(header);
    _tileLayer = _scrollSprite->addChild(std::make_shared<plat::Sprite>());

    _scrollContainer = std::make_shared<plat::ScrollContainer>(W, H);
    _scrollContainer->setVerticalScrollEnabled(true);
    _scrollContainer->setHorizontalScrollEnabled(false);
    _scrollContainer->addChild(_scrollSprite);
    _scrollContainer->setVerticalScrollPosition(CONTENT_HEIGHT - H);
    addChildAt(_scrollContainer, 0);

    _vignette = std::make_shared<plat::Image>(texture(AssetList::VIGNETTE));
    _vignette->setWidth(W);
    _vignette->setHeight(H);
    _vignette->setAlpha(0.2);
    _vignette->setTouchable(false);
    addChild(_vignette);
}

PipeBaseVCPtr LevelSelectBase::getNewPipeVCbyType(unsigned type) {
    // The coin pipe belongs to level boards only.
    if (type == TileTypes::PIPE_COINED) return nullptr;
    PipeBaseVCPtr view = PipeFactory::create(type);
    if (!view) return nullptr;
    if (GameConfig::isEditorMode) view->addTextInput();
    view->isDragActive = true;
    view->isLevelSelectScreen = true;
    return view;
}

void LevelSelectBase::createLevel(const LevelSelectDataVO& levelData) {
    sortedPipeDatas = levelData.sortedPipes;
    sortedPipeViews.assign(sortedPipeDatas.size(), nullptr);
    tempPipeViews.clear();
    removeAllTiles();
    if (!_tileLayer) {
        plat::Log::line("LevelSelectBase.createLevel: no content yet; the path is not built");
        return;
    }
    for (std::size_t p = 0; p < sortedPipeDatas.size(); ++p) {
        const auto& entry = sortedPipeDatas[p];
        if (!entry) continue;
        if (auto made = tempPipeViews.find(entry->id); made != tempPipeViews.end()) {
            sortedPipeViews[p] = made->second;
            continue;
        }
        const bool inGrid = entry->rowIndex >= 0 && entry->rowIndex < _rowCount && entry->columnIndex >= 0 &&
                            entry->columnIndex < _columnCount;
        PipeBaseVCPtr view = inGrid ? getNewPipeVCbyType(entry->type) : nullptr;
        if (!view) {
            // The path ends here for the water: nothing stands at this position.
            plat::Log::line("LevelSelectBase: no piece for path position " + std::to_string(p) + " (type " +
                            std::to_string(entry->type) + " at row " + std::to_string(entry->rowIndex) +
                            ", column " + std::to_string(entry->columnIndex) + ")");
            continue;
        }
        placePiece(*entry, view);
        tempPipeViews[entry->id] = view;
        sortedPipeViews[p] = view;
    }
}

void LevelSelectBase::placePiece(const LevelSelectTileDataVO& e, const PipeBaseVCPtr& view) {
    _tileHolder[e.rowIndex][e.columnIndex] = view;
    plat::Point at = cellCentre(e.rowIndex, e.columnIndex);
    view->setPosition(at.x, at.y);
    view->rowIndex = e.rowIndex;
    view->columnIndex = e.columnIndex;
    view->setCurrentRotation(e.rotationMultiplier);
    if (GameConfig::isEditorMode) {
        show(view->indexText1, std::to_string(e.index1));
        show(view->directionText1, sideLetter(e.direction1));
        if (TileTypes::isDouble(e.type)) {
            show(view->indexText2, std::to_string(e.index2));
            show(view->directionText2, sideLetter(e.direction2));
        }
    }
    if (auto* level = dynamic_cast<PipeLevelVC*>(view.get())) {
        level->worldId = e.worldId;
        level->levelId = e.levelId;
        if (GameConfig::isEditorMode) {
            show(view->worldIdInput, std::to_string(e.worldId));
            show(view->levelIdInput, std::to_string(e.levelId));
        }
        level->addLevelInfo(e.worldId, e.levelId);
    } else if (auto* gate = dynamic_cast<PipeWorldUnlockVC*>(view.get())) {
        gate->totalStar = e.totalStarInput;
        gate->worldId = e.worldId;
        if (GameConfig::isEditorMode) {
            show(view->totalStarInput, std::to_string(e.totalStarInput));
            show(view->worldIdInput, std::to_string(e.worldId));
        }
    }
    // On the display this gives the piece its mediator at once.
    _tileLayer->addChild(view);
}

void LevelSelectBase::forceScroll(const plat::DisplayObject& view) {
    if (!_scrollContainer) return;
    const double H = _scrollContainer->viewHeight();
    double position = std::trunc(view.y() - 0.6 * H);
    if (position < 0) position = 0;
    if (position > CONTENT_HEIGHT - H) position = CONTENT_HEIGHT - H;
    _scrollContainer->setVerticalScrollPosition(position);
}

std::shared_ptr<LevelSelectDataVO> LevelSelectBase::getLevelData() {
    auto data = std::make_shared<LevelSelectDataVO>();
    data->columnCount = _columnCount;
    data->rowCount = _rowCount;
    data->tileDatas.assign(_rowCount, {});
    for (int r = 0; r < _rowCount; ++r) {
        for (int c = 0; c < _columnCount; ++c) {
            auto entry = std::make_shared<LevelSelectTileDataVO>();
            entry->rowIndex = r;
            entry->columnIndex = c;
            data->tileDatas[r].push_back(entry);
            PipeBaseVCPtr view = tileAt(r, c);
            if (!view) {
                entry->type = TileTypes::BLANK;
                continue;
            }
            entry->type = view->type();
            entry->id = static_cast<std::uint32_t>(view->id);
            entry->rotationMultiplier = view->currentRotation();
            entry->filledDirections = view->filledDirections;
            entry->index1 = numberOf(view->indexText1);
            entry->direction1 = sideOf(view->directionText1);
            data->tempPipes[entry->index1] = entry;
            ++data->pipeCount;
            entry->directionDic[entry->index1] = entry->direction1;
            if (TileTypes::isDouble(entry->type)) {
                entry->index2 = numberOf(view->indexText2);
                entry->direction2 = sideOf(view->directionText2);
                data->tempPipes[entry->index2] = entry;
                ++data->pipeCount;
                entry->directionDic[entry->index2] = entry->direction2;
            }
            if (entry->type == TileTypes::PIPE_LEVEL) {
                entry->worldId = numberOf(view->worldIdInput);
                entry->levelId = numberOf(view->levelIdInput);
            } else if (entry->type == TileTypes::PIPE_WORLD_UNLOCK) {
                entry->worldId = numberOf(view->worldIdInput);
                entry->totalStarInput = numberOf(view->totalStarInput);
            }
        }
    }
    return data;
}

PipeBaseVCPtr LevelSelectBase::tileAt(int row, int column) const {
    if (row < 0 || column < 0 || row >= static_cast<int>(_tileHolder.size())) return nullptr;
    const auto& cells = _tileHolder[row];
    return column < static_cast<int>(cells.size()) ? cells[column] : nullptr;
}

void LevelSelectBase::removeAllTiles() {
    if (_tileLayer) _tileLayer->removeChildren(true);
    for (auto& row : _tileHolder)
        for (auto& cell : row) cell.reset();
}

void LevelSelectBase::refreshViewIndex() {
    for (int r = 0; r < static_cast<int>(_tileHolder.size()); ++r)
        for (int c = 0; c < static_cast<int>(_tileHolder[r].size()); ++c)
            if (const auto& view = _tileHolder[r][c]) {
                view->rowIndex = r;
                view->columnIndex = c;
            }
}

void LevelSelectBase::didEnterScene() {
    dispatchEventWith(ON_ENTER_SCENE);
    ScreenBase::didEnterScene();
}

void LevelSelectBase::didExitScene() {
    ScreenBase::didExitScene();
}

void LevelSelectBase::dispose() {
    if (isDisposed()) return;
    removeAllTiles();
    sortedPipeViews.clear();
    tempPipeViews.clear();
    splitDic.clear();
    if (_scrollSprite) _scrollSprite->removeChildren(true);
    removeChildren(true);
    _tileLayer.reset();
    _scrollSprite.reset();
    _scrollContainer.reset();
    _vignette.reset();
    _tileHolder.clear();
    ScreenBase::dispose();
}

}  // namespace qm
