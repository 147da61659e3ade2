#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "modules/db/model/vo/GameStateDataVO.h"

namespace qm {

// The game state straight to AMF3 bytes and back, without building the general value tree:
// every save and every load goes through here, and the tree costs several times the bytes.
// Both directions follow the record tables (SavedRecords.h) over the platform's AMF3 byte level.
//
// The writer gives exactly the bytes that the general encoder gives for the value tree of
// GameStateSerializer::toAmf (the tests hold them to that). The reader takes only bytes of
// that exact shape (our aliases with our members in our order, the types our writer uses)
// and answers null for anything else, so the general decoder, with its problem reports, reads
// whatever is unusual. It trusts nothing: every length, index and reference is checked.
class GameStateWriter {
  public:
    // Nothing for a list longer than AMF3 can hold (the general encoder says so).
    static std::optional<std::vector<std::uint8_t>> write(const GameStateDataVO& state);
};

class GameStateReader {
  public:
    // Null when the bytes, as a whole, are not of the exact shape (or are damaged).
    static std::shared_ptr<GameStateDataVO> read(std::span<const std::uint8_t> bytes);
    // The record at the start of the bytes, whatever follows it; `consumed` tells where it ended.
    static std::shared_ptr<GameStateDataVO> readFirst(std::span<const std::uint8_t> bytes,
                                                      std::size_t& consumed);
};

}  // namespace qm
