/*
 * Checks the Base64 encoder and decoder against fixed pairs in both directions, then against each
 * other over prefixes of a string that holds all 256 byte values. Malformed text is decoded
 * without being encoded first, which pins how much of it still counts.
 */
#include "libs/Base64.h"

#include <gtest/gtest.h>

using namespaceQZ::base64_decode;
using namespaceQZ::base64_encode;

namespace {
// The encoder takes unsigned bytes and an explicit length, so zero bytes inside the string are
// encoded like the rest.
std::string encode(const std::string& s) {
    return base64_encode(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
}
}  // namespace

TEST(Base64Test, StandardVectorsRoundTrip) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},     {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"4000", "NDAwMA=="},
        {"-5", "LTU="},   {"\xff\xfe?", "//4/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.first), c.second) << c.first;
        EXPECT_EQ(base64_decode(c.second), c.first) << c.second;
    }
    // A null pointer gives an empty string even when the length says 3.
    EXPECT_EQ(base64_encode(nullptr, 3), "");
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // The lengths leave remainders 0, 1 and 2 when divided by 3 (255 is 3 * 85, 256 one more), so
    // both kinds of padding occur. Length 1 is a lone zero byte.
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{255}, std::size_t{256}}) {
        std::string part = all.substr(0, n);
        EXPECT_EQ(base64_decode(encode(part)), part) << n;
    }
}

TEST(Base64Test, DecodingStopsAtTheFirstCharacterOutsideTheAlphabet) {
    const std::pair<std::string, std::string> cases[] = {
        {"Zm9v=Zm9v", "foo"},      // stops at "="
        {"Zm9v Zm9v", "foo"},      // and at a blank
        {"Zm9vY", "foo"},          // a single left-over character gives nothing
        {"Zm9vYg", "foob"},        // two characters give one byte
        {"Zm9vYmE", "fooba"},      // three give two
        {"!Zm9v", ""},
        {"hello world", std::string("\x85\xe9\x65", 3)},  // not Base64: what the leading characters give
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(base64_decode(c.first), c.second) << c.first;
}
