#include "support/PipeTestSupport.h"

#include <algorithm>
#include <filesystem>

#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/controller/BootstrapPipe.h"
#include "modules/pipe/controller/events/PipeModeEvent.h"
#include "modules/pipe/view/Pipe4WayVC.h"
#include "modules/pipe/view/PipeCoinedVC.h"
#include "modules/pipe/view/PipeDeadEndVC.h"
#include "modules/pipe/view/PipeDoubleLVC.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeFactory.h"
#include "modules/pipe/view/PipeFinishVC.h"
#include "modules/pipe/view/PipeLVC.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeStartVC.h"
#include "modules/pipe/view/PipeStraightVC.h"
#include "modules/pipe/view/PipeTCrossVC.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"
#include "modules/resources/model/AssetList.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "platform/tween/TweenEngine.h"

namespace qm::test {

plat::AssetStore& pipeArt() {
    // Never destroyed: textures may still be referenced while the process ends.
    static plat::AssetStore* store = [] {
        auto* s = new plat::AssetStore("PipeTestArt");
        s->setFilesPerFrame(64);
        s->loadFolder(std::filesystem::path(QM_APP_DIR) / "permanentassets");
        for (int i = 0; i < 1000 && s->isLoading(); ++i) s->pump();
        return s;
    }();
    return *store;
}

std::shared_ptr<PipeBaseVC> newPiece(unsigned code) {
    return PipeFactory::create(code);
}

plat::TexturePtr ArtAssetModel::getTexture(const std::string& textureName) {
    return pipeArt().getTexture(textureName);
}

std::vector<plat::TexturePtr> ArtAssetModel::getTextures(const std::string& prefix) {
    return pipeArt().getTextures(prefix);
}

void ArtAssetModel::playSound(const std::string& soundName, double volume, int loopCount) {
    sounds.emplace_back(soundName, volume);
    AssetModel::playSound(soundName, volume, loopCount);
}

std::size_t ArtAssetModel::played(const std::string& soundName) const {
    return static_cast<std::size_t>(
        std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.first == soundName; }));
}

PipeFixture::PipeFixture(int mode) {
    plat::Clock::main().reset();
    plat::TweenEngine::main().killAll();
    plat::Juggler::main().purge();
    plat::Random::main().seed(7);
    GameConfig::resetForLaunch();
    AssetList::resetForLaunch();
    AssetList list;  // fills the zone map, as start-up does
    pipeArt();

    auto model = std::make_shared<ArtAssetModel>(context);
    assets = model.get();
    context.injector().mapValue<AssetModel>(model);

    stage = std::make_shared<plat::Stage>(720, 1280);
    root = stage->addChild(std::make_shared<plat::Sprite>());
    board = root->addChild(std::make_shared<plat::Sprite>());
    context.setContextView(root);
    touch = std::make_unique<plat::TouchProcessor>(*stage);
    context.commandMap().execute<BootstrapPipe>();

    for (const std::string* type :
         {&PipeEvent::PIPE_FILLED, &PipeEvent::PIPE_STARTED_TO_FILL, &PipeEvent::PIPE_ROTATE_COMPLETED}) {
        const std::string t = *type;
        context.eventDispatcher().addEventListener(
            t, plat::ListenerKey::named(this, t), [this, t](plat::Event& e) {
                auto& p = static_cast<PipeEvent&>(e);
                std::string line =
                    t + " " + std::to_string(p.rowIndex()) + " " + std::to_string(p.columnIndex());
                if (t == PipeEvent::PIPE_FILLED) line += " " + std::to_string(p.filledInputDir());
                _bus.push_back(line);
            });
    }
    setMode(mode);
}

PipeFixture::~PipeFixture() {
    board->removeChildren(true);
    context.mediatorMap().removeAll();
    plat::TweenEngine::main().killAll();
    plat::Juggler::main().purge();
    plat::Clock::main().reset();
    AssetList::resetForLaunch();
    GameConfig::resetForLaunch();
}

void PipeFixture::setMode(int mode) {
    PipeModeEvent e(PipeModeEvent::PIPE_MODE_CHANGED, mode);
    context.dispatch(e);
}

void PipeFixture::tap(double x, double y) {
    touch->begin(x, y);
    touch->end(x, y);
}

void PipeFixture::tap(const PipeBaseVC& piece) {
    plat::Point at = piece.localToGlobal({0, 0});
    tap(at.x, at.y);
}

void PipeFixture::record(const std::string& type) {
    context.eventDispatcher().addEventListener(type, plat::ListenerKey::named(this, type),
                                               [this, type](plat::Event&) { _bus.push_back(type); });
}

void PipeFixture::run(double ms) {
    constexpr double FRAME = 1000.0 / 60.0;
    while (ms > 1e-9) {
        double step = std::min(FRAME, ms);
        plat::Clock::main().advance(step);
        ms -= step;
    }
}

std::size_t PipeFixture::count(const std::string& type) const {
    return static_cast<std::size_t>(std::count_if(_bus.begin(), _bus.end(), [&](const std::string& line) {
        return line == type || line.rfind(type + " ", 0) == 0;
    }));
}

ViewEvents::ViewEvents(PipeBaseVC& view) : _view(view) {
    auto key = [this](const char* n) { return plat::ListenerKey::named(this, n); };
    view.addEventListener(PipeBaseVC::PIPE_FILLED, key("filled"), [this](plat::Event& e) {
        _lines.push_back("filled " + std::to_string(static_cast<PipeFilledEvent&>(e).dir()));
    });
    view.addEventListener(PipeBaseVC::PIPE_STARTED_TO_FILL, key("started"),
                          [this](plat::Event&) { _lines.push_back("started"); });
    view.addEventListener(PipeBaseVC::PIPE_EMPTY, key("empty"),
                          [this](plat::Event&) { _lines.push_back("empty"); });
    view.addEventListener(PipeBaseVC::PIPE_ROTATED, key("rotated"),
                          [this](plat::Event&) { _lines.push_back("rotated"); });
    view.addEventListener(PipeBaseVC::STAR_PARTICLE, key("star"),
                          [this](plat::Event&) { _lines.push_back("star"); });
}

ViewEvents::~ViewEvents() {
    _view.removeListenersOf(this);
}

std::size_t ViewEvents::count(const std::string& prefix) const {
    return static_cast<std::size_t>(std::count_if(
        _lines.begin(), _lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

}  // namespace qm::test
