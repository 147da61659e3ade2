#include "support/EngineHarness.h"

#include <algorithm>
#include <sstream>

#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/controller/events/HurryUpEvent.h"
#include "modules/level/controller/events/UnlockWorldEvent.h"
#include "modules/level/core/PathNode.h"
#include "modules/level/loader/ConfigDataLoader.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "screens/playscreen/controller/events/BusterEvent.h"

namespace qm::test {

namespace {
const char kSide[] = {'L', 'R', 'U', 'D'};
std::string side(int s) {
    return Directions::isSide(s) ? std::string(1, kSide[s]) : std::to_string(s);
}

const std::vector<std::string> kRecorded = {PipeEvent::FILL_PIPE,
                                            PipeEvent::PIPE_FILLED,
                                            PipeEvent::PIPE_STARTED_TO_FILL,
                                            PipeEvent::LOCK_ALL_PIPES,
                                            PipeEvent::EMPTY_PIPE,
                                            PipeEvent::START_HURRY,
                                            PipeEvent::START_WIGGLE,
                                            PipeEvent::PLAY_CYAN_ANIM,
                                            PipeEvent::EXPLODE,
                                            PipeEvent::ADD_REWARD,
                                            PipeEvent::LEVEL_START_ANIM,
                                            GameEngineEvent::LEVEL_INITIALIZED,
                                            GameEngineEvent::UPDATE_LEVEL_DATA,
                                            GameEngineEvent::LEVEL_COMPLETED,
                                            GameEngineEvent::RUSH_MODE_ACTIVATED,
                                            GameEngineEvent::PIPES_EXPLODED,
                                            GameEngineEvent::END_NODE_FINDED,
                                            GameEngineEvent::CHECK_FOR_PIPE_REWARD,
                                            GameEngineEvent::LEVEL_QUIT,
                                            GameEngineEvent::SKIP_LEVEL,
                                            GameEngineTimerEvent::START_TIMER,
                                            GameEngineTimerEvent::UPDATE_TIME,
                                            HurryUpEvent::START,
                                            HurryUpEvent::STOP,
                                            PauseEvent::TRIGGER,
                                            SoundEvent::PLAY,
                                            PowerUpEvent::POWERUP_USED,
                                            PowerUpEvent::UPDATED,
                                            PowerUpEvent::DEACTIVATED,
                                            PowerUpEvent::WARN,
                                            PowerUpEvent::BUY,
                                            BusterEvent::PLAY_ANIM,
                                            DbEvent::SAVE_GAME,
                                            ScreenPopupEvent::SHOW_POPUP,
                                            CoinEvent::REMOVE,
                                            "wheelEvent_wheelWillShow",
                                            UnlockWorldEvent::UNLOCKED};
}  // namespace

// ---------------------------------------------------------------- recorder

BusRecorder::BusRecorder(plat::Context& context) : _context(context) {
    for (const std::string& type : kRecorded) {
        context.eventDispatcher().addEventListener(
            type, plat::ListenerKey::named(this, type), [this](plat::Event& e) {
                std::ostringstream s;
                s << e.type();
                if (auto* p = dynamic_cast<PipeEvent*>(&e)) {
                    if (p->rowIndex() >= 0) {
                        s << "(" << p->rowIndex() << "," << p->columnIndex();
                        if (p->realDirection() >= 0) s << "," << side(p->realDirection());
                        if (p->filledInputDir() >= 0) s << ",in " << side(p->filledInputDir());
                        s << ")";
                    }
                } else if (auto* g = dynamic_cast<GameEngineEvent*>(&e)) {
                    if (g->levelFinishData()) s << "(" << g->levelFinishData()->finishType << ")";
                } else if (auto* t = dynamic_cast<GameEngineTimerEvent*>(&e)) {
                    if (t->gameEngineTimeData()) s << "(" << t->gameEngineTimeData()->timerCount << ")";
                } else if (auto* h = dynamic_cast<HurryUpEvent*>(&e)) {
                    if (h->data()) {
                        s << "(";
                        for (std::size_t i = 0; i < h->data()->nodes.size(); ++i)
                            s << (i ? " " : "") << h->data()->nodes[i]->row() << ","
                              << h->data()->nodes[i]->column();
                        s << ")";
                    }
                } else if (auto* snd = dynamic_cast<SoundEvent*>(&e)) {
                    s << "(" << snd->soundName() << ")";
                } else if (auto* pe = dynamic_cast<PauseEvent*>(&e)) {
                    s << "(" << (pe->isActivated() ? "true" : "false") << ")";
                } else if (auto* pu = dynamic_cast<PowerUpEvent*>(&e)) {
                    s << "(" << pu->powerUpType() << ")";
                } else if (auto* b = dynamic_cast<BusterEvent*>(&e)) {
                    s << "(" << b->animType() << ")";
                } else if (auto* sp = dynamic_cast<ScreenPopupEvent*>(&e)) {
                    s << "(" << sp->popupId() << ")";
                }
                add(s.str());
            });
    }
}

BusRecorder::~BusRecorder() {
    _context.eventDispatcher().removeListenersOf(this);
}

void BusRecorder::add(const std::string& text) {
    _all.push_back({plat::Clock::main().now(), text});
    std::ostringstream s;
    s << "@" << plat::Clock::main().now() << " " << text;
    _lines.push_back(s.str());
}

namespace {
bool matches(const std::string& text, const std::vector<std::string>& prefixes) {
    if (prefixes.empty()) return true;
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& p) { return text.rfind(p, 0) == 0; });
}
}  // namespace

