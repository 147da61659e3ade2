/*
 * Builds the map editor on top of the base map: it shrinks the map, pushes it to the right edge
 * and adds two icon buttons, a piece dragger and a catalogue. The dragger works on the base's tile
 * layer and tile holder, so the base's addContent has to run first. Button taps and finished drops
 * leave as view events for others to act on. A piece handed to onPipeStartedToDrag before the
 * dragger exists is ignored.
 */
#include "screens/levelselect/view/LevelSelectEditorVC.h"

#include "GameConfig.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"

namespace qm {

LevelSelectEditorVC::LevelSelectEditorVC() = default;
LevelSelectEditorVC::~LevelSelectEditorVC() = default;

std::shared_ptr<IconButton> LevelSelectEditorVC::addIconButton(const std::string& icon,
                                                               const std::string& event) {
    auto button = std::make_shared<IconButton>(texture("button_bg_1"), texture(icon), texture("button_bg_2"));
    // The event name is captured by value, so the handler does not depend on the caller's string.
    button->addEventListener(IconButton::TRIGGERED, plat::ListenerKey::named(this, event),
                             [this, event](plat::Event&) { dispatchEventWith(event); });
    addChild(button);
    return button;
}

void LevelSelectEditorVC::addContent(IAssetModel& assetModel) {
    LevelSelectBase::addContent(assetModel);
    const double W = GameConfig::RESOLUTION.x, H = GameConfig::RESOLUTION.y;
    _scrollContainer->setScale(MAP_SCALE);
    // Scale first: x comes from the width read after it.
    _scrollContainer->setPosition(W - _scrollContainer->width(), 0);

    _backButton = addIconButton("back_icon", BACK_CLICKED);
    _backButton->setPosition(_offset, H - _backButton->height() - _offset);
    _textInputSwitchBtn = addIconButton("home_icon", TEXT_INPUT_SWITCH_CLICKED);
    _textInputSwitchBtn->setPosition(W - _textInputSwitchBtn->width() - _offset, _offset);

    // Map rows count up from the bottom of the map.
    _drag = std::make_unique<PieceDragger>(
        PieceDragger::Board{_tileLayer.get(), &_tileHolder, _tileWidth, true,
                            [this](unsigned type) { return getNewPipeVCbyType(type); }});
    _drag->onDropped = [this] { dispatchEventWith(PIPE_MOVED); };
    // While a piece of the map is carried, the map holds still and the catalogue steps aside.
    _drag->onBoardDragStarted = [this] {
        // Read through the member when a drag starts, because the catalogue is created only after
        // these handlers are set.
        _tileCatalog->setAlpha(0);
        _scrollContainer->setVerticalScrollEnabled(false);
    };
    _drag->onBoardDragEnded = [this] {
        _tileCatalog->setAlpha(1);
        _scrollContainer->setVerticalScrollEnabled(true);
    };

    _tileCatalog = addChild(std::make_shared<PieceCatalogue>());
    auto classes = PieceCatalogue::boardClasses();
    classes.push_back(PieceCatalogue::classOf<PipeLevelVC>());
    classes.push_back(PieceCatalogue::classOf<PipeWorldUnlockVC>());
    _tileCatalog->populate(classes);
    _drag->listenTo(_tileCatalog, true);
    // Raised last, when the buttons, the catalogue and the dragger exist; dragger() needs _drag to
    // be set.
    dispatchEventWith(ON_CONTENT_READY);
}

void LevelSelectEditorVC::didExitScene() {
    removeFromParent();
    dispose();
    LevelSelectBase::didExitScene();
}

void LevelSelectEditorVC::onPipeStartedToDrag(const PipeBaseVCPtr& pipeVC) {
    if (_drag) _drag->startMoving(pipeVC);
}

}  // namespace qm
