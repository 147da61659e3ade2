#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "controls/ButtonBase.h"

namespace plat {
class Quad;
class TextField;
}  // namespace plat

namespace qm {

// A flat coloured button with a caption, for the stand-in views; runs its action on a tap.
class StandInButton : public ButtonBase {
  public:
    StandInButton(const std::string& caption, double width, double height, std::uint32_t color,
                  std::function<void()> action);

    const std::string& caption() const;
    std::uint32_t color() const { return _color; }

  protected:
    void onTapped() override;
    void showPressed(bool pressed) override;

  private:
    std::uint32_t _color;
    std::shared_ptr<plat::Quad> _background;
    std::shared_ptr<plat::TextField> _label;
    std::function<void()> _action;
};

}  // namespace qm
