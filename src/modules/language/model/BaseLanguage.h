#pragma once

#include <string>

namespace qm {

// One language's interface texts; every field is empty until a language fills it.
struct BaseLanguage {
    virtual ~BaseLanguage() = default;

    // main menu header
    std::string mainMenuHeader;
    // the three tests, the test picker and its button
    std::string nameMatch;
    std::string palmMatch;
    std::string photoMatch;
    std::string pickTest;
    std::string test;
    // navigation and picking
    std::string back;
    std::string select;
    std::string again;
    std::string moreGame;
    // input labels
    std::string yourPalm;
    std::string theirPalm;
    std::string yourPhoto;
    std::string theirPhoto;
    std::string yourName;
    std::string theirName;
    // picture sources
    std::string camera;
    std::string gallery;
    // progress
    std::string analysing;
    // warnings
    std::string facebookNotSupported;
    std::string imageNotSupported;
    std::string warning;
    // result titles; "%" stands for the percentage
    std::string nameMatchTitle;
    std::string palmMatchTitle;
    std::string photoMatchTitle;
    // result explanations
    std::string nameMatchInfo;
    std::string palmMatchInfo;
    std::string photoMatchInfo;
};

}  // namespace qm
