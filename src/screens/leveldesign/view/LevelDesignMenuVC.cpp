#include "screens/leveldesign/view/LevelDesignMenuVC.h"

#include "GameConfig.h"
#include "modules/pipe/view/PipeCoinedVC.h"
#include "modules/resources/model/IAssetModel.h"
#include "platform/core/Log.h"
#include "platform/display/Image.h"
#include "screens/leveldesign/controller/events/SwapLevelsEvent.h"
#include "screens/leveldesign/model/LevelNumber.h"

namespace qm {

LevelDesignMenuVC::LevelDesignMenuVC() = default;

LevelDesignMenuVC::~LevelDesignMenuVC() = default;

void LevelDesignMenuVC::addContent(IAssetModel& assetModel) {
    BoardBaseScreen::addContent(assetModel);
    layOutBoard();
    addCatalogue();
    addTopButtons();
    addSecondRow();
    dispatchEventWith(ON_CONTENT_READY);
    dispatchEventWith(LOAD_LEVEL);
}

void LevelDesignMenuVC::layOutBoard() {
    for (plat::DisplayObject* layer : {static_cast<plat::DisplayObject*>(_tileContainer.get()),
                                       static_cast<plat::DisplayObject*>(_bgTile.get())}) {
        layer->setScale(BOARD_SCALE);
        layer->setPosition(BOARD_X, BOARD_Y);
    }
    _bgOverlay->setAlpha(0);
    _vignette->setAlpha(0);
    // The drag works on the tile layer, which exists from here on.
    _drag = std::make_unique<PieceDragger>(
        PieceDragger::Board{_tileContainer.get(), &_tileHolder, static_cast<double>(_tileWidth), false,
                            [this](unsigned type) { return getNewPipeVCbyType(static_cast<int>(type)); }});
    _drag->onDropped = [this] { dispatchEventWith(PIPE_MOVED); };
}

void LevelDesignMenuVC::addCatalogue() {
    _tileCatalog = addChild(std::make_shared<PieceCatalogue>());
    auto classes = PieceCatalogue::boardClasses();
    classes.push_back(PieceCatalogue::classOf<PipeCoinedVC>());
    _tileCatalog->populate(classes);
    _drag->listenTo(_tileCatalog, false);
}

std::shared_ptr<StateButton> LevelDesignMenuVC::addButton(plat::DisplayObjectContainer& parent,
                                                          const std::string& texture,
                                                          const std::string& caption, double x, double y,
                                                          std::function<void()> onTriggered) {
    auto button =
        std::make_shared<StateButton>(_getTexture(texture), caption, nullptr, nullptr, nullptr, true);
    button->setFontName(GameConfig::MAIN_FONT);
    button->setFontColor(0xFFFFFF);
    button->setPosition(x, y);
    button->addEventListener(StateButton::TRIGGERED, plat::ListenerKey::named(this, caption),
                             [onTriggered](plat::Event&) { onTriggered(); });
    parent.addChild(button);
    _buttons.push_back(button);
    return button;
}

// White captions over the icons read with a dark rim.
static void outline(StateButton& button) {
    button.caption()->setGlow(plat::TextGlow{0x1B2A33, 1, 3, 6});
}

void LevelDesignMenuVC::addTopButtons() {
    // 10 below the board: the strip, its buttons left to right and the close button at its end.
    _topButtonContainer = addChild(std::make_shared<plat::Sprite>());
    auto strip = _topButtonContainer->addChild(std::make_shared<plat::Image>(_getTexture("buttonContainer")));
    strip->setColor(BUTTON_TINT);
    _topButtonContainer->setPosition((GameConfig::RESOLUTION.x - strip->width()) / 2,
                                     BOARD_Y + _rowCount * _tileHeight * BOARD_SCALE + _offset);
    const double iconY = (strip->height() - 80) / 2;
    double x = 2 * _offset;
    auto next = [&x](double width) {
        const double at = x;
        x += width + _offset;
        return at;
    };
    for (auto [texture, caption, action] : {std::tuple<const char*, const char*, std::function<void()>>{
                                                "save", "Save", [this] { saveLevel(); }},
                                            {"load", "Load", [this] { loadLevel(); }},
                                            {"delete", "Clear", [this] { removeAllTiles(); }},
                                            {"left_switch", "Previous", [this] { previousLevel(); }}}) {
        auto b = addButton(*_topButtonContainer, texture, caption, 0, iconY, action);
        b->setX(next(b->width()));
        b->setFontSize(20);
        outline(*b);
    }
    _levelNumberText = std::make_shared<plat::TextInput>(40, 40, GameConfig::MAIN_FONT, 36, 0xFFFFFF);
    _levelNumberText->textField().setHAlign(plat::HAlign::Center);
    _levelNumberText->textField().setVAlign(plat::VAlign::Center);
    _levelNumberText->setRestrict("0-9");
    _levelNumberText->setMaxChars(2);
    _levelNumberText->setText(LevelNumber::textOf(_currentLevel));
    _levelNumberText->setPosition(next(40), (strip->height() - 40) / 2);
    _levelNumberText->addEventListener(plat::TextInput::FOCUS_OUT, this,
                                       &LevelDesignMenuVC::onLevelNumberFocusOut);
    _topButtonContainer->addChild(_levelNumberText);
    auto nextButton = addButton(*_topButtonContainer, "right_switch", "Next", 0, iconY,
                                [this] { dispatchEventWith(NEXT_LEVEL); });
    nextButton->setX(next(nextButton->width()));
    nextButton->setFontSize(20);
    outline(*nextButton);

    auto close =
        addButton(*_topButtonContainer, "levelEditorClose", "", 0, 0, [this] { dispatchEventWith(BACK); });
    close->setName("Close");
    close->setScale(1.5);
    close->setPosition(strip->width() - close->width() - _offset / 2,
                       (strip->height() - close->height()) / 2);
}

void LevelDesignMenuVC::addSecondRow() {
    _secondRow = addChild(std::make_shared<plat::Sprite>());
    const std::pair<const char*, std::string> buttons[] = {{"Delete", DELETE_LEVEL},
                                                           {"Insert", INSERT_NEW_LEVEL},
                                                           {"Copy", COPY_LEVEL},
                                                           {"Paste", PASTE_LEVEL},
                                                           {"Swap", ""},
                                                           {"FindPath", FIND_PATH}};
    double x = 0;
    for (const auto& [caption, event] : buttons) {
        const std::string type = event;
        auto b = addButton(*_secondRow, "Button_bg", caption, x, 0, [this, type] {
            if (type.empty())
                onSwapClicked();
            else
                dispatchEventWith(type);
        });
        b->setFontSize(18);
        b->setTextureTint(BUTTON_TINT);
        x += b->width() + _offset;
        if (type.empty()) _swapButton = b;
        if (type == FIND_PATH) _findPath = b;
    }
    _findPath->setTextureTint(FIND_PATH_TINT);
    _secondRow->setPosition((GameConfig::RESOLUTION.x - (x - _offset)) / 2,
                            _topButtonContainer->y() + _topButtonContainer->height() + _offset);
}

StateButton* LevelDesignMenuVC::button(const std::string& caption) const {
    for (const auto& b : _buttons)
        if (b->text() == caption || b->name() == caption) return b.get();
    return nullptr;
}

void LevelDesignMenuVC::saveLevel() {
    dispatchEventWith(SAVE_LEVEL);
}

void LevelDesignMenuVC::loadLevel() {
    dispatchEventWith(LOAD_LEVEL);
}

void LevelDesignMenuVC::goToLevel(int index) {
    _currentLevel = index;
    if (_levelNumberText) _levelNumberText->setText(LevelNumber::textOf(index));
    removeAllTiles();
    dispatchEventWith(LOAD_LEVEL);
}

void LevelDesignMenuVC::nextLevel() {
    if (_currentLevel >= LevelNumber::LAST_INDEX) return;
    goToLevel(_currentLevel + 1);
}

void LevelDesignMenuVC::previousLevel() {
    if (_currentLevel <= 0) return;
    goToLevel(_currentLevel - 1);
}

void LevelDesignMenuVC::onLevelNumberFocusOut(plat::Event&) {
    const std::string typed = _levelNumberText->text();
    const std::optional<int> index = LevelNumber::indexOf(typed);
    if (!index) {
        // An index outside 0 to 98 would reach every level operation: the field takes the shown
        // level back instead.
        plat::Log::line("Level design: \"" + typed + "\" is no level number from 1 to 99; level " +
                        LevelNumber::textOf(_currentLevel) + " stays");
        _levelNumberText->setText(LevelNumber::textOf(_currentLevel));
        return;
    }
    goToLevel(*index);
}

void LevelDesignMenuVC::onSwapClicked() {
    if (levelExists && !levelExists(_currentLevel)) {
        plat::Log::line("Level design: level " + LevelNumber::textOf(_currentLevel) +
                        " does not exist; no swap");
        return;
    }
    if (_swapLevelId < 0) {
        _swapLevelId = _currentLevel;
        _swapButton->setText("Swap(" + LevelNumber::textOf(_currentLevel) + ")");
        return;
    }
    const int first = _swapLevelId;
    _swapLevelId = -1;
    _swapButton->setText("Swap");
    SwapLevelsEvent swap(SWAP_LEVELS, 1, first, _currentLevel);
    dispatchEvent(swap);
}

void LevelDesignMenuVC::onPipeStartedToDrag(const PipeBaseVCPtr& pipeVC) {
    if (_drag) _drag->startMoving(pipeVC);
}

}  // namespace qm
