#include "modules/pipe/view/PipeDoubleBaseVC.h"

#include "modules/resources/model/IAssetModel.h"
#include "platform/display/Juggler.h"
#include "platform/tween/TweenEngine.h"

namespace qm {

void PipeDoubleBaseVC::buildDouble(IAssetModel& assetModel, unsigned type, const Look& look,
                                   const std::array<std::array<int, 2>, 2>& channels, int hurryFirst) {
    _assetModel = &assetModel;
    _type = type;
    _channels = channels;
    _hurryFirst = hurryFirst;
    _basePipe = makeImage(look.base);
    _basePipeLayer->addChild(_basePipe);
    _redA = assetModel.getTexture(look.redA);
    _redB = assetModel.getTexture(look.redB);
    _fullRed = assetModel.getTexture(look.redBoth);
    _cyanA = assetModel.getTexture(look.cyanA);
    _cyanB = assetModel.getTexture(look.cyanB);
    _basePipeRed = makeImage(look.redBoth);
    _basePipeLayer->addChild(_basePipeRed);
    addFillClips({{Directions::LEFT, look.clipLeft},
                  {Directions::RIGHT, look.clipRight},
                  {Directions::UP, look.clipUp},
                  {Directions::DOWN, look.clipDown}});
    centrePivot();
    addAdditionalContents();
}

int PipeDoubleBaseVC::channelOf(int realSide) const {
    if (!Directions::isSide(realSide)) return -1;
    int local = getLocalDirection(realSide);
    for (int c = 0; c < 2; ++c)
        if (_channels[c][0] == local || _channels[c][1] == local) return c;
    return -1;
}

std::array<int, 2> PipeDoubleBaseVC::channelRealSides(int channel) const {
    return {getRealDirection(_channels[channel][0]), getRealDirection(_channels[channel][1])};
}

bool PipeDoubleBaseVC::isChannelFilled(int channel) const {
    auto sides = channelRealSides(channel);
    return filledDirections[sides[0]] || filledDirections[sides[1]];
}

void PipeDoubleBaseVC::setChannel(FilledFlags& flags, int channel, bool value) const {
    for (int side : channelRealSides(channel)) flags[side] = value;
}

void PipeDoubleBaseVC::playForward(int realDirection, bool instantFill) {
    if (isDisposed() || !Directions::isSide(realDirection) || activeFillingDirections[realDirection]) return;
    int channel = channelOf(realDirection);
    plat::MovieClipPtr clip = clipForReal(realDirection);
    if (channel < 0 || !clip) return;
    _waterLayer->addChild(clip);
    setChannel(activeFillingDirections, channel, true);
    if (instantFill) {
        plat::Juggler::main().remove(clip.get());
        clip->setCurrentFrame(clip->numFrames() - 1);
        reportInstantly([this, realDirection, channel] {
            onAnimComplete(realDirection);
            setChannel(activeFillingDirections, channel, true);
            dispatchEventWith(PIPE_STARTED_TO_FILL);
        });
        return;
    }
    startFillClip(clip, realDirection);
    playFillSound();
    dispatchEventWith(PIPE_STARTED_TO_FILL);
}

void PipeDoubleBaseVC::onAnimComplete(int realDirection) {
    int channel = channelOf(realDirection);
    plat::MovieClipPtr clip = clipForReal(realDirection);
    if (channel < 0 || !clip) return;
    plat::Juggler::main().remove(clip.get());
    setChannel(filledDirections, channel, true);
    setChannel(activeFillingDirections, channel, false);
    raiseFilled(realDirection);
}

void PipeDoubleBaseVC::emptyPipe(int realDirection) {
    if (isDisposed()) return;
    int channel = channelOf(realDirection);
    if (channel < 0) return;
    if (_steamAnim) {
        _steamAnim->setAlpha(1);
        _steamAnim->stop();
        _steamAnim->play();
        plat::Juggler::main().add(_steamAnim.get());
    }
    for (int local : _channels[channel]) {
        auto it = _anims.find(local);
        if (it != _anims.end() && it->second) resetFillClip(it->second);
    }
    setChannel(filledDirections, channel, false);
    setChannel(activeFillingDirections, channel, false);
    // Empty means both channels dry and neither bringing water: a piece whose other channel is
    // still filling must not be turned under its running water.
    bool filling = false;
    for (bool f : activeFillingDirections) filling = filling || f;
    if (isPipeEmpty() && !filling) dispatchEventWith(PIPE_EMPTY);
}

void PipeDoubleBaseVC::hurryEffect(bool isActive) {
    if (isDisposed()) return;
    const bool stopping = !isActive && _isHurryEffectActive;
    if (isActive && !_isHurryEffectActive) {
        // The current red may be a replay image that has faded away meanwhile.
        if (!_basePipeRed || _basePipeRed->isDisposed()) {
            _basePipeRed = std::make_shared<plat::Image>(_fullRed);
            _basePipeRed->setAlpha(0);
            _basePipeLayer->addChild(_basePipeRed);
        }
        const bool first = isChannelFilled(_hurryFirst), second = isChannelFilled(1 - _hurryFirst);
        const plat::TexturePtr& firstRed = _hurryFirst == 0 ? _redA : _redB;
        const plat::TexturePtr& secondRed = _hurryFirst == 0 ? _redB : _redA;
        _basePipeRed->setTexture(first && second ? _fullRed : (first ? firstRed : secondRed));
        _hurryRed = _basePipeRed;
    }
    PipeBaseVC::hurryEffect(isActive);
    if (!stopping) return;
    // The base fades the current red; the one the warning lit goes too, or it stays red for good.
    auto lit = _hurryRed.lock();
    _hurryRed.reset();
    if (!lit || lit == _basePipeRed || lit->isDisposed()) return;
    plat::TweenEngine::main().killTweensOf(lit.get());
    plat::TweenVars out;
    out.set("alpha", 0);
    plat::TweenEngine::main().to(lit.get(), 0.5, std::move(out));
}

void PipeDoubleBaseVC::cyanAnim(int realDirection) {
    if (isDisposed()) return;
    int channel = channelOf(realDirection);
    if (channel < 0) return;
    auto cyan = std::make_shared<plat::Image>(channel == 0 ? _cyanA : _cyanB);
    _overEffectLayer->addChildAt(cyan, 0);
    auto red = std::make_shared<plat::Image>(channel == 0 ? _redA : _redB);
    red->setAlpha(1);
    _basePipeLayer->addChild(red);
    _basePipeRed = red;
    _redDic.push_back(red);
    _basePipeCyan = cyan;
    runReplayStep(cyan, red, true);
}

void PipeDoubleBaseVC::clearRedImages() {
    auto reds = std::move(_redDic);
    _redDic.clear();
    for (auto& red : reds) fadeOutAndDispose(red, 1);
}

void PipeDoubleBaseVC::endNodeFinded() {
    _endNodeFound = true;
    if (isDisposed()) return;
    // The first (warning) red image is left to the warning's own fade.
    clearRedImages();
}

void PipeDoubleBaseVC::addTextInput() {
    indexText2 = makeInput("1", -60, 20, 60, "0-9", 3);
    directionText2 = makeInput("u", 20, 20, 40, "lrud", 1);
    PipeBaseVC::addTextInput();
}

}  // namespace qm
