#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameConfig.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/pipe/model/PipeModes.h"
#include "modules/pipe/view/PipeBaseVC.h"
#include "modules/resources/model/AssetModel.h"
#include "platform/assets/AssetStore.h"
#include "platform/core/Clock.h"
#include "platform/display/Stage.h"
#include "platform/framework/Context.h"
#include "platform/input/TouchProcessor.h"

namespace qm::test {

// The game's drawn textures (build/app/permanentassets), loaded once per test run.
plat::AssetStore& pipeArt();

// A new piece view of a tile code, as the boards' factories make them (null for 8 and unknown codes).
std::shared_ptr<PipeBaseVC> newPiece(unsigned code);

// The asset model the pieces get in tests: the drawn art, and every sound request noted (and
// still raised on the bus, as the real model does).
class ArtAssetModel : public AssetModel {
  public:
    explicit ArtAssetModel(plat::Context& context) : AssetModel(context) {}

    plat::TexturePtr getTexture(const std::string& textureName) override;
    std::vector<plat::TexturePtr> getTextures(const std::string& prefix) override;
    void playSound(const std::string& soundName, double volume = 1, int loopCount = 0) override;
    // Noted, never done: the drawn art is shared by every test of the run.
    std::size_t releaseTexture(const std::string& textureName) override {
        released.push_back(textureName);
        return 0;
    }

    std::size_t played(const std::string& soundName) const;
    std::vector<std::pair<std::string, double>> sounds;
    std::vector<std::string> released;
};

// A context with the pipe module, a stage with a board container watched by the mediator map,
// the drawn art, and a recorder of the pipe bus. The virtual clock starts at 0.
class PipeFixture {
  public:
    explicit PipeFixture(int mode = PipeModes::GAME);
    ~PipeFixture();
    PipeFixture(const PipeFixture&) = delete;
    PipeFixture& operator=(const PipeFixture&) = delete;

    // Makes a piece as a board does: position, rotation and lock first, then onto the display
    // (which attaches its mediator).
    template <class V>
    std::shared_ptr<V> place(int row, int column, unsigned rotation = 0, bool locked = false) {
        auto view = std::make_shared<V>();
        view->rowIndex = row;
        view->columnIndex = column;
        view->setPosition(column * 120 + 60, row * 120 + 60);
        view->setCurrentRotation(rotation);
        view->isLocked = locked;
        board->addChild(view);
        return view;
    }
    // A piece initialised by hand, with no mediator and off the display.
    template <class V>
    std::shared_ptr<V> loose(unsigned rotation = 0) {
        auto view = std::make_shared<V>();
        view->setCurrentRotation(rotation);
        view->initialize(*assets);
        return view;
    }
    void setMode(int mode);

    // Touches at stage coordinates; a tap on a piece presses and releases on its centre.
    void tap(double x, double y);
    void tap(const PipeBaseVC& piece);
    std::unique_ptr<plat::TouchProcessor> touch;

    // Runs the clock in 60 Hz frames (clips and tweens step once per frame).
    void run(double ms);
    double now() const { return plat::Clock::main().now(); }
    void dispatch(plat::Event& e) { context.dispatch(e); }
    // Pipe bus lines since the last clear, as "type row column" (+ " dir" for fill reports).
    const std::vector<std::string>& bus() const { return _bus; }
    std::size_t count(const std::string& type) const;
    void clearBus() { _bus.clear(); }
    // Any bus event of this type, as raised.
    void record(const std::string& type);

    plat::Context context;
    std::shared_ptr<plat::Stage> stage;
    std::shared_ptr<plat::Sprite> root;
    std::shared_ptr<plat::Sprite> board;
    ArtAssetModel* assets = nullptr;

  private:
    std::vector<std::string> _bus;
};

// Collects the view events of one piece in order ("filled 2", "started", "empty", "rotated").
class ViewEvents {
  public:
    explicit ViewEvents(PipeBaseVC& view);
    ~ViewEvents();
    const std::vector<std::string>& lines() const { return _lines; }
    std::size_t count(const std::string& prefix) const;
    void clear() { _lines.clear(); }

  private:
    PipeBaseVC& _view;
    std::vector<std::string> _lines;
};

}  // namespace qm::test
