// The suite runs headless however it is started (ctest, the binary by hand, a debugger): no
// window, no sound device. A variable already set by the caller is kept.
#include <cstdlib>

namespace {

const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QM_HEADLESS", "1", 0);
    return true;
}();

}  // namespace
