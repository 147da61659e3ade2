#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/level/model/vo/LevelDataVO.h"
#include "modules/pipe/view/PipeBaseVC.h"
#include "platform/display/Image.h"
#include "platform/ui/TiledImage.h"
#include "screens/ScreenBase.h"

namespace qm {

class IAssetModel;

// A screen that shows one level's board: 6 x 8 cells of 120 pixels over the world's background,
// a pipe view per non-empty cell, and an ice layer above the pipes. It builds the board from a
// level record and reads it back as a snapshot, from which the engine rebuilds its flow graph.
// The play screen and the level design screen extend it; their mediators call addContent once
// the screen is on the display.
class BoardBaseScreen : public ScreenBase {
  public:
    static constexpr int TILE_SIZE = 120;
    static constexpr int ROWS = 8;
    static constexpr int COLUMNS = 6;
    static constexpr std::uint32_t BACKDROP_COLOR = 0x34DDEE;

    BoardBaseScreen();
    ~BoardBaseScreen() override;

    void didExitScene() override;
    virtual void addContent(IAssetModel& assetModel);
    virtual void fillTileArrayHolder();
    virtual void createLevel(const LevelDataVO& levelData);
    virtual void removeAllTiles();
    void dispose() override;
    // A new board record of the cells as they are now; also written to the debug log.
    virtual std::shared_ptr<LevelDataVO> getLevelData();
    // Sets every view's row and column from the cell it is in.
    virtual void refreshViewIndex();

    int currentLevel() const { return _currentLevel; }
    void setCurrentLevel(int level) { _currentLevel = level; }
    int currentWorld() const { return _currentWorld; }
    void setCurrentWorld(int world) { _currentWorld = world; }

    // The grid, the layers: for subclasses and tests.
    const std::vector<std::vector<PipeBaseVCPtr>>& tileHolder() const { return _tileHolder; }
    PipeBaseVC* pipeAt(int row, int column) const;
    const plat::SpritePtr& tileContainer() const { return _tileContainer; }
    const plat::SpritePtr& bgContainer() const { return _bgContainer; }
    const plat::SpritePtr& overPipeEffectContainer() const { return _overPipeEffectContainer; }
    const plat::ImagePtr& freezeImage() const { return _freeze; }

    // The world's tile pattern and background picture (world ids other than 1 and 2 get world 0's).
    static std::string tileTextureOf(int worldId);
    static std::string backgroundTextureOf(int worldId);

  protected:
    // A new, unplaced view for a tile code; none (with a debug line) for a blank or unknown code.
    virtual PipeBaseVCPtr getNewPipeVCbyType(int type);
    // The world the parameter names; none without a parameter.
    std::optional<int> parameterWorld() const;

    std::function<plat::TexturePtr(const std::string&)> _getTexture;
    std::function<std::vector<plat::TexturePtr>(const std::string&)> _getTextures;
    plat::TiledImagePtr _bgTile;
    plat::SpritePtr _tileContainer;
    int _tileWidth = TILE_SIZE;
    int _tileHeight = TILE_SIZE;
    int _rowCount = ROWS;
    int _columnCount = COLUMNS;
    int _currentLevel = 0;
    int _currentWorld = 1;
    plat::ImagePtr _vignette;
    plat::SpritePtr _bgContainer;
    plat::SpritePtr _overPipeEffectContainer;
    plat::ImagePtr _bgOverlay;
    plat::ImagePtr _freeze;
    std::vector<std::vector<PipeBaseVCPtr>> _tileHolder;

  private:
    plat::QuadPtr _tileBacking;
    bool _exited = false;
};

}  // namespace qm
