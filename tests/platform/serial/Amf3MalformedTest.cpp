// Untrusted input: every broken stream is refused with a message and an offset, never a crash.
#include <gtest/gtest.h>

#include "platform/serial/Amf3.h"
#include "platform/serial/Amf3TestUtil.h"
#include "platform/serial/AmfClassRegistry.h"

using namespace plat;
using amf3test::hex;

namespace {

struct Malformed {
    const char* name;
    std::string bytes;
    const char* fragment;  // expected in the message
    std::size_t offset;
};

std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "09 03 01 ";
    return s + "01";
}

TEST(Amf3Malformed, RefusedWithAClearMessage) {
    const Malformed cases[] = {
        {"empty input", "", "truncated value: needs 1 byte, 0 bytes left", 0},
        {"unknown marker", "12", "unknown type marker 0x12", 0},
        {"unknown marker inside an array", "09 03 01 FF", "unknown type marker 0xFF", 3},
        {"XML document", "07 03 61", "XML", 0},
        {"XML", "0B 03 61", "XML", 0},
        {"truncated integer", "04 81 80", "truncated", 3},
        {"truncated double", "05 3F F0", "truncated double", 1},
        {"string reference with an empty table", "06 02", "string reference 1 out of range", 1},
        {"string reference past the table", "09 05 01 06 03 61 06 02", "string reference 1 out of range", 7},
        {"object reference with an empty table", "0A 00", "object reference 0 out of range", 0},
        {"array reference past the table", "09 03 01 09 04", "object reference 2 out of range", 3},
        {"traits reference with none defined", "0A 01", "traits reference 0 out of range", 0},
        {"traits reference past the table", "09 05 01 0A 03 01 0A 05", "traits reference 1 out of range", 6},
        {"object reference to an array", "09 05 01 09 01 01 0A 02",
         "object reference 1 points to array, expected object", 6},
        {"vector reference to a dictionary", "09 05 01 11 01 00 10 02",
         "points to dictionary, expected object vector", 6},
        {"date reference to an array", "09 05 01 09 01 01 08 02", "points to array, expected date", 6},
        {"array holding itself", "09 03 01 09 00", "cyclic", 3},
        {"object holding itself", "0A 13 01 03 61 0A 00", "cyclic", 5},
        {"externalizable object", "0A 07 03 41", "externalizable object (class \"A\")", 0},
        {"nesting too deep", nested(65), "nesting deeper than 64", 64 * 3},
        {"huge string", "06 FF FF FF FF 61", "truncated string", 5},
        {"huge array", "09 FF FF FF FF 01 01", "array of 268435455 elements", 6},
        {"huge associative key", "09 01 FF FF FF FF 61", "truncated string", 6},
        {"huge int vector", "0D FF FF FF FF 00 00 00 00 01", "vector of 268435455 elements", 6},
        {"huge double vector", "0F 05 00 3F F0 00 00 00 00 00 00", "vector of 2 elements", 3},
        {"huge object vector", "10 FF FF FF FF 00 01 01", "vector of 268435455 elements", 7},
        {"huge dictionary", "11 FF FF FF FF 00 01 01", "dictionary of 268435455 elements", 6},
        {"huge byte array", "0C FF FF FF FF 00", "truncated byte array", 5},
        {"huge traits", "0A FF FF FF F3 01 01", "traits of 33554431 elements", 6},
        {"dynamic members without their end", "0A 0B 01 03 61 04 01", "truncated", 7},
        {"invalid UTF-8", "06 05 C3 28", "not valid UTF-8", 2},
        {"overlong UTF-8", "06 05 C0 AF", "not valid UTF-8", 2},
        {"UTF-16 surrogate in UTF-8", "06 07 ED A0 80", "not valid UTF-8", 2},
        {"invalid UTF-8 in a class name", "0A 03 03 FF", "not valid UTF-8", 3},
        {"trailing bytes", "01 01", "1 byte left after the value", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bytes = hex(c.bytes);
        Amf3DecodeResult r;
        ASSERT_NO_THROW(r = amf3Decode(bytes));
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error->message.find(c.fragment), std::string::npos) << r.error->message;
        EXPECT_EQ(r.error->offset, c.offset) << r.error->message;
        EXPECT_TRUE(r.value.isUndefined());
        EXPECT_NE(r.error->describe().find("at byte " + std::to_string(c.offset)), std::string::npos);
    }
}

