#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "modules/db/model/vo/GameStateDataVO.h"
#include "platform/serial/Amf3.h"
#include "platform/serial/AmfClassRegistry.h"

namespace qm {

// Turns the game state into the stored AMF3 value and back. Records are typed objects of
// their class alias, lists of records object vectors, dictionaries AMF3 dictionaries with
// integer keys; a record reached twice is one object, both ways. The members of each record
// come from its table (SavedRecords.h).
//
// Saves and loads go straight between records and bytes (GameStateStream); the value tree of
// toAmf is the reference those bytes are held to, and the way in for bytes of any other shape.
// Reading is forgiving: a member that is missing takes the record's default, and a member of
// the wrong type also takes the default but is listed as a problem, so the caller can keep
// the stored bytes before anything is written over them.
class GameStateSerializer {
  public:
    // The registry must hold the save file's aliases (CustomClassRegisterer).
    explicit GameStateSerializer(const plat::AmfClassRegistry& registry);

    plat::AmfValue toAmf(const GameStateDataVO& state) const;
    plat::Amf3EncodeResult encode(const GameStateDataVO& state) const;

    struct ReadResult {
        // Never null: the defaults when nothing could be read.
        std::shared_ptr<GameStateDataVO> state;
        // The value was a game state at all (a typed object of that class).
        bool isGameState = false;
        // What did not read as it should; the first few, with their total.
        std::vector<std::string> problems;
        std::size_t problemCount = 0;
        // Bytes after the stored value, left unread (a record from another build, or bytes
        // appended to it); no problem in themselves.
        std::size_t trailingBytes = 0;
        bool clean() const { return isGameState && problemCount == 0; }
        std::string summary() const;
    };
    // At most entryBudget list and dictionary entries are walked (decoding sets it from the
    // size of the bytes).
    ReadResult fromAmf(const plat::AmfValue& value,
                       std::size_t entryBudget = std::numeric_limits<std::size_t>::max()) const;
    // Reads the one value at the start of the bytes. Decode errors of the bytes themselves land
    // in the problems, with isGameState false.
    ReadResult decode(std::span<const std::uint8_t> bytes) const;
    // The same through the general AMF3 decoder and value tree (what decode does with bytes
    // this store did not write).
    ReadResult decodeThroughValues(std::span<const std::uint8_t> bytes) const;

  private:
    const plat::AmfClassRegistry& _registry;
};

}  // namespace qm
