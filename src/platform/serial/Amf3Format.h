#pragma once

// Shared by the AMF3 reader and writer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::amf3 {

enum Marker : std::uint8_t {
    kUndefined = 0x00,
    kNull = 0x01,
    kFalse = 0x02,
    kTrue = 0x03,
    kInteger = 0x04,
    kDouble = 0x05,
    kString = 0x06,
    kXmlDoc = 0x07,
    kDate = 0x08,
    kArray = 0x09,
    kObject = 0x0A,
    kXml = 0x0B,
    kByteArray = 0x0C,
    kVectorInt = 0x0D,
    kVectorUint = 0x0E,
    kVectorDouble = 0x0F,
    kVectorObject = 0x10,
    kDictionary = 0x11,
};

// Integers travel as 29-bit two's complement; anything outside goes as a double.
constexpr std::int32_t kIntMin = -(1 << 28);
constexpr std::int32_t kIntMax = (1 << 28) - 1;
// U29 holds 29 bits; lengths and reference indexes share it with a flag bit.
constexpr std::uint32_t kU29Max = (1u << 29) - 1;
constexpr std::uint32_t kMaxLength = (1u << 28) - 1;

// Length of the valid UTF-8 prefix of `s` (== s.size() when all valid). Rejects overlong forms,
// surrogates and code points past U+10FFFF.
std::size_t validUtf8Prefix(std::string_view s);
// `s` with every invalid sequence replaced by U+FFFD.
std::string repairUtf8(std::string_view s);

}  // namespace plat::amf3
