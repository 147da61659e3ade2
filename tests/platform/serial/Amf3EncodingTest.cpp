// Exact bytes of the encoder, and the decoder reading them back.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/serial/Amf3.h"
#include "platform/serial/Amf3TestUtil.h"
#include "platform/serial/AmfClassRegistry.h"

using namespace plat;
using amf3test::hex;
using amf3test::toHex;

namespace {

std::string encodeHex(const AmfValue& v) {
    auto r = amf3Encode(v);
    EXPECT_TRUE(r.ok()) << r.error->describe();
    return toHex(r.bytes);
}

AmfValue decodeOk(const std::string& hexText) {
    auto r = amf3Decode(hex(hexText));
    EXPECT_TRUE(r.ok()) << hexText << ": " << r.error->describe();
    return r.value;
}

struct IntCase {
    std::int64_t value;
    const char* bytes;
    bool travelsAsDouble;
};

TEST(Amf3Encoding, IntegersAtTheU29Boundaries) {
    const IntCase cases[] = {
        {0, "04 00", false},
        {0x7F, "04 7F", false},
        {0x80, "04 81 00", false},
        {0x3FFF, "04 FF 7F", false},
        {0x4000, "04 81 80 00", false},
        {0x1FFFFF, "04 FF FF 7F", false},
        {0x200000, "04 80 C0 80 00", false},
        {(1 << 28) - 1, "04 BF FF FF FF", false},
        {-1, "04 FF FF FF FF", false},
        {-(1 << 28), "04 C0 80 80 00", false},
        // Outside the 29-bit range: written as doubles.
        {1 << 28, "05 41 B0 00 00 00 00 00 00", true},
        {-(1 << 28) - 1, "05 C1 B0 00 00 01 00 00 00", true},
        {2147483647, "05 41 DF FF FF FF C0 00 00", true},
        {4000000000LL, "05 41 ED CD 65 00 00 00 00", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const AmfValue v(c.value);
        EXPECT_EQ(encodeHex(v), c.bytes);
        const AmfValue back = decodeOk(c.bytes);
        EXPECT_EQ(back.isDouble(), c.travelsAsDouble);
        EXPECT_EQ(back.asNumber(), static_cast<double>(c.value));
    }
}

TEST(Amf3Encoding, ScalarMarkers) {
    EXPECT_EQ(encodeHex(AmfValue()), "00");
    EXPECT_EQ(encodeHex(nullptr), "01");
    EXPECT_EQ(encodeHex(false), "02");
    EXPECT_EQ(encodeHex(true), "03");
    EXPECT_EQ(encodeHex(0.5), "05 3F E0 00 00 00 00 00 00");
    EXPECT_EQ(encodeHex(-0.0), "05 80 00 00 00 00 00 00 00");
    EXPECT_EQ(encodeHex("hé"), "06 07 68 C3 A9");
    EXPECT_EQ(encodeHex(""), "06 01");
    EXPECT_EQ(encodeHex(AmfDate{1.0}), "08 01 3F F0 00 00 00 00 00 00");

    EXPECT_TRUE(decodeOk("00").isUndefined());
    EXPECT_TRUE(decodeOk("01").isNull());
    EXPECT_FALSE(decodeOk("02").asBool(true));
    EXPECT_TRUE(decodeOk("03").asBool(false));
    EXPECT_EQ(decodeOk("06 07 68 C3 A9").asString(), "hé");
    EXPECT_EQ(decodeOk("08 01 3F F0 00 00 00 00 00 00").asDate()->ms, 1.0);
    EXPECT_TRUE(std::isnan(decodeOk("05 7F F8 00 00 00 00 00 00").asNumber()));
    // Non-shortest integer forms are still read.
    EXPECT_EQ(decodeOk("04 80 80 05").asInt(), 5);
}

TEST(Amf3Encoding, StringAndTraitsReferencesAreReused) {
    // [P{x:1, y:"a"}, P{x:2, y:"a"}]: the second object refers to the first's traits, and "a"
    // is string 3 after "P", "x" and "y".
    AmfClassRegistry registry;
    registry.add("P", {"x", "y"});
    auto first = registry.make("P");
    first->set("x", 1).set("y", "a");
    auto second = registry.make("P");
    second->set("x", 2).set("y", "a");
    const char* expected = "09 05 01 0A 23 03 50 03 78 03 79 04 01 06 03 61 0A 01 04 02 06 06";
    EXPECT_EQ(encodeHex(AmfArray::make({first, second})), expected);

    // Built member by member (each object with its own traits instance): same bytes.
    auto a = AmfObject::make("P");
    a->set("x", 1).set("y", "a");
    auto b = AmfObject::make("P");
    b->set("x", 2).set("y", "a");
    EXPECT_EQ(encodeHex(AmfArray::make({a, b})), expected);

    const AmfValue back = decodeOk(expected);
    auto p0 = back.asArray()->at(0).asObject();
    auto p1 = back.asArray()->at(1).asObject();
    ASSERT_TRUE(p0 && p1);
    EXPECT_EQ(p0->className(), "P");
    EXPECT_EQ(p0->traitsPtr(), p1->traitsPtr());  // one traits record, shared
    EXPECT_EQ(p1->get("x").asInt(), 2);
    EXPECT_EQ(p1->get("y").asString(), "a");
}

TEST(Amf3Encoding, EmptyStringIsNeverReferenced) {
    // "b" is string 0: the empty strings before it took no slot.
    const char* expected = "09 09 01 06 01 06 01 06 03 62 06 00";
    EXPECT_EQ(encodeHex(AmfArray::make({"", "", "b", "b"})), expected);
    auto back = decodeOk(expected).asArray();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->at(1).asString("x"), "");
    EXPECT_EQ(back->at(3).asString(), "b");
}

TEST(Amf3Encoding, AnonymousDynamicObjectAndAssociativeArray) {
    auto o = AmfObject::make({}, true);
    o->setDynamic("k", 1);
    auto a = AmfArray::make({true});
    a->set("k", 2);
    // The object's dynamic "k" is string 0, reused as the array's key.
    const char* expected = "09 05 01 0A 0B 01 03 6B 04 01 01 09 03 00 04 02 01 03";
    EXPECT_EQ(encodeHex(AmfArray::make({o, a})), expected);

    auto back = decodeOk(expected).asArray();
    ASSERT_TRUE(back);
    auto obj = back->at(0).asObject();
    ASSERT_TRUE(obj);
    EXPECT_TRUE(obj->isDynamic());
    EXPECT_EQ(obj->className(), "");
    EXPECT_EQ(obj->get("k").asInt(), 1);
    auto arr = back->at(1).asArray();
    ASSERT_TRUE(arr);
    EXPECT_EQ(arr->get("k").asInt(), 2);
    EXPECT_TRUE(arr->at(0).asBool());
}

TEST(Amf3Encoding, NumberVectorsAndByteArrays) {
    auto ints = AmfIntVector::make({1, -1});
    ints->fixed = true;
    EXPECT_EQ(encodeHex(ints), "0D 05 01 00 00 00 01 FF FF FF FF");
    EXPECT_EQ(encodeHex(AmfUintVector::make({4000000000u})), "0E 03 00 EE 6B 28 00");
    EXPECT_EQ(encodeHex(AmfDoubleVector::make({1.0})), "0F 03 00 3F F0 00 00 00 00 00 00");
    EXPECT_EQ(encodeHex(AmfByteArray::make({0xDE, 0xAD})), "0C 05 DE AD");

    auto i = decodeOk("0D 05 01 00 00 00 01 FF FF FF FF").asIntVector();
    ASSERT_TRUE(i);
    EXPECT_TRUE(i->fixed);
    EXPECT_EQ(i->items, (std::vector<std::int32_t>{1, -1}));
    auto u = decodeOk("0E 03 00 EE 6B 28 00").asUintVector();
    ASSERT_TRUE(u);
    EXPECT_EQ(u->items, (std::vector<std::uint32_t>{4000000000u}));
    auto b = decodeOk("0C 05 DE AD").asByteArray();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bytes, (std::vector<std::uint8_t>{0xDE, 0xAD}));
}

