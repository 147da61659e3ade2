#include "corvex/ad/view/AdBannerStripVC.h"

#include "corvex/core/view/CorvexOverlay.h"
#include "corvex/core/view/StandInStyle.h"
#include "platform/display/Quad.h"
#include "platform/input/TouchEvent.h"
#include "platform/text/TextField.h"

namespace qm {

AdBannerStripVC::AdBannerStripVC(std::optional<BannerVAlign> vertical, std::function<void()> onTap)
    : _onTap(std::move(onTap)) {
    setName("ad banner");
    const double w = CorvexOverlay::width();
    addChild(std::make_shared<plat::Quad>(w, HEIGHT, COLOR));
    auto edge = addChild(std::make_shared<plat::Quad>(w, 3, StandInStyle::AD_DARK));
    edge->setY(vertical == BannerVAlign::Bottom ? 0 : HEIGHT - 3);
    auto badge = addChild(std::make_shared<plat::Quad>(64, 36, StandInStyle::AD_DARK));
    badge->setPosition(20, (HEIGHT - 36) / 2);
    auto ad = addChild(
        std::make_shared<plat::TextField>(64, 36, "AD", StandInStyle::FONT, 20, StandInStyle::WHITE, true));
    ad->setPosition(20, (HEIGHT - 36) / 2);
    auto text =
        addChild(std::make_shared<plat::TextField>(w - 120, HEIGHT, "Test banner ad (AdMob stand-in)",
                                                   StandInStyle::FONT, 26, StandInStyle::WHITE, true));
    text->setAutoScale(true);
    text->setPosition(100, 0);
    for (auto& child : children()) child->setTouchable(false);
    children().front()->setTouchable(true);
    setY(yFor(vertical, CorvexOverlay::height()));
    addEventListener(plat::TouchEvent::TOUCH, plat::ListenerKey::named(this, "tap"), [this](plat::Event& e) {
        if (static_cast<plat::TouchEvent&>(e).endedOver(this) && _onTap) _onTap();
    });
}

double AdBannerStripVC::yFor(std::optional<BannerVAlign> vertical, double screenHeight) {
    if (vertical == BannerVAlign::Bottom) return screenHeight - HEIGHT;
    if (vertical == BannerVAlign::Center) return (screenHeight - HEIGHT) / 2;
    return 0;
}

}  // namespace qm