std::vector<std::string> BusRecorder::events(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const std::string& l : _lines) {
        std::string text = l.substr(l.find(' ') + 1);
        if (matches(text, prefixes)) out.push_back(text);
    }
    return out;
}

std::vector<std::string> BusRecorder::stamped(const std::vector<std::string>& prefixes) const {
    std::vector<std::string> out;
    for (const std::string& l : _lines)
        if (matches(l.substr(l.find(' ') + 1), prefixes)) out.push_back(l);
    return out;
}

std::size_t BusRecorder::count(const std::string& prefix) const {
    return events({prefix}).size();
}

const std::vector<std::string>& BusRecorder::engineTypes() {
    static const std::vector<std::string> types = {PipeEvent::FILL_PIPE,
                                                   PipeEvent::LOCK_ALL_PIPES,
                                                   PipeEvent::EMPTY_PIPE,
                                                   PipeEvent::PLAY_CYAN_ANIM,
                                                   PipeEvent::EXPLODE,
                                                   GameEngineEvent::LEVEL_COMPLETED,
                                                   GameEngineEvent::RUSH_MODE_ACTIVATED,
                                                   GameEngineEvent::PIPES_EXPLODED,
                                                   GameEngineEvent::END_NODE_FINDED,
                                                   GameEngineEvent::CHECK_FOR_PIPE_REWARD,
                                                   GameEngineTimerEvent::UPDATE_TIME,
                                                   HurryUpEvent::START,
                                                   HurryUpEvent::STOP,
                                                   SoundEvent::PLAY,
                                                   PowerUpEvent::DEACTIVATED};
    return types;
}

// ---------------------------------------------------------------- fake board

FakeBoard::FakeBoard(plat::Context& context, const LevelDataVO& level, double fillMs)
    : _context(context), _rows(level.rowCount), _columns(level.columnCount), _fillMs(fillMs) {
    _pieces.resize(static_cast<std::size_t>(_rows) * _columns);
    for (unsigned r = 0; r < _rows; ++r)
        for (unsigned c = 0; c < _columns; ++c)
            if (const TileDataVO* t = level.tileAt(r, c)) {
                Piece& p = _pieces[r * _columns + c];
                p.type = t->type;
                p.rotation = t->rotationMultiplier % 4;
                p.isLocked = t->isLocked;
            }
    auto& bus = context.eventDispatcher();
    bus.addEventListener(PipeEvent::FILL_PIPE, this, &FakeBoard::onFill);
    bus.addEventListener(PipeEvent::EMPTY_PIPE, this, &FakeBoard::onEmpty);
    bus.addEventListener(PipeEvent::LOCK_ALL_PIPES, this, &FakeBoard::onLockAll);
}

FakeBoard::~FakeBoard() {
    _context.eventDispatcher().removeListenersOf(this);
    plat::Clock::main().cancelAll(this);
}

