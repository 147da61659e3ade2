#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/serial/AmfValue.h"

namespace plat {

// AMF3 (Action Message Format 3): one value to bytes and back. Neither call throws: failures
// come back as an error with the byte offset where they were found.

struct Amf3Error {
    std::string message;
    std::size_t offset = 0;  // input byte (decoding) or output byte (encoding)

    // "<message> at byte <offset>"
    std::string describe() const;
};

struct Amf3EncodeOptions {
    // Containers nested deeper than this are refused; the same limit as the reader's default,
    // so whatever we write we can read.
    std::size_t maxDepth = 64;
};

struct Amf3EncodeResult {
    std::vector<std::uint8_t> bytes;
    std::optional<Amf3Error> error;
    bool ok() const { return !error; }
};

// Sharing is kept: a container reached twice is written once, then by reference. Fails on a
// cycle, on nesting past the limit, on an empty dynamic or associative member name (the stream
// has no way to write one) and on lengths past 2^28. Strings that are not valid UTF-8 are
// written with U+FFFD in place of the bad bytes.
Amf3EncodeResult amf3Encode(const AmfValue& value, const Amf3EncodeOptions& options = {});

struct Amf3DecodeOptions {
    std::size_t maxDepth = 64;
    // Accept bytes after the value (the result tells how many were read).
    bool allowTrailingBytes = false;
    // Cap on the text materialised from string references (a short stream can reference one long
    // string many times); 0 means 1 MiB plus 16 times the input size.
    std::size_t maxStringBytes = 0;
};

struct Amf3DecodeResult {
    AmfValue value;
    std::size_t consumed = 0;
    std::optional<Amf3Error> error;
    bool ok() const { return !error; }
};

// Reads one value from untrusted bytes. A reference to a container gives back the same
// shared_ptr. Refused: truncation, bad references, references of the wrong kind, cycles,
// externalizable objects, XML, unknown markers, invalid UTF-8, nesting past the limit.
Amf3DecodeResult amf3Decode(std::span<const std::uint8_t> bytes, const Amf3DecodeOptions& options = {});

}  // namespace plat
