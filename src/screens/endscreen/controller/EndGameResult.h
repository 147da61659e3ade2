#pragma once

namespace plat {
class Context;
}

namespace qm {

struct EndGameParamVO;

// What the end screen writes for a run, in its order: the high score (a success's higher score
// only), the best star count, the perfect flag, and for a success the finished flag, the coins
// won and the next level's opening; then the save. All of it reaches the file in one commit.
// The end screen writes it as it registers; the play screen writes it earlier when it cannot
// wait for the end screen (a skip's payment goes with it, a quit leaves no later moment).
class EndGameResult {
  public:
    static void write(plat::Context& context, const EndGameParamVO& result, int score, bool next);
};

}  // namespace qm
