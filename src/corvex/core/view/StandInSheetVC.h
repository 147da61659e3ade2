#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace plat {
class Quad;
class TextField;
}  // namespace plat

namespace qm {

class StandInButton;

// A service's full-screen page over the game (an ad, the more-games page, a leaderboard): a
// background that takes every touch, a title band and a close button at its right end. The
// close action runs once.
class StandInSheetVC : public plat::Sprite {
  public:
    static constexpr double BAND = 110;
    static constexpr double CLOSE_SIZE = 80;

    StandInSheetVC(const std::string& title, const std::string& subtitle, std::uint32_t background,
                   std::uint32_t band, std::function<void()> onClose);

    void close();
    // A page taken off the display reports nothing more.
    void dispose() override;
    const std::string& title() const;
    StandInButton& closeButton() const { return *_close; }

  protected:
    // The area under the band.
    double contentTop() const { return BAND; }
    double sheetWidth() const { return _w; }
    double sheetHeight() const { return _h; }
    std::shared_ptr<plat::TextField> addText(const std::string& text, double x, double y, double w, double h,
                                             double size, std::uint32_t color, bool bold = false);
    std::shared_ptr<plat::Quad> addBox(double x, double y, double w, double h, std::uint32_t color);

  private:
    double _w, _h;
    std::shared_ptr<plat::TextField> _title;
    std::shared_ptr<StandInButton> _close;
    std::function<void()> _onClose;
    bool _closed = false;
};

}  // namespace qm
