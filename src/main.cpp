#include "GameConfig.h"
#include "QuillmereMainFull.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/io/FolderLock.h"
#include "platform/io/Folders.h"

namespace {

// A second game on the same save folder would write its own state over the first one's.
constexpr int ALREADY_RUNNING = 3;

}  // namespace

// Holds the save folder for the game's whole life, opens the window (or a headless surface),
// starts the game on it and runs the frame loop until the game asks to end; the game and its
// context close before the window does, and the folder is let go last.
int main() {
    plat::FolderLock folder;
    const auto lockFile = plat::Folders::inStorage(qm::GameConfig::LOCK_NAME);
    switch (folder.acquire(lockFile)) {
        case plat::FolderLock::Result::Held:
            break;
        case plat::FolderLock::Result::Busy:
            // Before anything is opened: this start leaves the folder and its save as they are.
            plat::Log::line("Quillmere is already running on the save folder " +
                            lockFile.parent_path().string() + "; close that game first. This one ends.");
            return ALREADY_RUNNING;
        case plat::FolderLock::Result::Unavailable:
            plat::Log::line("The save folder cannot be locked (" + folder.error() +
                            "); starting without the lock");
            break;
    }
    plat::Application app;
    if (!app.init()) return 1;
    int code = 0;
    {
        qm::QuillmereMainFull game(app);
        code = app.run();
    }
    app.shutdown();
    return code;
}
