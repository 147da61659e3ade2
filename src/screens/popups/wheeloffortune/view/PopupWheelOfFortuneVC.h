#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "screens/PopupBaseVC.h"

namespace plat {
class Image;
}

namespace qm {

// A prize of the wheel as its view reports it: coins (type -1) or power-ups of a type.
struct WheelPrize {
    int type = -1;
    int amount = 0;
};

// The prize wheel: one spin over eight segments (three coin prizes, four power-ups, one empty).
// In 30 % of the popups the spin is fixed to end on the empty segment. The wheel turns in fixed
// 60 Hz steps, snaps to the middle of its segment, flashes, and a result panel drops in whose
// button grants the prize, closes the popup and announces the wheel's dismissal.
class PopupWheelOfFortuneVC : public PopupBaseVC {
  public:
    // plat::ValueEvent<WheelPrize>: coins won (type -1) and power-ups won.
    static inline const std::string ADD_COIN = "PopupWheelOfFortune_AddCoin";
    static inline const std::string ADD_POWERUP = "PopupWheelOfFortune_AddPowerup";

    static constexpr double STEP_MS = 1000.0 / 60.0;
    static constexpr int EMPTY_SEGMENT = 4;

    PopupWheelOfFortuneVC();

    void addContent();
    void didEnterScene() override;
    void didExitScene() override;

    // The segment under the ticker for a wheel rotation in radians (0 to 7).
    static int segmentAt(double rotation);

    // State, for tests.
    bool isForced() const { return _gotoNothingPaddle; }
    double speed() const { return _speed; }
    double angle() const;  // degrees, [0, 360)
    int resultIndex() const { return _resultIndex; }
    int tickCount() const { return _ticks; }
    int spinFrames() const { return _frames; }
    bool isSpinning() const { return _spinHandler != 0; }
    const std::shared_ptr<plat::Image>& wheel() const { return _wheel; }
    const std::shared_ptr<plat::Image>& ticker() const { return _ticker; }
    const std::shared_ptr<plat::Image>& flashFrame() const { return _flashFrame; }
    const std::shared_ptr<plat::Image>& flashCenter() const { return _flashCenter; }
    const std::shared_ptr<StateButton>& spinButton() const { return _spin; }
    // The result panel and its parts, once built.
    const std::shared_ptr<plat::Sprite>& resultPanel() const { return _panel; }
    const std::shared_ptr<plat::TextField>& resultTitle() const { return _panelTitle; }
    const std::shared_ptr<plat::TextField>& resultName() const { return _panelName; }
    const std::shared_ptr<StateButton>& resultButton() const { return _panelButton; }
    // The segment table's texts and prizes by index.
    static std::string prizeName(int index);
    static WheelPrize prizeOf(int index);

  private:
    struct PaddleData {
        unsigned id;
        std::string name;
        double minDegree, maxDegree;
        unsigned color;
        std::string assetName;
        double scale;
        unsigned amount;
        int type = -1;
    };
    static const std::vector<PaddleData>& paddles();

    void onSpin(plat::Event& e);
    void startTurning();
    void onFrame(double elapsedMs);
    void turnOneStep();
    void tickerCheck();
    void stopTurning();
    void flash();
    void addResultPanel();
    void onCollect(plat::Event& e);

    bool _gotoNothingPaddle = false;
    bool _spun = false;
    bool _collected = false;
    double _speed = 0;
    double _pending = 0;  // ms not yet turned into 60 Hz steps
    int _lastPaddle = -1;
    int _resultIndex = -1;
    int _ticks = 0;
    int _frames = 0;
    plat::CallId _spinHandler = 0;

    std::shared_ptr<plat::Sprite> _wheelGroup;
    std::shared_ptr<plat::Image> _wheel, _ticker, _flashFrame, _flashCenter;
    std::shared_ptr<StateButton> _spin;
    std::shared_ptr<plat::Sprite> _panel;
    std::shared_ptr<plat::TextField> _panelTitle, _panelName;
    std::shared_ptr<StateButton> _panelButton;
};

}  // namespace qm
