/*
 * Pins down the rules of the variant type that holds configuration data: how scalars convert to
 * one another, when two values are equal, and what container access does to a value of another
 * type. Conversions do not fail; they fall back to zero, false or empty text, or clamp to the int
 * range. Containers are copied in depth, and reading through a const value leaves it unchanged,
 * while mutable access may change its type.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <climits>

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;

TEST(ValueTest, TextToIntTakesLeadingDigitsAfterBlanksAndSign) {
    struct Case {
        const char* text;
        int expected;
    };
    // Blanks are skipped, one sign is taken, then digits up to the first other character: "  -7x"
    // gives -7 and "3.9" gives 3. In "- 5" a blank follows the sign, so no digit is found and the
    // result is 0; "0x10" stops at the x after its 0.
    const Case cases[] = {
        {"42", 42},           {"  -7x", -7},       {"+3", 3},         {"\t\n 12 3", 12},
        {"abc", 0},           {"", 0},             {"- 5", 0},        {"0x10", 0},
        {"007", 7},           {"-0", 0},           {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},                  {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},        {"3.9", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Value(c.text).asInt(), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(Value::parseInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(ValueTest, ConversionsBetweenScalarTypes) {
    Value none;
    EXPECT_EQ(none.getType(), Value::Type::NONE);
    EXPECT_EQ(none.asInt(), 0);
    EXPECT_FALSE(none.asBool());
    EXPECT_EQ(none.asString(), "");

    Value byte(static_cast<unsigned char>(200));
    EXPECT_EQ(byte.getType(), Value::Type::BYTE);
    EXPECT_EQ(byte.asInt(), 200);
    EXPECT_EQ(byte.asString(), "200");

    Value f(0.1f);
    EXPECT_EQ(f.getType(), Value::Type::FLOAT);
    EXPECT_EQ(f.asFloat(), 0.1f);
    EXPECT_EQ(f.asString(), "0.1");
    // Fractions are cut toward zero, not rounded down to -3.
    EXPECT_EQ(Value(-2.75f).asInt(), -2);

    Value d(1e300);
    EXPECT_EQ(d.asInt(), INT_MAX);  // saturated, not undefined
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value(1.0 / 3).asDouble(), Value(Value(1.0 / 3).asString()).asDouble());  // text reads back

    EXPECT_EQ(Value(true).asString(), "true");
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_EQ(Value(false).asDouble(), 0.0);

    EXPECT_EQ(Value("2.5").asFloat(), 2.5f);
    EXPECT_EQ(Value("x").asDouble(), 0.0);
    // The cast selects the const char* constructor, which has to accept null as empty text.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).asString(), "");
}

TEST(ValueTest, TextToBool) {
    for (const char* falsy : {"", "0", "false"}) EXPECT_FALSE(Value(falsy).asBool()) << falsy;
    // Exactly the three texts above are false. The comparison minds case and does not trim, so
    // "FALSE" and a single blank are true.
    for (const char* truthy : {"1", "true", "FALSE", "no", " "}) EXPECT_TRUE(Value(truthy).asBool()) << truthy;
}

TEST(ValueTest, ContainersCopyDeeplyAndCompareByContent) {
    ValueMap level;
    level["level1_1"] = Value(ValueVector{Value("100"), Value("200")});
    Value table(level);
    Value copy = table;
    // Changes an element two levels down in the copy; shared inner storage would show 999 in table
    // as well.
    copy.asValueMapRef()["level1_1"].asValueVectorRef()[0] = "999";

    EXPECT_EQ(table.asValueMapRef().at("level1_1").asValueVectorRef()[0].asString(), "100");
    EXPECT_NE(copy, table);
    copy.asValueMapRef()["level1_1"].asValueVectorRef()[0] = "100";
    EXPECT_EQ(copy, table);

    // Same content of another type differs.
    EXPECT_NE(Value(1), Value(1.f));
    EXPECT_NE(Value(1), Value("1"));

    ValueMapIntKey byIndex;
    byIndex[3] = Value("three");
    Value intKeys(std::move(byIndex));
    EXPECT_EQ(intKeys.getType(), Value::Type::INT_KEY_MAP);
    EXPECT_EQ(intKeys.asIntKeyMap().at(3).asString(), "three");

    // Reading a container of the wrong type gives an empty one and changes nothing.
    const Value text("abc");
    EXPECT_TRUE(text.asValueVectorRef().empty());
    EXPECT_TRUE(text.asValueMap().empty());
    EXPECT_EQ(text.getType(), Value::Type::STRING);
}

TEST(ValueTest, MutableAccessTurnsTheValueIntoThatContainer) {
    Value v(5);
    // The 5 is discarded: mutable map access turns the value into an empty map first and then
    // returns it.
    v.asValueMapRef()["k"] = Value(true);
    EXPECT_EQ(v.getType(), Value::Type::MAP);
    EXPECT_TRUE(v.asValueMapRef().at("k").asBool());
    v.clear();
    EXPECT_TRUE(v.isNull());
}

TEST(ValueTest, AssigningAnElementOfItsOwnContainerIsSafe) {
    Value v(ValueVector{Value("inner"), Value(2)});
    // The source lives inside the vector that the assignment replaces, so it has to be taken out
    // before the old content is freed.
    v = v.asValueVectorRef()[0];
    EXPECT_EQ(v, Value("inner"));

    Value m(ValueMap{{"a", Value(ValueVector{Value(1)})}});
    // The same hazard with a move: the list is stored in the very map that it replaces.
    m = std::move(m.asValueMapRef()["a"]);
    EXPECT_EQ(m, Value(ValueVector{Value(1)}));
}

TEST(ValueTest, DescriptionIsStable) {
    Value v(ValueMap{{"b", Value(2)}, {"a", Value(ValueVector{Value("x"), Value()})}});
    // Keys come out sorted although b is given first, so the text can be compared; strings are
    // quoted and a value of no type prints as null.
    EXPECT_EQ(v.getDescription(), "{\"a\": [\"x\", null], \"b\": 2}");
}
