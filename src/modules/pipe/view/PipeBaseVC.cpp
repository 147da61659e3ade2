#include "modules/pipe/view/PipeBaseVC.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <stdexcept>

#include "GameConfig.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/PipeViewEvent.h"
#include "modules/resources/model/AssetList.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/sound/model/SoundList.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "platform/tween/TweenEngine.h"

namespace qm {

namespace {

constexpr double PI = std::numbers::pi;
constexpr FilledFlags ALL_SIDES{true, true, true, true};
constexpr FilledFlags NO_SIDE{false, false, false, false};

plat::TweenEngine& tweens() {
    return plat::TweenEngine::main();
}
plat::Juggler& juggler() {
    return plat::Juggler::main();
}

plat::TweenVars alphaTo(double alpha) {
    plat::TweenVars v;
    v.set("alpha", alpha);
    return v;
}

plat::TweenVars scaleTo(double scale) {
    plat::TweenVars v;
    v.set("scaleX", scale).set("scaleY", scale);
    return v;
}

// Instant fill reports being handled, and the ones raised meanwhile that wait for them.
int g_instantDepth = 0;
std::deque<std::function<void()>> g_instantQueue;

}  // namespace

PipeBaseVC::PipeBaseVC()
    : _pipe(std::make_shared<plat::Sprite>()),
      _basePipeLayer(std::make_shared<plat::Sprite>()),
      _waterLayer(std::make_shared<plat::Sprite>()),
      _overEffectLayer(std::make_shared<plat::Sprite>()) {
    _pipe->setName("pipe");
    _pipe->addChild(_basePipeLayer);
    _pipe->addChild(_waterLayer);
    _pipe->addChild(_overEffectLayer);
    addChild(_pipe);
}

PipeBaseVC::~PipeBaseVC() = default;

void PipeBaseVC::initialize(IAssetModel&) {
    throw std::logic_error("You must override this function!!");
}

void PipeBaseVC::setCurrentRotation(long long rotation) {
    _currentRotation = static_cast<unsigned>(((rotation % 4) + 4) % 4);
    tweens().killTweensOf(_pipe.get(), std::vector<std::string>{"rotation"});
    _pipe->setRotation(_currentRotation * PI / 2);
}

// ---- building blocks ----

void PipeBaseVC::buildLayers(IAssetModel& assetModel, unsigned type, const std::string& base,
                             const std::string& red, const std::string& cyan) {
    _assetModel = &assetModel;
    _type = type;
    _basePipe = makeImage(base);
    _basePipeLayer->addChild(_basePipe);
    if (!red.empty()) {
        _basePipeRed = makeImage(red);
        _basePipeLayer->addChild(_basePipeRed);
    }
    if (!cyan.empty()) {
        _basePipeCyan = makeImage(cyan);
        _overEffectLayer->addChild(_basePipeCyan);
    }
}

void PipeBaseVC::addFillClips(std::initializer_list<std::pair<int, std::string>> clips) {
    for (const auto& [side, prefix] : clips) fileClip(side, makeFillClip(prefix));
}

plat::ImagePtr PipeBaseVC::makeImage(const std::string& textureName) const {
    plat::TexturePtr texture = _assetModel ? _assetModel->getTexture(textureName) : nullptr;
    if (!texture) texture = plat::Texture::solid(1, 1, 0, textureName);
    return std::make_shared<plat::Image>(texture);
}

plat::MovieClipPtr PipeBaseVC::makeFillClip(const std::string& prefix) {
    std::vector<plat::TexturePtr> frames;
    if (_assetModel) frames = _assetModel->getTextures(prefix);
    if (frames.empty()) frames.push_back(plat::Texture::solid(1, 1, 0, prefix));
    auto clip = std::make_shared<plat::MovieClip>(std::move(frames), GameConfig::pipeAnimFPS);
    clip->setLoop(false);
    clip->pause();
    clip->addEventListener(plat::MovieClip::COMPLETE, this, &PipeBaseVC::onFillClipComplete);
    return clip;
}

plat::MovieClipPtr PipeBaseVC::clipForReal(int realDirection) const {
    if (!Directions::isSide(realDirection)) return nullptr;
    auto it = _anims.find(getLocalDirection(realDirection));
    return it == _anims.end() ? nullptr : it->second;
}

void PipeBaseVC::startFillClip(const plat::MovieClipPtr& clip, int realDirection) {
    clip->setLoop(false);
    clip->stop();
    clip->play();
    juggler().add(clip.get());
    _pendingFills[clip.get()] = realDirection;
}

bool PipeBaseVC::resetFillClip(const plat::MovieClipPtr& clip) {
    // A clip still on its first frame may be running: it is stopped too, so that a fill drained
    // right after it started does not complete later on.
    bool held = clip->currentFrame() != 0 || isFillRunning(clip.get());
    clip->setCurrentFrame(0);
    clip->pause();
    clip->setAlpha(1);
    juggler().remove(clip.get());
    _pendingFills.erase(clip.get());
    return held;
}

void PipeBaseVC::onFillClipComplete(plat::Event& e) {
    auto* clip = dynamic_cast<plat::MovieClip*>(e.target());
    auto it = _pendingFills.find(clip);
    if (it == _pendingFills.end()) return;
    int realDirection = it->second;
    _pendingFills.erase(it);
    onAnimComplete(realDirection);
}

void PipeBaseVC::centrePivot() {
    if (_basePipe)
        _pipe->setPivot(_basePipe->width() / 2, _basePipe->height() / 2);
    else
        _pipe->alignPivotCenter();
}

void PipeBaseVC::playSound(const std::string& soundName, double volume) const {
    if (_assetModel) _assetModel->playSound(soundName, volume, 0);
}

void PipeBaseVC::playFillSound() const {
    int n = 1 + static_cast<int>(std::floor(plat::random01() * 4));
    playSound("sounds/Pipe_" + std::to_string(std::clamp(n, 1, 4)) + ".mp3", 1.5);
}

void PipeBaseVC::raiseFilled(int realDirection) {
    PipeFilledEvent filled(PIPE_FILLED, realDirection);
    dispatchEvent(filled);
}

void PipeBaseVC::reportInstantly(std::function<void()> report) {
    plat::LifeGuard guard(this);
    auto guarded = [this, guard, report = std::move(report)] {
        if (guard.alive() && !isDisposed()) report();
    };
    if (g_instantDepth > 0) {
        g_instantQueue.push_back(std::move(guarded));
        return;
    }
    struct Depth {
        Depth() { ++g_instantDepth; }
        ~Depth() {
            if (--g_instantDepth == 0 && std::uncaught_exceptions() > 0) g_instantQueue.clear();
        }
    } depth;
    guarded();
    while (!g_instantQueue.empty()) {
        auto next = std::move(g_instantQueue.front());
        g_instantQueue.pop_front();
        next();
    }
}

void PipeBaseVC::throwOff(plat::DisplayObject& object, std::function<void()> onComplete) {
    plat::TweenVars v;
    v.set("rotation", 40);
    v.physics = plat::PhysicsMotion{50, -400, 0, 700, 0};
    v.onComplete = std::move(onComplete);
    tweens().to(&object, 3, std::move(v));
}

void PipeBaseVC::fadeOutAndDispose(const plat::ImagePtr& image, double seconds) {
    if (!image) return;
    std::weak_ptr<plat::Image> weak = image;
    plat::TweenVars v = alphaTo(0);
    v.onComplete = [this, weak, guard = plat::LifeGuard(this)] {
        auto img = weak.lock();
        if (!img) return;
        if (guard.alive()) std::erase(_redDic, img);
        img->removeFromParent(true);
    };
    tweens().killTweensOf(image.get(), std::vector<std::string>{"alpha"});
    tweens().to(image.get(), seconds, std::move(v));
}

std::shared_ptr<plat::TextInput> PipeBaseVC::makeInput(const std::string& text, double x, double y,
                                                       double width, const std::string& restrict,
                                                       int maxChars) {
    auto input = std::make_shared<plat::TextInput>(width, 40, GameConfig::MAIN_FONT_FAMILY, 36, 0xffffff);
    input->textField().setHAlign(plat::HAlign::Center);
    input->textField().setVAlign(plat::VAlign::Center);
    input->setRestrict(restrict);
    input->setMaxChars(maxChars);
    input->setText(text);
    input->setPosition(x, y);
    input->setAlpha(0);
    addChild(input);
    return input;
}

// ---- common additions ----

void PipeBaseVC::addAdditionalContents() {
    if (_basePipeRed) _basePipeRed->setAlpha(0);
    if (_basePipeCyan) _basePipeCyan->setAlpha(0);

    const double cx = _pipe->pivotX(), cy = _pipe->pivotY();
    auto centre = [&](plat::DisplayObject& o) {
        o.alignPivotCenter();
        o.setPosition(cx, cy);
        o.setScale(1);
        o.setAlpha(0);
        _overEffectLayer->addChild(o.sharedAs<plat::DisplayObject>());
    };
    _selectModeEffectBase = makeImage(AssetList::SELECT_TILE_EFFECT_4);
    centre(*_selectModeEffectBase);
    _selectModeFlashEffect = makeImage(AssetList::SELECT_TILE_EFFECT_2);
    centre(*_selectModeFlashEffect);

    auto effectClip = [&](const std::string& prefix, double fps) {
        std::vector<plat::TexturePtr> frames;
        if (_assetModel) frames = _assetModel->getTextures(prefix);
        if (frames.empty()) frames.push_back(plat::Texture::solid(1, 1, 0, prefix));
        auto clip = std::make_shared<plat::MovieClip>(std::move(frames), fps);
        clip->stop();
        return clip;
    };
    _selectModeEffect = effectClip(AssetList::SELECT_TILE_ANIM, 9);
    centre(*_selectModeEffect);
    _timeEffect = effectClip(AssetList::GOLD_ANIM, 16);
    centre(*_timeEffect);
    _steamAnim = effectClip(AssetList::STEAM_ANIM, 16);
    _steamAnim->setLoop(false);
    _steamAnim->addEventListener(plat::MovieClip::COMPLETE, this, &PipeBaseVC::onSteamComplete);
    centre(*_steamAnim);

    _lockAnim = effectClip(AssetList::LOCK_CHAIN_ANIM, 12);
    _lockAnim->setLoop(false);
    juggler().add(_lockAnim.get());
    _lockAnim->alignPivotCenter();
    _lockAnim->setPosition(0, 0);
    _lockAnim->setVisible(false);
    _lockAnim->addEventListener(plat::MovieClip::COMPLETE, this, &PipeBaseVC::onChainComplete);
    if (isLocked) scheduleChainRun(1 + 4 * plat::random01());
    addChild(_lockAnim);
}

void PipeBaseVC::scheduleChainRun(double seconds) {
    tweens().delayedCall(
        seconds,
        [this] {
            if (_lockAnim && !isDisposed()) _lockAnim->play();
        },
        this, this);
}

void PipeBaseVC::onChainComplete(plat::Event&) {
    if (!_lockAnim || isDisposed()) return;
    _lockAnim->stop();
    scheduleChainRun(5 + 10 * plat::random01());
}

void PipeBaseVC::onSteamComplete(plat::Event&) {
    if (!_steamAnim) return;
    _steamAnim->setAlpha(0);
    juggler().remove(_steamAnim.get());
}

// ---- water ----

void PipeBaseVC::playForward(int realDirection, bool instantFill) {
    if (isDisposed() || !Directions::isSide(realDirection) || activeFillingDirections[realDirection]) return;
    plat::MovieClipPtr clip = clipForReal(realDirection);
    if (!clip) return;
    _waterLayer->addChild(clip);
    // Set before anything is reported, so a request made from a report handler is ignored.
    activeFillingDirections = ALL_SIDES;
    if (instantFill) {
        _pendingFills.erase(clip.get());
        juggler().remove(clip.get());
        clip->setCurrentFrame(clip->numFrames() - 1);
        reportInstantly([this, realDirection] {
            onAnimComplete(realDirection);
            // An instant fill leaves the filling flags set: no further fill until drained.
            activeFillingDirections = ALL_SIDES;
            dispatchEventWith(PIPE_STARTED_TO_FILL);
        });
        return;
    }
    startFillClip(clip, realDirection);
    playFillSound();
    dispatchEventWith(PIPE_STARTED_TO_FILL);
}

void PipeBaseVC::onAnimComplete(int realDirection) {
    plat::MovieClipPtr clip = clipForReal(realDirection);
    if (!clip) return;
    juggler().remove(clip.get());
    _pendingFills.erase(clip.get());
    // A single piece is empty or full: every real side counts as filled.
    filledDirections = ALL_SIDES;
    activeFillingDirections = NO_SIDE;
    raiseFilled(realDirection);
}

void PipeBaseVC::emptyPipe(int) {
    if (isDisposed()) return;
    playSound(SoundList::STEAM, 1);
    if (_steamAnim) {
        _steamAnim->setAlpha(1);
        _steamAnim->stop();
        _steamAnim->play();
        juggler().add(_steamAnim.get());
    }
    for (int local = 0; local < 4; ++local) {
        auto it = _anims.find(local);
        if (it == _anims.end() || !it->second) continue;
        if (!resetFillClip(it->second)) continue;
        filledDirections = NO_SIDE;
        activeFillingDirections = NO_SIDE;
        dispatchEventWith(PIPE_EMPTY);
    }
}

bool PipeBaseVC::isPipeEmpty() const {
    return std::none_of(filledDirections.begin(), filledDirections.end(), [](bool f) { return f; });
}

// ---- warnings and effects ----

void PipeBaseVC::hurryEffect(bool isActive) {
    if (isDisposed()) return;
    if (isActive && !_isHurryEffectActive) {
        _isHurryEffectActive = true;
        if (parent()) parent()->bringToFront(this);
        scaleUpDownEffect(true, _pipe.get());
        if (_basePipeRed) tweens().to(_basePipeRed.get(), GameConfig::DEFAULT_PIPE_ANIM_INTERVAL, alphaTo(1));
    } else if (!isActive && _isHurryEffectActive) {
        _isHurryEffectActive = false;
        if (_basePipeRed) tweens().killTweensOf(_basePipeRed.get());
        scaleUpDownEffect(false, _pipe.get());
        if (_basePipeRed) {
            tweens().killTweensOf(_basePipeRed.get());
            tweens().to(_basePipeRed.get(), 0.5, alphaTo(0));
        }
    }
}

void PipeBaseVC::scaleUpDownEffect(bool isActive, plat::DisplayObject* object) {
    if (!object) object = _pipe.get();
    if (isActive) {
        pulse(object);
        return;
    }
    _scaleUpDownCounter = 0;
    tweens().killTweensOf(object, std::vector<std::string>{"scaleX", "scaleY"});
    tweens().to(object, 0.1 + 0.2 * plat::random01(), scaleTo(1));
    if (_basePipeRed) tweens().to(_basePipeRed.get(), 1, alphaTo(0));
}

void PipeBaseVC::pulse(plat::DisplayObject* object) {
    if (isDisposed() || object->isDisposed()) return;
    playSound(SoundList::PIPE_JITTER, 0.3);
    // Each pulse is quicker than the one before, down to 0.05 s each way.
    const double d = std::max(0.05, 0.3 - 0.04 * _scaleUpDownCounter);
    plat::LifeGuard guard(this);
    plat::TweenVars up = scaleTo(1.1);
    up.onComplete = [this, guard, object, d] {
        if (!guard.alive()) return;
        plat::TweenVars down = scaleTo(1);
        down.onComplete = [this, guard, object] {
            if (!guard.alive()) return;
            ++_scaleUpDownCounter;
            pulse(object);
        };
        tweens().to(object, d, std::move(down));
    };
    tweens().to(object, d, std::move(up));
}

void PipeBaseVC::wigle(bool isActive) {
    if (isDisposed()) return;
    if (isActive) {
        _isWiggleEffectActive = true;
        tweens().killTweensOf(this, std::vector<std::string>{"rotation"});
        wiggleCycle();
        return;
    }
    if (!_isWiggleEffectActive) return;
    _isWiggleEffectActive = false;
    tweens().killTweensOf(this);
    plat::TweenVars back;
    back.shortRotation = 0;
    tweens().to(this, 0.05, std::move(back));
}

void PipeBaseVC::wiggleCycle() {
    plat::TweenVars right;
    right.shortRotation = 0.1;
    right.onComplete = [this] {
        plat::TweenVars left;
        left.shortRotation = -0.1;
        left.onComplete = [this] {
            plat::TweenVars centre;
            centre.shortRotation = 0;
            centre.onComplete = [this] {
                if (_isWiggleEffectActive && !isDisposed()) wiggleCycle();
            };
            tweens().to(this, 0.05, std::move(centre));
        };
        tweens().to(this, 0.1, std::move(left));
    };
    tweens().to(this, 0.05, std::move(right));
}

void PipeBaseVC::selectModeActivated() {
    if (isDisposed() || isLocked || !_selectModeEffect) return;
    if (_type == TileTypes::PIPE_START || _type == TileTypes::PIPE_FINISH ||
        _type == TileTypes::PIPE_FOUR_WAY)
        return;
    const double d = 0.1 * (rowIndex + columnIndex) + 0.2;
    _selectModeEffect->setRotation(-_pipe->rotation());
    plat::Clock::main().cancel(_highlightCall);
    plat::Clock::main().cancel(_markerStartCall);
    _highlightCall = tweens().delayedCall(
        d,
        [this] {
            _highlightCall = 0;
            _selectModeEffectBase->setAlpha(1);
            tweens().to(_selectModeEffectBase.get(), 0.5, alphaTo(0.4));
        },
        this, this);
    _markerStartCall = tweens().delayedCall(
        0.6,
        [this, d] {
            _markerStartCall = 0;
            plat::TweenVars show = alphaTo(1);
            show.delay = d;
            tweens().to(_selectModeEffect.get(), 0.2, std::move(show));
            _selectModeEffect->setLoop(true);
            _selectModeEffect->stop();
            _selectModeEffect->play();
            juggler().add(_selectModeEffect.get());
        },
        this, this);
}

void PipeBaseVC::selectModeDeactivated() {
    if (isDisposed() || !_selectModeEffect) return;
    plat::Clock::main().cancel(_highlightCall);
    plat::Clock::main().cancel(_markerStartCall);
    _highlightCall = _markerStartCall = 0;
    tweens().killTweensOf(_selectModeEffect.get());
    tweens().killTweensOf(_selectModeEffectBase.get());
    tweens().to(_selectModeEffect.get(), 0.3, alphaTo(0));
    tweens().to(_selectModeEffectBase.get(), 0.3, alphaTo(0));
    juggler().remove(_selectModeEffect.get());
    _selectModeEffect->stop();
}

void PipeBaseVC::selectModeFlashEffect() {
    if (isDisposed() || !_selectModeFlashEffect) return;
    tweens().killTweensOf(_selectModeFlashEffect.get());
    _selectModeFlashEffect->setAlpha(1);
    tweens().to(_selectModeFlashEffect.get(), 1, alphaTo(0));
}

void PipeBaseVC::startAnimation(std::function<void()> callback) {
    if (isDisposed()) return;
    _pipe->setScale(2);
    _pipe->setAlpha(0);
    plat::TweenVars grow = scaleTo(1);
    grow.set("alpha", 1);
    grow.delay = 0.1 * (rowIndex + columnIndex) + 0.2;
    grow.ease = plat::ease::elasticOut;
    grow.onComplete = [this, callback = std::move(callback)] {
        if (isLocked && _lockAnim) {
            _lockAnim->setVisible(true);
            _lockAnim->setAlpha(0);
            tweens().to(_lockAnim.get(), 0.5, alphaTo(1));
        }
        if (callback) callback();
    };
    tweens().to(_pipe.get(), 1, std::move(grow));
}

void PipeBaseVC::explodePipe() {
    if (isDisposed()) return;
    playSound(SoundList::PIPE_FLING, 0.3);
    throwOff(*_pipe);
    if (_basePipeRed) tweens().to(_basePipeRed.get(), 1, alphaTo(0));
    for (auto& [side, clip] : _anims)
        if (clip) clip->setAlpha(0);
}

void PipeBaseVC::cyanAnim(int) {
    if (isDisposed()) return;
    runReplayStep(_basePipeCyan, _basePipeRed, false);
}

void PipeBaseVC::runReplayStep(const plat::ImagePtr& cyan, const plat::ImagePtr& red, bool disposeAfter) {
    plat::LifeGuard guard(this);
    if (cyan) {
        tweens().killTweensOf(cyan.get());
        cyan->setAlpha(1);
        cyan->setColor(0xff0000);
        if (disposeAfter) {
            fadeOutAndDispose(cyan, 1.5);
        } else {
            tweens().to(cyan.get(), 1.5, alphaTo(0));
        }
    }
    plat::TweenVars bigger = scaleTo(1.2);
    bigger.onComplete = [this, guard] {
        if (guard.alive() && !isDisposed()) tweens().to(_pipe.get(), 0.1, scaleTo(1));
    };
    tweens().to(_pipe.get(), 0.1, std::move(bigger));
    if (red) {
        std::weak_ptr<plat::Image> weakRed = red;
        tweens().killTweensOf(red.get());
        plat::TweenVars half = alphaTo(0.5);
        half.onComplete = [this, guard, weakRed, disposeAfter] {
            auto img = weakRed.lock();
            if (!img || !guard.alive() || !_endNodeFound) return;
            if (disposeAfter)
                fadeOutAndDispose(img, 1);
            else
                tweens().to(img.get(), 1, alphaTo(0));
        };
        tweens().to(red.get(), 0.3, std::move(half));
    }
}

void PipeBaseVC::endNodeFinded() {
    _endNodeFound = true;
    if (isDisposed() || !_basePipeRed) return;
    tweens().killTweensOf(_basePipeRed.get(), std::vector<std::string>{"alpha"});
    tweens().to(_basePipeRed.get(), 1, alphaTo(0));
}

// ---- turning ----

void PipeBaseVC::rotatePipeOnClick() {
    if (!allowToRotate || isDisposed()) return;
    _currentRotation = (_currentRotation + 1) % 4;
    // Always clockwise, and always square on the new rotation, wherever a running turn stands.
    const double current = _pipe->rotation();
    double delta = std::fmod(_currentRotation * PI / 2 - current, 2 * PI);
    if (delta <= 1e-9) delta += 2 * PI;
    tweens().killTweensOf(_pipe.get(), std::vector<std::string>{"rotation"});
    plat::TweenVars turn;
    turn.set("rotation", current + delta);
    turn.ease = plat::ease::quadOut;
    turn.onComplete = [this] {
        if (!isDisposed()) dispatchEventWith(PIPE_ROTATED);
    };
    tweens().to(_pipe.get(), 0.2, std::move(turn));
    playSound(SoundList::PIPE_TURN, 0.7);
}

// ---- editor inputs ----

void PipeBaseVC::addTextInput() {
    indexText1 = makeInput("1", -60, -60, 60, "0-9", 3);
    directionText1 = makeInput("u", 20, -60, 40, "lrud", 1);
}

void PipeBaseVC::activateInput(bool isActive) {
    for (auto* input : {&indexText1, &directionText1, &indexText2, &directionText2, &worldIdInput,
                        &levelIdInput, &totalStarInput})
        if (*input) (*input)->setAlpha(isActive ? 1 : 0);
}

// ---- teardown ----

void PipeBaseVC::dispose() {
    if (isDisposed()) return;
    // The platform stops every tween, call and clip of the piece and its layers.
    _anims.clear();
    _pendingFills.clear();
    _redDic.clear();
    plat::Sprite::dispose();
}

}  // namespace qm
