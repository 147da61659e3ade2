#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/pipe/view/PipeBaseVC.h"
#include "platform/display/Image.h"
#include "platform/ui/ScrollContainer.h"
#include "screens/ScreenBase.h"
#include "screens/levelselect/model/LevelSelectDataVO.h"

namespace qm {

class IAssetModel;

// What the world map and its editor share: one tall picture of 6 x 49 cells in three world
// bands with their dividers and headers, scrolled vertically, and the grid of the path's pieces
// built from the map record (and read back from the grid for the editor). Grid row 0 is the
// bottom row of the map; positions in the scrolled content grow downwards from its top.
class LevelSelectBase : public ScreenBase {
  public:
    static inline const std::string BACK_CLICKED = "LevelSelectScreenVC_BackClicked";
    static inline const std::string ON_ENTER_SCENE = "LevelSelectScreenVC_OnEnterScene";

    static constexpr int _tileWidth = 120;
    static constexpr int _tileHeight = 120;
    static constexpr int world3Height = 16;
    static constexpr int world2Height = 16;
    static constexpr int world1Height = 17;
    static constexpr int _columnCount = 6;
    static constexpr int _rowCount = world3Height + world2Height + world1Height;
    // The bottom band reaches half a cell below the path's bottom row, so that row's stars,
    // ribbons and fish badge stand clear of the screen's lower edge and of the back button.
    static constexpr double BOTTOM_MARGIN = 60;
    static constexpr double CONTENT_HEIGHT = _rowCount * _tileHeight + BOTTOM_MARGIN;

    LevelSelectBase();
    ~LevelSelectBase() override;

    // Raises ON_ENTER_SCENE, then the base hook.
    void didEnterScene() override;
    void didExitScene() override;
    // The pieces, then every child of the scrolled content and of the screen.
    void dispose() override;

    // The bands, dividers, headers, tile layer, scroller and vignette.
    virtual void addContent(IAssetModel& assetModel);
    // Scrolls at once so the piece stands at 60 % of the view height, within the content.
    virtual void forceScroll(const plat::DisplayObject& view);
    // Builds the views of the record's path; the previous pieces go.
    virtual void createLevel(const LevelSelectDataVO& levelData);
    // The grid read back as a new map record (the editor's export); its sortedPipes stay empty.
    virtual std::shared_ptr<LevelSelectDataVO> getLevelData();
    virtual void removeAllTiles();
    // Writes each piece's grid cell into its rowIndex and columnIndex.
    virtual void refreshViewIndex();

    plat::Sprite* scrollSprite() const { return _scrollSprite.get(); }
    plat::ScrollContainer* scrollContainer() const { return _scrollContainer.get(); }
    plat::Sprite* tileLayer() const { return _tileLayer.get(); }
    // The piece standing in a cell, or null (also outside the grid).
    PipeBaseVCPtr tileAt(int row, int column) const;
    // The centre of a grid cell in the scrolled content.
    static plat::Point cellCentre(int row, int column);

    // The path entries and the view at each path position (a double piece stands at two).
    std::vector<std::shared_ptr<LevelSelectTileDataVO>> sortedPipeDatas;
    std::vector<PipeBaseVCPtr> sortedPipeViews;
    // The band dividers, keyed by the world that begins there (1, 2 and 3).
    std::map<int, plat::ImagePtr> splitDic;

  protected:
    virtual void fillTileArrayHolder();
    // A map piece of that code (codes 0 to 7 and 9 to 11), or null.
    virtual PipeBaseVCPtr getNewPipeVCbyType(unsigned type);
    plat::TexturePtr texture(const std::string& name) const;

    IAssetModel* _assetModel = nullptr;
    std::vector<std::vector<PipeBaseVCPtr>> _tileHolder;
    std::map<std::uint32_t, PipeBaseVCPtr> tempPipeViews;
    plat::ScrollContainerPtr _scrollContainer;
    plat::SpritePtr _scrollSprite;
    plat::SpritePtr _tileLayer;
    plat::ImagePtr _vignette;

  private:
    void addBand(const std::string& tile, const std::string& overlay, double y, double height);
    void placePiece(const LevelSelectTileDataVO& entry, const PipeBaseVCPtr& view);
};

}  // namespace qm
