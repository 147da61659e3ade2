#pragma once

#include <string>

namespace qm {

// The fish's moods and their frame ranges in the "buster0" clip. Frames 86, 110 and 154 to 157
// belong to no mood.
class FishAnimList {
  public:
    static inline const std::string IDLE = "idle";
    static inline const std::string HAPPY = "happy";
    static inline const std::string AMAZED = "amazed";
    static inline const std::string UNHUPPY = "unhappy";
    static inline const std::string SAD = "sad";
    static inline const std::string ANGRY = "angry";

    static constexpr int IDLE_START = 0, IDLE_END = 59;
    static constexpr int HAPPY_START = 60, HAPPY_END = 85;
    static constexpr int AMAZED_START = 87, AMAZED_END = 109;
    static constexpr int UNHAPPY_START = 111, UNHAPPY_END = 130;
    static constexpr int SAD_START = 131, SAD_END = 153;
    static constexpr int ANGRY_START = 158, ANGRY_END = 173;

    struct Range {
        int first;
        int last;
    };
    static bool isMood(const std::string& mood) {
        return mood == IDLE || mood == HAPPY || mood == AMAZED || mood == UNHUPPY || mood == SAD || mood == ANGRY;
    }
    // The frames of a mood; an unknown mood gets the idle frames.
    static Range rangeOf(const std::string& mood) {
        if (mood == HAPPY) return {HAPPY_START, HAPPY_END};
        if (mood == AMAZED) return {AMAZED_START, AMAZED_END};
        if (mood == UNHUPPY) return {UNHAPPY_START, UNHAPPY_END};
        if (mood == SAD) return {SAD_START, SAD_END};
        if (mood == ANGRY) return {ANGRY_START, ANGRY_END};
        return {IDLE_START, IDLE_END};
    }
};

}  // namespace qm