TEST(Amf3Encoding, ContainersShareOneReferenceTable) {
    // [dict{1: p, 2: vec}, vec, p] with vec = Vector.<P>[p]: array 0, dictionary 1, p 2, vector 3.
    auto p = AmfObject::make("P");
    p->set("x", 7);
    auto vec = AmfObjectVector::make("P", {p});
    auto dict = AmfDictionary::make();
    dict->set(1, p);
    dict->set(2, vec);
    const char* expected =
        "09 07 01 11 05 00 04 01 0A 13 03 50 03 78 04 07 04 02 10 03 00 00 0A 04 10 06 0A 04";
    EXPECT_EQ(encodeHex(AmfArray::make({dict, vec, p})), expected);

    auto root = decodeOk(expected).asArray();
    ASSERT_TRUE(root);
    auto d = root->at(0).asDictionary();
    auto v = root->at(1).asObjectVector();
    auto o = root->at(2).asObject();
    ASSERT_TRUE(d && v && o);
    EXPECT_FALSE(d->weakKeys);
    EXPECT_EQ(v->typeName, "P");
    EXPECT_EQ(d->get(1).asObject(), o);
    EXPECT_EQ(d->get(2).asObjectVector(), v);
    EXPECT_EQ(v->at(0).asObject(), o);
    EXPECT_EQ(o->get("x").asInt(), 7);
}

TEST(Amf3Encoding, DatesTakeAReferenceSlot) {
    auto inner = AmfArray::make();
    // array 0, date 1, inner 2: the second mention of inner is reference 2.
    const char* expected = "09 07 01 08 01 00 00 00 00 00 00 00 00 09 01 01 09 04";
    EXPECT_EQ(encodeHex(AmfArray::make({AmfDate{0}, inner, inner})), expected);
    auto root = decodeOk(expected).asArray();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->at(1).asArray(), root->at(2).asArray());
    // A date may itself be sent by reference.
    auto dates = decodeOk("09 05 01 08 01 3F F0 00 00 00 00 00 00 08 02").asArray();
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->at(1).asDate()->ms, 1.0);
}

TEST(Amf3Encoding, WeakKeysAndFixedFlagsAreKept) {
    auto d = AmfDictionary::make();
    d->weakKeys = true;
    d->set("a", nullptr);
    EXPECT_EQ(encodeHex(d), "11 03 01 06 03 61 01");
    auto v = AmfObjectVector::make("Boolean", {true, false});
    v->fixed = true;
    EXPECT_EQ(encodeHex(v), "10 05 01 0F 42 6F 6F 6C 65 61 6E 03 02");

    auto back = decodeOk("11 03 01 06 03 61 01").asDictionary();
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->weakKeys);
    EXPECT_TRUE(back->contains("a"));
    auto vb = decodeOk("10 05 01 0F 42 6F 6F 6C 65 61 6E 03 02").asObjectVector();
    ASSERT_TRUE(vb);
    EXPECT_TRUE(vb->fixed);
    EXPECT_EQ(vb->typeName, "Boolean");
}

TEST(Amf3Encoding, InvalidUtf8IsRepairedOnWrite) {
    EXPECT_EQ(encodeHex(std::string("a\xFF"
                                    "b")),
              "06 0B 61 EF BF BD 62");
}

}  // namespace
