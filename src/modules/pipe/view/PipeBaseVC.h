#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modules/level/model/Directions.h"
#include "modules/pipe/view/IPipe.h"
#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/MovieClip.h"
#include "platform/input/Touch.h"
#include "platform/text/TextField.h"
#include "platform/ui/TextInput.h"

namespace qm {

class IAssetModel;

// Base of every pipe piece: draws one cell's piece in layers, fills it with water through a real
// side (animated or at once), drains it, warns, replays, tumbles away, turns on a tap and shows a
// chain when locked. It knows nothing of the bus: it reports through its own events, and its
// mediator calls it when pipe events arrive.
//
// Connections and fill clips are written in the piece's own (local) sides; everything that
// comes in or goes out (fill requests, reports, the flag lists) speaks of real sides.
//
// A board sets position, rotation and lock before adding the piece to the display: adding it
// creates its mediator, which calls initialize at once.
class PipeBaseVC : public plat::Sprite, public IPipe {
  public:
    static inline const std::string PIPE_FILLED = "PipeBaseVC_pipe_filled";
    static inline const std::string PIPE_STARTED_TO_FILL = "PipeBaseVC_pipe_started_to_fill";
    static inline const std::string PIPE_ROTATED = "PipeBaseVC_pipe_rotated";
    static inline const std::string PIPE_EMPTY = "PipeBaseVC_pipe_empty";
    static inline const std::string STAR_PARTICLE = "PipeBaseVC_star_particle";

    PipeBaseVC();
    ~PipeBaseVC() override;

    // Overridable, in the order the pieces override them.
    virtual void initialize(IAssetModel& assetModel);
    void playForward(int realDirection, bool instantFill = false) override;
    virtual void emptyPipe(int realDirection);
    virtual void hurryEffect(bool isActive = true);
    virtual void startAnimation(std::function<void()> callback = {});
    virtual void explodePipe();
    virtual void cyanAnim(int realDir);
    virtual void endNodeFinded();
    virtual void addTextInput();
    void dispose() override;

    // A quarter turn clockwise, unless turning is not allowed.
    void rotatePipeOnClick();
    void wigle(bool isActive = true);
    void selectModeActivated();
    void selectModeDeactivated();
    void selectModeFlashEffect();
    int getLocalDirection(int realDir) const { return Directions::realToLocal(realDir, _currentRotation); }
    int getRealDirection(int localDir) const { return Directions::localToReal(localDir, _currentRotation); }
    void activateInput(bool isActive);

    unsigned type() const { return _type; }
    int id = 0;
    int rowIndex = 0;
    int columnIndex = 0;
    bool allowToRotate = true;
    bool isDragActive = false;
    bool isLocked = false;
    // A world map piece: its mediator reports nothing to the engine.
    bool isLevelSelectScreen = false;
    std::function<void(plat::Touch&)> pipeTouchMoveFunction;
    std::function<void()> pipeTouchEndFunction;

    unsigned currentRotation() const { return _currentRotation; }
    // Stored modulo 4 and drawn at once, without animation or report.
    void setCurrentRotation(long long rotation);
    bool isHurryEffectActive() const { return _isHurryEffectActive; }
    bool isWiggleEffectActive() const { return _isWiggleEffectActive; }
    bool isEndNodeFound() const { return _endNodeFound; }

    // Fill clips by local entry side.
    const std::map<int, plat::MovieClipPtr>& anims() const { return _anims; }
    void setAnims(std::map<int, plat::MovieClipPtr> anims) { _anims = std::move(anims); }
    const plat::MovieClipPtr& lockImage() const { return _lockAnim; }
    void setLockImage(plat::MovieClipPtr clip) { _lockAnim = std::move(clip); }

    // Water standing at a real side; a fill running (or done at once) through a real side.
    FilledFlags filledDirections{};
    FilledFlags activeFillingDirections{};

    // The map editor's inputs (only world map pieces in editor mode have them).
    std::shared_ptr<plat::TextInput> indexText1, directionText1, indexText2, directionText2;
    std::shared_ptr<plat::TextInput> worldIdInput, levelIdInput, totalStarInput;
    plat::TextFieldPtr levelCountTf;

    // The layers, for the pieces and for tests.
    plat::Sprite& pipe() const { return *_pipe; }
    plat::Sprite& basePipeLayer() const { return *_basePipeLayer; }
    plat::Sprite& waterLayer() const { return *_waterLayer; }
    plat::Sprite& overEffectLayer() const { return *_overEffectLayer; }
    const plat::ImagePtr& basePipeRed() const { return _basePipeRed; }
    const plat::ImagePtr& basePipeCyan() const { return _basePipeCyan; }
    const plat::ImagePtr& selectModeEffectBase() const { return _selectModeEffectBase; }
    const plat::ImagePtr& selectModeFlash() const { return _selectModeFlashEffect; }
    const plat::MovieClipPtr& selectModeEffect() const { return _selectModeEffect; }
    const plat::MovieClipPtr& steamAnim() const { return _steamAnim; }
    int scaleUpDownCounter() const { return _scaleUpDownCounter; }