FakeBoard::Piece* FakeBoard::at(int row, int column) {
    if (row < 0 || column < 0 || static_cast<unsigned>(row) >= _rows ||
        static_cast<unsigned>(column) >= _columns)
        return nullptr;
    Piece& p = _pieces[static_cast<unsigned>(row) * _columns + static_cast<unsigned>(column)];
    return p.type == TileTypes::BLANK ? nullptr : &p;
}

std::shared_ptr<LevelDataVO> FakeBoard::snapshot() const {
    auto level = std::make_shared<LevelDataVO>();
    level->worldId = 1;
    level->rowCount = _rows;
    level->columnCount = _columns;
    level->totalPoint = 5000;
    level->totalTime = 90;
    for (unsigned r = 0; r < _rows; ++r) {
        LevelDataVO::TileRow row;
        for (unsigned c = 0; c < _columns; ++c) {
            const Piece& p = _pieces[r * _columns + c];
            auto tile = std::make_shared<TileDataVO>();
            tile->rowIndex = static_cast<int>(r);
            tile->columnIndex = static_cast<int>(c);
            tile->type = p.type;
            if (p.type != TileTypes::BLANK) {
                tile->rotationMultiplier = p.rotation;
                tile->isLocked = p.isLocked;
                tile->filledDirections = p.filled;
            }
            row.push_back(tile);
        }
        level->tileDatas.push_back(std::move(row));
    }
    return level;
}

void FakeBoard::sendSnapshot() {
    GameEngineEvent update(GameEngineEvent::UPDATE_LEVEL_DATA, snapshot());
    _context.dispatch(update);
}

void FakeBoard::turn(int row, int column) {
    if (Piece* p = at(row, column)) p->rotation = (p->rotation + 1) % 4;
    sendSnapshot();
}

void FakeBoard::replace(int row, int column, unsigned type, unsigned rotation) {
    if (row < 0 || column < 0 || static_cast<unsigned>(row) >= _rows ||
        static_cast<unsigned>(column) >= _columns)
        return;
    Piece& p = _pieces[static_cast<unsigned>(row) * _columns + static_cast<unsigned>(column)];
    for (auto& [key, id] : p.pending) plat::Clock::main().cancel(id);
    p = Piece{};
    p.type = type;
    p.rotation = rotation;
    sendSnapshot();
}

std::size_t FakeBoard::fillsRunning() const {
    std::size_t n = 0;
    for (const Piece& p : _pieces) n += p.pending.size();
    return n;
}

bool FakeBoard::hasClip(const Piece& p, int realSide) const {
    if (p.type == TileTypes::PIPE_START || TileTypes::isDouble(p.type)) return true;
    const int local = Directions::realToLocal(realSide, p.rotation);
    using D = Directions;
    switch (p.type) {
        case TileTypes::PIPE_T_CROSS:
            return local != D::UP;
        case TileTypes::PIPE_L:
            return local == D::LEFT || local == D::DOWN;
        case TileTypes::PIPE_STRAIGHT:
            return local == D::UP || local == D::DOWN;
        case TileTypes::PIPE_DEAD_END:
            return local == D::RIGHT;
        case TileTypes::PIPE_FINISH:
            return local == D::UP;
        case TileTypes::PIPE_COINED:
            return local == D::UP;
        case TileTypes::PIPE_FOUR_WAY:
            return true;
        default:
            return false;
    }
}

std::vector<int> FakeBoard::channelSides(const Piece& p, int realSide) const {
    using D = Directions;
    if (!TileTypes::isDouble(p.type)) return {0, 1, 2, 3};
    const int local = Directions::realToLocal(realSide, p.rotation);
    std::pair<int, int> channel;
    if (p.type == TileTypes::PIPE_DOUBLE_STRAIGHT)
        channel = (local == D::LEFT || local == D::RIGHT) ? std::pair{D::LEFT, D::RIGHT}
                                                          : std::pair{D::UP, D::DOWN};
    else
        channel =
            (local == D::LEFT || local == D::UP) ? std::pair{D::LEFT, D::UP} : std::pair{D::RIGHT, D::DOWN};
    return {Directions::localToReal(channel.first, p.rotation),
            Directions::localToReal(channel.second, p.rotation)};
}

