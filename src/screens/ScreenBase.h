#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"

namespace qm {

// Base of every screen and popup. The screen manager and the transitions call its hooks at
// fixed moments: setParameter before it enters the display, initialize once on its first
// entry, didEnterScene when its transition has brought it in, didExitScene when a later
// transition (or the popup stack) has taken it out. A screen raises ON_CONTENT_READY on itself
// once its content is built, and takes itself off the display in didExitScene.
class ScreenBase : public plat::Sprite {
  public:
    static inline const std::string ON_CONTENT_READY = "ScreenBase_OnContentReady";
    static inline const std::string ON_ASSETS_LOADED = "ScreenBase_OnAssetsLoaded";

    ScreenBase();
    ~ScreenBase() override;

    virtual void resize(int w, int h);
    virtual bool isAssetsReady();
    virtual void loadAssets();
    virtual void didEnterScene();
    virtual void didExitScene();
    virtual void setParameter(std::any parameters);

    std::string screenName;
    // The parameter record of the request; records travel as shared_ptr, so the screen sees
    // the caller's own record.
    std::any _paramObjectBase;

  protected:
    // Once, the first time the screen enters the display.
    virtual void initialize();

  private:
    void onFirstEntry(plat::Event&);
};

using ScreenBasePtr = std::shared_ptr<ScreenBase>;

// What a screen is registered with: makes a new instance per request.
using ScreenClass = std::function<ScreenBasePtr()>;

template <class V>
ScreenClass screenClassOf() {
    return [] { return std::static_pointer_cast<ScreenBase>(std::make_shared<V>()); };
}

// The record a parameter holds, or nullptr when it holds none or another kind.
template <class T>
std::shared_ptr<T> paramAs(const std::any& param) {
    if (auto* p = std::any_cast<std::shared_ptr<T>>(&param)) return *p;
    return nullptr;
}

}  // namespace qm
