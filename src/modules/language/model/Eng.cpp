#include "modules/language/model/Eng.h"

namespace qm {

Eng::Eng() {
    mainMenuHeader = "Love Tester";
    nameMatch = "Name Match";
    palmMatch = "Palm Match";
    photoMatch = "Photo Match";
    pickTest = "Pick a test";
    test = "Test";
    back = "Back";
    select = "Select";
    again = "Again";
    moreGame = "More Games";
    yourPalm = "Your palm";
    theirPalm = "Their palm";
    yourPhoto = "Your photo";
    theirPhoto = "Their photo";
    yourName = "Your name";
    theirName = "Their name";
    camera = "Camera";
    gallery = "Gallery";
    analysing = "Analysing...";
    facebookNotSupported = "Facebook is not supported on this device.";
    imageNotSupported = "This image cannot be used. Please pick another one.";
    warning = "Warning";
    nameMatchTitle = "Your names match %!";
    palmMatchTitle = "Your palms match %!";
    photoMatchTitle = "Your photos match %!";
    nameMatchInfo = "Names carry more than sounds: this is how well yours go together.";
    palmMatchInfo = "The lines of your hands tell how your paths may cross.";
    photoMatchInfo = "Faces that fit together: this is how your smiles agree.";
}

}  // namespace qm
