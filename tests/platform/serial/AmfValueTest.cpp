// The value model as the record mapping will use it.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/serial/AmfClassRegistry.h"
#include "platform/serial/AmfValue.h"

using namespace plat;

namespace {

TEST(AmfValue, NumbersReadAcrossIntAndDouble) {
    // Large ints and uints travel as doubles; reading them back as integers must still work.
    EXPECT_EQ(AmfValue(268435456.0).asInt(), 268435456);
    EXPECT_EQ(AmfValue(4000000000.0).asUint(), 4000000000u);
    EXPECT_EQ(AmfValue(7).asNumber(), 7.0);
    EXPECT_EQ(AmfValue(1.5).asInt(-1), -1);           // not a whole number
    EXPECT_EQ(AmfValue(4000000000.0).asInt(-1), -1);  // out of int range
    EXPECT_EQ(AmfValue(-3).asUint(9), 9u);
    EXPECT_EQ(AmfValue("12").asInt(5), 5);  // no conversion from text
    EXPECT_EQ(AmfValue().asBool(true), true);
    EXPECT_EQ(AmfValue(nullptr).asString("none"), "none");

    EXPECT_TRUE(AmfValue(4000000000u).isDouble());  // a uint past int range
    EXPECT_TRUE(AmfValue(std::int64_t{5}).isInt());
    EXPECT_TRUE(AmfValue(std::shared_ptr<AmfObject>()).isNull());
}

TEST(AmfValue, ObjectsBuildAndReadByName) {
    auto o = AmfObject::make("LevelStatDataVO");
    o->set("starCount", 2).set("highScore", 10).set("starCount", 3);
    EXPECT_EQ(o->memberCount(), 2u);  // set again replaces
    EXPECT_EQ(o->memberName(0), "starCount");
    EXPECT_EQ(o->get("starCount").asInt(), 3);
    EXPECT_TRUE(o->get("missing").isUndefined());
    EXPECT_FALSE(o->isDynamic());
    o->setDynamic("extra", true);
    EXPECT_TRUE(o->isDynamic());
    EXPECT_TRUE(o->get("extra").asBool());
    EXPECT_TRUE(o->has("extra"));
}

TEST(AmfValue, RegistryTraitsAreSharedButNeverChangedThroughAnObject) {
    AmfClassRegistry registry;
    auto traits = registry.add("TileDataVO", {"id", "type"});
    auto a = registry.make("TileDataVO");
    auto b = registry.make("TileDataVO");
    EXPECT_EQ(a->traitsPtr(), traits);
    EXPECT_TRUE(a->get("id").isUndefined());
    a->set("id", 1);
    EXPECT_EQ(a->traitsPtr(), b->traitsPtr());  // setting a known member keeps the shape

    a->set("newField", 1);  // a new member: this object alone gets a wider shape
    EXPECT_EQ(traits->members.size(), 2u);
    EXPECT_EQ(b->traits().members.size(), 2u);
    EXPECT_EQ(a->traits().members.size(), 3u);
    EXPECT_EQ(registry.traits("TileDataVO"), traits);

    auto unknown = registry.make("NotRegistered");
    EXPECT_EQ(unknown->className(), "NotRegistered");
    EXPECT_FALSE(registry.contains("NotRegistered"));
    EXPECT_EQ(registry.aliases(), std::vector<std::string>{"TileDataVO"});
}

TEST(AmfValue, DictionaryKeysMatchByValue) {
    auto d = AmfDictionary::make();
    d->set(3, "three");
    d->set(3.0, "again");  // the same number key
    d->set("3", "text");   // a different key
    EXPECT_EQ(d->size(), 2u);
    EXPECT_EQ(d->get(3).asString(), "again");
    EXPECT_EQ(d->get("3").asString(), "text");
    EXPECT_TRUE(d->get(4).isUndefined());

    auto k1 = AmfObject::make();
    auto k2 = AmfObject::make();
    d->set(k1, 1);
    EXPECT_TRUE(d->contains(k1));
    EXPECT_FALSE(d->contains(k2));  // objects match by identity
}

TEST(AmfValue, EqualityIsDeep) {
    auto a = AmfArray::make({1, "x", AmfObjectVector::make("T", {2.5})});
    auto b = AmfArray::make({1, "x", AmfObjectVector::make("T", {2.5})});
    EXPECT_TRUE(amfEquals(a, b));
    b->dense[2].asObjectVector()->typeName = "U";
    EXPECT_FALSE(amfEquals(a, b));
    EXPECT_FALSE(amfEquals(AmfValue(1), AmfValue(1.0)));  // kinds differ
    EXPECT_TRUE(amfEquals(AmfValue(std::nan("")), AmfValue(std::nan(""))));
}

}  // namespace
