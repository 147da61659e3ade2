#pragma once

#include <memory>
#include <string>

namespace plat {
class Context;
}

namespace qm {

// What scripts/measure asks for with QM_OPEN_SCREEN: instead of staying on the main menu, the
// game goes on by itself to one animating screen and keeps it animating, so its cost can be
// measured in a window. Names: "LevelSelect" (the map's water running on over the first world),
// "PlayScreen" (a level with the water running along the player's way), "WheelOfFortune" (the
// prize wheel over a level, spun again each time it stops), "EndScreen" (after a won level) and
// "Tour" (all 60 levels' play screens with the wheel, their end screens and the map in turn,
// about seven minutes, for the memory of a whole playthrough; it logs "QM_OPEN_SCREEN: Tour done").
// The progress it needs is written into the loaded save (a fresh storage folder is expected);
// the sign-in question is not asked. Once the screen is in, it logs "QM_OPEN_SCREEN: <name>
// shown", the line the measurement waits for.
class MeasureScene {
  public:
    // Reads QM_OPEN_SCREEN; with a name, prepares the save and waits for the permanent assets.
    // Called after the save is loaded and before the outside services start.
    static void startIfAsked(plat::Context& context);
    // The screen names understood.
    static bool isKnown(const std::string& name);
};

}  // namespace qm