  protected:
    virtual void onAnimComplete(int realDirection);
    void addAdditionalContents();
    void scaleUpDownEffect(bool isActive, plat::DisplayObject* object = nullptr);
    int getDirectionIndex(int direction) const { return Directions::turningIndex(direction); }
    bool isPipeEmpty() const;

    // Building blocks for the pieces. The usual start of initialize: keeps the model, sets the
    // type, puts the base and red images in the base layer and the cyan image (when named) in the
    // over-effect layer.
    void buildLayers(IAssetModel& assetModel, unsigned type, const std::string& base, const std::string& red,
                     const std::string& cyan);
    // One fill clip per local entry side, from texture prefixes.
    void addFillClips(std::initializer_list<std::pair<int, std::string>> clips);
    plat::ImagePtr makeImage(const std::string& textureName) const;
    // A one-shot fill clip at the piece frame rate as it is now.
    plat::MovieClipPtr makeFillClip(const std::string& prefix);
    void fileClip(int localSide, const plat::MovieClipPtr& clip) { _anims[localSide] = clip; }
    plat::MovieClipPtr clipForReal(int realDirection) const;
    // Runs a fill clip from frame 0; its completion, unless drained first, completes the fill.
    void startFillClip(const plat::MovieClipPtr& clip, int realDirection);
    // Back to frame 0 and off the frame clock, with no report to come. True when the clip held
    // or was bringing water.
    bool resetFillClip(const plat::MovieClipPtr& clip);
    bool isFillRunning(const plat::MovieClip* clip) const { return _pendingFills.count(clip) != 0; }
    void centrePivot();
    void playSound(const std::string& soundName, double volume) const;
    void playFillSound() const;
    void raiseFilled(int realDirection);
    // Throws an object off the board in 3 s (tumbling, up then down under gravity).
    static void throwOff(plat::DisplayObject& object, std::function<void()> onComplete = {});
    // The rush replay on a pair of images; `disposeAfter` removes both when their fades end.
    void runReplayStep(const plat::ImagePtr& cyan, const plat::ImagePtr& red, bool disposeAfter);
    // The red images of the double pieces' replay steps still shown.
    std::vector<plat::ImagePtr> _redDic;
    void fadeOutAndDispose(const plat::ImagePtr& image, double seconds);

    // Runs the completion of an instant fill now, or, while the handling of another piece's
    // instant report is still running, as soon as that handling returns. A chain of instant fills
    // (the world map's water run) thus goes on inside the first call with a flat stack.
    void reportInstantly(std::function<void()> report);

    std::shared_ptr<plat::TextInput> makeInput(const std::string& text, double x, double y, double width,
                                               const std::string& restrict, int maxChars);

    IAssetModel* _assetModel = nullptr;
    unsigned _type = 0;
    unsigned _currentRotation = 0;

    plat::SpritePtr _pipe;
    plat::SpritePtr _basePipeLayer;
    plat::SpritePtr _waterLayer;
    plat::SpritePtr _overEffectLayer;
    plat::ImagePtr _basePipe;
    plat::ImagePtr _basePipeRed;
    plat::ImagePtr _basePipeCyan;
    plat::ImagePtr _selectModeEffectBase;
    plat::ImagePtr _selectModeFlashEffect;
    plat::MovieClipPtr _selectModeEffect;
    plat::MovieClipPtr _steamAnim;
    plat::MovieClipPtr _timeEffect;
    plat::MovieClipPtr _lockAnim;
    std::map<int, plat::MovieClipPtr> _anims;

    bool _isHurryEffectActive = false;
    bool _isWiggleEffectActive = false;
    int _scaleUpDownCounter = 0;
    bool _endNodeFound = false;

  private:
    void scheduleChainRun(double seconds);
    void onChainComplete(plat::Event& e);
    void onSteamComplete(plat::Event& e);
    void onFillClipComplete(plat::Event& e);
    void wiggleCycle();
    void pulse(plat::DisplayObject* object);

    std::map<const plat::MovieClip*, int> _pendingFills;  // running clip -> real entry side
    plat::CallId _markerStartCall = 0;
    plat::CallId _highlightCall = 0;
};

using PipeBaseVCPtr = std::shared_ptr<PipeBaseVC>;

}  // namespace qm
