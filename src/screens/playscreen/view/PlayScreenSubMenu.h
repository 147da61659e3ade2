#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/MaskedSprite.h"
#include "screens/playscreen/view/ISubMenu.h"

namespace qm {

class PowerUpButton;

// What the bottom bar and the left column share: the elements, the power-up buttons, the tank's
// flash, the warning sign with its pulses, the fan, the dead fish and the swim's machinery. The
// variants place the elements and choose the swim's legs.
class PlayScreenSubMenu : public plat::Sprite, public ISubMenu {
  public:
    static constexpr std::size_t BUTTON_COUNT = 4;
    static constexpr double WARN_SECONDS = 3;

    ~PlayScreenSubMenu() override;

    void addContent(IAssetModel& assetModel, int pWidth, int pHeight) override;
    void updatePowerUps(const std::vector<std::shared_ptr<PowerUpDataVO>>& powerUpDatas) override;
    std::optional<plat::Point> getCrossRealPos() const override { return _crossPos; }
    plat::MovieClipPtr fish() const override { return _fish; }
    void setFish(plat::MovieClipPtr fish) override { _fish = std::move(fish); }
    plat::SpritePtr powerupContainer() const override { return _powerupContainer; }
    void setPowerupContainer(plat::SpritePtr container) override { _powerupContainer = std::move(container); }
    void tweenFlashFrame(std::uint32_t color, double timeShine = 0.6, double timeFlash = 0.6) override;
    void activatePowerupWarn(bool isActive = false) override;
    void fishSaved() override;
    void fishDead() override;
    void dispose() override;

    // One clockwise turn of the fan every 2 s, for ever.
    void rotate();
    const plat::SpritePtr& contentContainer() const { return _contentContainer; }
    void setContentContainer(plat::SpritePtr c) { _contentContainer = std::move(c); }

    // For the play screen's tests.
    double menuScale() const { return _s; }
    const std::array<std::shared_ptr<PowerUpButton>, BUTTON_COUNT>& buttons() const { return _buttons; }
    const plat::ImagePtr& fishTank() const { return _fishTank; }
    const plat::ImagePtr& fishTankLong() const { return _fishTankLong; }
    const plat::ImagePtr& fishShine() const { return _fishShine; }
    const plat::ImagePtr& fishFlash() const { return _fishFlash; }
    const plat::ImagePtr& deadFish() const { return _deadFish; }
    const plat::ImagePtr& warnBg() const { return _powerUpWarnBg; }
    const plat::ImagePtr& warnTextBg() const { return _powerUpWarnTextBg; }
    const plat::ImagePtr& warnText() const { return _powerUpWarnText; }
    const plat::ImagePtr& fan() const { return _fan; }
    const std::shared_ptr<plat::MaskedSprite>& fishContainer() const { return _fishContainer; }
    const plat::SpritePtr& bubbleLayer() const { return _bubbleLayer; }

  protected:
    PlayScreenSubMenu();

    // One straight leg of the swim home: `before` runs as it starts.
    struct Leg {
        std::optional<double> x, y, scale;
        double seconds = 0;
        std::function<void()> before;
    };

    // The variant's part: its scale, the places of every element, the legs of the swim, where
    // the buttons slide to, and one bubble step.
    virtual double fitScale(const plat::Texture& tank, int pWidth, int pHeight) const = 0;
    virtual void layout(int pWidth, int pHeight) = 0;
    virtual std::vector<Leg> swimLegs() const = 0;
    virtual double slideX() const = 0;
    virtual void bubbleStep() = 0;

    // A bubble image at a place in the bubble layer, drifting to `to` over `seconds`, then gone.
    void addBubble(double x, double y, double scale, std::pair<const char*, double> to, double seconds);
    void placeButtons(bool column);

    IAssetModel* _assetModel = nullptr;
    double _s = 1;
    plat::SpritePtr _contentContainer;
    plat::ImagePtr _fishTank, _fishTankLong, _fishShine, _fishFlash, _deadFish;
    std::shared_ptr<plat::MaskedSprite> _fishContainer;
    plat::SpritePtr _bubbleLayer;
    plat::MovieClipPtr _fish;
    plat::SpritePtr _powerupContainer;
    std::array<std::shared_ptr<PowerUpButton>, BUTTON_COUNT> _buttons;
    plat::ImagePtr _powerUpWarnBg, _powerUpWarnTextBg, _powerUpWarnText;
    plat::ImagePtr _fanBg, _fan;
    std::optional<plat::Point> _crossPos;
    plat::TexturePtr _bubbleTexture;
    std::map<const plat::DisplayObject*, int> _scaleCounter;

  private:
    void swim(std::vector<Leg> legs, std::size_t index);
    void scaleUpDownEffect(bool isActive, plat::DisplayObject& object, bool isSoundActive = true);
    void pulseBeat(plat::DisplayObject& object, bool isSoundActive);
    double restingScale(const plat::DisplayObject& object) const;
    void onButton(plat::Event& e);
    bool _warnPulsing = false;
};

}  // namespace qm
