#include "QuillmereMainFull.h"
#include "platform/app/Application.h"

// Opens the window (or a headless surface), starts the game on it and runs the frame loop until
// the game asks to end; the game and its context close before the window does.
int main() {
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