int FakeBoard::channelOf(const Piece& p, int realSide) const {
    return TileTypes::isDouble(p.type) ? std::min(channelSides(p, realSide)[0], channelSides(p, realSide)[1])
                                       : -1;
}

void FakeBoard::onFill(plat::Event& ev) {
    auto& e = static_cast<PipeEvent&>(ev);
    if (ignoreFills) return;
    const int row = e.rowIndex(), column = e.columnIndex(), s = e.realDirection();
    Piece* p = at(row, column);
    if (!p || !Directions::isSide(s) || p->filling[static_cast<std::size_t>(s)] || !hasClip(*p, s)) return;
    for (int side : channelSides(*p, s)) p->filling[static_cast<std::size_t>(side)] = true;
    p->tappable = false;
    const int key = channelOf(*p, s);
    p->pending[key] = plat::Clock::main().callLater(
        _fillMs,
        [this, row, column, s, key] {
            Piece* piece = at(row, column);
            if (!piece) return;
            piece->pending.erase(key);
            for (int side : channelSides(*piece, s)) {
                piece->filled[static_cast<std::size_t>(side)] = true;
                piece->filling[static_cast<std::size_t>(side)] = false;
            }
            PipeEvent filled(PipeEvent::PIPE_FILLED, row, column, -1, piece->filled, s);
            _context.dispatch(filled);
        },
        this, this);
    PipeEvent started(PipeEvent::PIPE_STARTED_TO_FILL, row, column, -1);
    _context.dispatch(started);
}

void FakeBoard::onEmpty(plat::Event& ev) {
    auto& e = static_cast<PipeEvent&>(ev);
    Piece* p = at(e.rowIndex(), e.columnIndex());
    if (!p || !Directions::isSide(e.realDirection())) return;
    const int key = channelOf(*p, e.realDirection());
    if (auto it = p->pending.find(key); it != p->pending.end()) {
        plat::Clock::main().cancel(it->second);
        p->pending.erase(it);
    }
    for (int side : channelSides(*p, e.realDirection())) {
        p->filled[static_cast<std::size_t>(side)] = false;
        p->filling[static_cast<std::size_t>(side)] = false;
    }
    if (!std::count(p->filled.begin(), p->filled.end(), true)) p->tappable = true;
}

void FakeBoard::onLockAll(plat::Event&) {
    for (Piece& p : _pieces) p.tappable = false;
}

// ---------------------------------------------------------------- fixture

EngineFixture::EngineFixture() {
    plat::Clock::main().reset();
    GameConfig::resetForLaunch();
    ConfigDataLoader::instance().reset();
    plat::Log::setEcho(false);
    recorder = std::make_unique<BusRecorder>(context);
    context.commandMap().execute<BootstrapLevel>();
    context.commandMap().execute<BootstrapPowerUp>();
}

EngineFixture::~EngineFixture() {
    board.reset();
    recorder.reset();
    plat::Log::setEcho(true);
}

FakeBoard& EngineFixture::startLevel(const std::vector<std::string>& rows, unsigned totalTime,
                                     double fillMs) {
    return startLevel(boardFromText(rows, totalTime), fillMs);
}

FakeBoard& EngineFixture::startLevel(std::shared_ptr<LevelDataVO> record, double fillMs) {
    level = std::move(record);
    board = std::make_unique<FakeBoard>(context, *level, fillMs);
    GameEngineEvent init(GameEngineEvent::LEVEL_INITIALIZED, level);
    context.dispatch(init);
    GameEngineTimerEvent start(GameEngineTimerEvent::START_TIMER);
    context.dispatch(start);
    board->sendSnapshot();
    PipeEvent reward(PipeEvent::ADD_REWARD, -1, -1, -1);
    context.dispatch(reward);
    PipeEvent anim(PipeEvent::LEVEL_START_ANIM, -1, -1, -1);
    context.dispatch(anim);
    score().reset();
    return *board;
}

void EngineFixture::pause(bool on) {
    PauseEvent e(PauseEvent::TRIGGER, on);
    context.dispatch(e);
}

void EngineFixture::usePowerUp(int type) {
    PowerUpEvent e(PowerUpEvent::POWERUP_USED, type);
    context.dispatch(e);
}

}  // namespace qm::test