TEST(Amf3Malformed, NestingAtTheLimitIsRead) {
    EXPECT_TRUE(amf3Decode(hex(nested(64))).ok());
}

TEST(Amf3Malformed, TrailingBytesAllowedOnRequest) {
    Amf3DecodeOptions options;
    options.allowTrailingBytes = true;
    auto r = amf3Decode(hex("04 05 01 01"), options);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.consumed, 2u);
    EXPECT_EQ(r.value.asInt(), 5);
}

// An array of `count` strings: one of 1000 bytes, then two-byte references to it.
std::vector<std::uint8_t> repeatedString(std::uint32_t count) {
    std::vector<std::uint8_t> bytes = {0x09};
    const std::uint32_t h = count << 1 | 1;
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>((h >> 14) | 0x80),
                               static_cast<std::uint8_t>(((h >> 7) & 0x7F) | 0x80),
                               static_cast<std::uint8_t>(h & 0x7F), 0x01});
    bytes.insert(bytes.end(), {0x06, 0x8F, 0x51});  // 1000 << 1 | 1 = 2001
    bytes.insert(bytes.end(), 1000, 'x');
    for (std::uint32_t i = 1; i < count; ++i) bytes.insert(bytes.end(), {0x06, 0x00});
    return bytes;
}

TEST(Amf3Malformed, ManyReferencesToALongStringHitTheTextLimit) {
    // 600 kB of input asking for 300 MB of text.
    auto r = amf3Decode(repeatedString(300000));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error->message.find("text exceeds its limit"), std::string::npos) << r.error->message;

    auto few = amf3Decode(repeatedString(500));
    ASSERT_TRUE(few.ok()) << few.error->describe();
    EXPECT_EQ(few.value.asArray()->at(499).str()->size(), 1000u);
}

TEST(Amf3Malformed, EveryTruncationOfAValidStreamFails) {
    AmfClassRegistry registry;
    registry.add("T", {"id", "name", "flags"});
    auto t = registry.make("T");
    t->set("id", 300).set("name", "pipe").set("flags", AmfObjectVector::make("Boolean", {true, false}));
    auto dict = AmfDictionary::make();
    dict->set(1, t);
    dict->set(2, AmfDate{5});
    auto root = AmfArray::make({t, dict, AmfIntVector::make({1, 2}), AmfDoubleVector::make({0.5}),
                                AmfByteArray::make({9, 9}), 1e10, "pipe", t});
    root->set("key", true);
    auto dyn = AmfObject::make({}, true);
    dyn->setDynamic("k", "v");
    root->push(dyn);
    const auto full = amf3Encode(root);
    ASSERT_TRUE(full.ok());
    ASSERT_TRUE(amf3Decode(full.bytes).ok());
    for (std::size_t n = 0; n < full.bytes.size(); ++n) {
        SCOPED_TRACE(n);
        const std::span<const std::uint8_t> prefix(full.bytes.data(), n);
        Amf3DecodeResult r;
        ASSERT_NO_THROW(r = amf3Decode(prefix));
        ASSERT_FALSE(r.ok());
        EXPECT_LE(r.error->offset, n);
    }
}

TEST(Amf3Malformed, FlippedBytesNeverCrash) {
    // Each byte of a valid stream replaced by a few troublesome values: refused or read, never a crash.
    AmfClassRegistry registry;
    registry.add("T", {"a", "b"});
    auto t = registry.make("T");
    t->set("a", AmfArray::make({1, "x", "y"})).set("b", 2.5);
    auto dict = AmfDictionary::make();
    dict->set(7, t);
    const auto full = amf3Encode(AmfArray::make({t, dict, t, AmfObjectVector::make("T", {t})}));
    ASSERT_TRUE(full.ok());
    std::size_t refused = 0;
    for (std::size_t i = 0; i < full.bytes.size(); ++i) {
        for (std::uint8_t b : {0x00, 0x01, 0x02, 0x7F, 0x80, 0xFF}) {
            auto bytes = full.bytes;
            bytes[i] = b;
            Amf3DecodeResult r;
            ASSERT_NO_THROW(r = amf3Decode(bytes));
            if (!r.ok()) {
                ++refused;
                EXPECT_FALSE(r.error->message.empty());
                EXPECT_LE(r.error->offset, bytes.size());
            }
        }
    }
    EXPECT_GT(refused, 0u);
}

}  // namespace
