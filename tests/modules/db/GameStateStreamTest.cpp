#include "modules/db/model/GameStateStream.h"

#include <gtest/gtest.h>

#include <random>

#include "modules/db/GameStateSamples.h"
#include "modules/db/model/CustomClassRegisterer.h"
#include "modules/db/model/GameStateSerializer.h"

namespace qm {
namespace {

class Stream : public ::testing::Test {
  protected:
    Stream() { CustomClassRegisterer().registerAll(registry); }
    // What the general encoder makes of the value tree: the reference.
    std::vector<std::uint8_t> throughValues(const GameStateDataVO& s) const {
        auto r = plat::amf3Encode(serializer.toAmf(s));
        EXPECT_TRUE(r.ok());
        return r.bytes;
    }
    std::vector<std::uint8_t> direct(const GameStateDataVO& s) const {
        auto bytes = GameStateWriter::write(s);
        EXPECT_TRUE(bytes.has_value());
        return bytes.value_or(std::vector<std::uint8_t>{});
    }

    plat::AmfClassRegistry registry;
    GameStateSerializer serializer{registry};
};

// Records left out here and there, strings the stream repairs, numbers at the edges.
GameStateDataVO unusualState() {
    GameStateDataVO s = test::richState();
    auto& worlds = s.worldModelData->allWorlds;
    worlds.push_back(nullptr);
    worlds[0]->levels.push_back(nullptr);
    worlds[0]->levels[0]->tileDatas[1][1] = nullptr;
    worlds[0]->levels[1]->tileDatas.push_back({});  // an empty row
    worlds[1]->name = "";
    worlds[1]->id = 0xFFFFFFFFu;
    worlds[0]->name = "bad \xFF\xFE utf-8";
    s.worldModelData->version = -0.5;
    s.worldModelData->levelSelect->sortedPipes.push_back(nullptr);
    s.worldModelData->levelSelect->tempPipes[9] = nullptr;
    s.userModelData->levelData[5][5] = nullptr;
    s.userModelData->coins = -(1 << 28) - 1;  // just outside the 29-bit integers
    s.userModelData->lastFilledLevel = -(1 << 28);
    s.userModelData->sessionCounter = (1 << 28) - 1;
    s.powerUpModelData->powerUpVector.push_back(nullptr);
    s.soundModelData->musicVolume = 0x10000000u;
    // A level kept in two worlds at once is one record.
    worlds[1]->levels.push_back(worlds[0]->levels[1]);
    return s;
}

TEST_F(Stream, TheDirectWriterGivesTheGeneralEncodersBytes) {
    const struct {
        const char* what;
        GameStateDataVO state;
    } states[] = {
        {"defaults", GameStateDataVO()},
        {"every record", test::richState()},
        {"gaps and edges", unusualState()},
    };
    for (const auto& [what, state] : states) {
        SCOPED_TRACE(what);
        EXPECT_EQ(direct(state), throughValues(state));
    }
}

TEST_F(Stream, TheDirectReaderTakesWhatTheWriterWrote) {
    for (const GameStateDataVO& state : {GameStateDataVO(), test::richState()}) {
        const auto bytes = direct(state);
        auto read = GameStateReader::read(bytes);
        ASSERT_TRUE(read);
        EXPECT_EQ(direct(*read), bytes);
        // The general path reads it the same.
        auto general = serializer.decodeThroughValues(bytes);
        ASSERT_TRUE(general.clean()) << general.summary();
        EXPECT_EQ(direct(*general.state), bytes);
    }
    auto read = GameStateReader::read(direct(test::richState()));
    ASSERT_TRUE(read);
    const auto& path = *read->worldModelData->levelSelect;
    EXPECT_EQ(path.sortedPipes[1], path.sortedPipes[2]);
    EXPECT_EQ(path.tempPipes.at(1), path.sortedPipes[1]);
    EXPECT_EQ(path.tileDatas[0][0], path.sortedPipes[0]);
}

TEST_F(Stream, BytesOfAnyOtherShapeAreLeftToTheGeneralDecoder) {
    const auto rich = direct(test::richState());
    // Valid AMF3 that the direct reader does not take; the general one reads it.
    plat::AmfValue tree = serializer.toAmf(test::richState());
    tree.asObject()->get("userModelData").asObject()->set("coins", 12.0);  // a whole double
    auto general = plat::amf3Encode(tree).bytes;
    EXPECT_FALSE(GameStateReader::read(general));
    auto read = serializer.decode(general);
    EXPECT_TRUE(read.clean()) << read.summary();
    EXPECT_EQ(read.state->userModelData->coins, 12);

    std::vector<std::uint8_t> trailing = rich;
    trailing.push_back(0x01);
    EXPECT_FALSE(GameStateReader::read(trailing));
    EXPECT_FALSE(GameStateReader::read({}));
    for (std::size_t cut : {std::size_t{1}, rich.size() / 3, rich.size() - 1})
        EXPECT_FALSE(GameStateReader::read(std::span(rich).first(cut)));
}

TEST_F(Stream, BothReadersTakeTheFirstValueAndTellWhatFollowedIt) {
    const auto rich = direct(test::richState());
    std::vector<std::uint8_t> followed = rich;
    followed.insert(followed.end(), {0x04, 0x05, 0x01});
    std::size_t consumed = 0;
    auto first = GameStateReader::readFirst(followed, consumed);
    ASSERT_TRUE(first);
    EXPECT_EQ(consumed, rich.size());
    EXPECT_EQ(direct(*first), rich);

    auto fast = serializer.decode(followed);
    EXPECT_TRUE(fast.clean()) << fast.summary();
    EXPECT_EQ(fast.trailingBytes, 3u);
    auto general = serializer.decodeThroughValues(followed);
    EXPECT_TRUE(general.clean()) << general.summary();
    EXPECT_EQ(general.trailingBytes, 3u);
    EXPECT_EQ(direct(*general.state), rich);
    // What does not read as a whole game state is still refused, whatever follows.
    auto cut = serializer.decode(std::span(rich).first(rich.size() - 1));
    EXPECT_FALSE(cut.isGameState);
    EXPECT_EQ(serializer.decode(rich).trailingBytes, 0u);
}

// Damaged copies of a real record: whatever the direct reader takes, the general decoder must
// take too, cleanly, with the same result. Nothing may crash or read out of bounds (the
// sanitizer build runs this too).
TEST_F(Stream, DamagedBytesNeverReadDifferentlyFromTheGeneralDecoder) {
    // The gaps the direct reader takes (no null stock entry or level result: those it leaves to
    // the general decoder).
    GameStateDataVO state = unusualState();
    state.powerUpModelData->powerUpVector.pop_back();
    state.userModelData->levelData.erase(5);
    const auto original = direct(state);
    ASSERT_TRUE(GameStateReader::read(original));
    std::mt19937 random(20261227);
    int taken = 0;
    for (int round = 0; round < 6000; ++round) {
        std::vector<std::uint8_t> bytes = original;
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0:
                    bytes[at] = static_cast<std::uint8_t>(random());
                    break;
                case 1:
                    bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                    break;
                case 2:
                    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                case 3:
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 static_cast<std::uint8_t>(random()));
                    break;
            }
        }
        auto fast = GameStateReader::read(bytes);
        if (!fast) continue;
        ++taken;
        auto general = serializer.decodeThroughValues(bytes);
        ASSERT_TRUE(general.clean()) << "round " << round << ": " << general.summary();
        ASSERT_EQ(direct(*fast), direct(*general.state)) << "round " << round;
    }
    // Many single-value edits (a number, a flag) still give a record of the exact shape.
    EXPECT_GT(taken, 100);
}

}  // namespace
}  // namespace qm
