#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameConfig.h"
#include "modules/level/controller/BootstrapLevel.h"
#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/controller/events/GameEngineTimerEvent.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/ScoreModel.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/powerup/controller/BootstrapPowerUp.h"
#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"
#include "support/BoardText.h"

namespace qm::test {

// Writes every bus event of interest as one line, with the virtual time it was raised at.
// It listens before any command is mapped, so lines come in the order the events were raised.
class BusRecorder {
  public:
    explicit BusRecorder(plat::Context& context);
    ~BusRecorder();

    void clear() { _lines.clear(); }
    const std::vector<std::string>& lines() const { return _lines; }
    // Lines without the time stamp, optionally only those starting with one of the prefixes.
    std::vector<std::string> events(const std::vector<std::string>& prefixes = {}) const;
    std::vector<std::string> stamped(const std::vector<std::string>& prefixes = {}) const;
    std::size_t count(const std::string& prefix) const;

    // Types the engine raises (not the pieces' reports, not the harness's own requests).
    static const std::vector<std::string>& engineTypes();

  private:
    struct Line {
        double at;
        std::string text;
    };
    void add(const std::string& text);
    plat::Context& _context;
    std::vector<Line> _all;
    std::vector<std::string> _lines;
};

// A board of pieces that answers the engine like the play screen's pieces would: a fill
// request starts a fill ("started" at once), which reports "filled" after fillMs; a single
// piece is then full on all four sides, a double piece on the two sides of the entered channel.
// Emptying drains the piece (or the channel) and abandons a fill still running there.
class FakeBoard : public plat::Trackable {
  public:
    struct Piece {
        unsigned type = TileTypes::BLANK;
        unsigned rotation = 0;
        bool isLocked = false;
        FilledFlags filled{};
        FilledFlags filling{};
        bool tappable = true;
        std::map<int, plat::CallId> pending;  // channel key -> completion
    };

    FakeBoard(plat::Context& context, const LevelDataVO& level, double fillMs = 500);
    ~FakeBoard() override;

    // The board as a snapshot, like the board base's: fixed numbers, fresh tile records holding
    // a copy of each piece's flags.
    std::shared_ptr<LevelDataVO> snapshot() const;
    Piece* at(int row, int column);
    void setFillTime(double ms) { _fillMs = ms; }
    // A finished tap rotation followed by the play screen's fresh snapshot.
    void turn(int row, int column);
    // Replaces a cell's piece (the Cross power-up), then sends a snapshot.
    void replace(int row, int column, unsigned type, unsigned rotation = 0);
    void sendSnapshot();
    std::size_t fillsRunning() const;
    bool ignoreFills = false;

  private:
    void onFill(plat::Event& e);
    void onEmpty(plat::Event& e);
    void onLockAll(plat::Event& e);
    int channelOf(const Piece& p, int realSide) const;
    std::vector<int> channelSides(const Piece& p, int realSide) const;
    bool hasClip(const Piece& p, int realSide) const;

    plat::Context& _context;
    unsigned _rows;
    unsigned _columns;
    std::vector<Piece> _pieces;
    double _fillMs;
};

// A context with the level and power-up modules, a recorder and the virtual clock at 0.
struct EngineFixture {
    EngineFixture();
    ~EngineFixture();

    GameEngineModel& engine() { return context.injector().get<GameEngineModel>(); }
    ScoreModel& score() { return context.injector().get<ScoreModel>(); }
    void advance(double ms) { plat::Clock::main().advance(ms); }
    void advanceTo(double t) { plat::Clock::main().advance(t - plat::Clock::main().now()); }
    double now() const { return plat::Clock::main().now(); }

    // The play screen's level start: initialise, start the timers, a first snapshot, the reward
    // and start animations. The board answers with pieces that fill in fillMs.
    FakeBoard& startLevel(const std::vector<std::string>& rows, unsigned totalTime = 90, double fillMs = 500);
    FakeBoard& startLevel(std::shared_ptr<LevelDataVO> level, double fillMs = 500);

    void pause(bool on);
    void usePowerUp(int type);

    plat::Context context;
    std::unique_ptr<BusRecorder> recorder;
    std::unique_ptr<FakeBoard> board;
    std::shared_ptr<LevelDataVO> level;
};

}  // namespace qm::test
