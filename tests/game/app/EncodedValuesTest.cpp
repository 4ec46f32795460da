/*
 * Checks the helpers that keep integers and texts as Base64 under a key and hand integers back as
 * decimal strings. The last argument picks the store: false, which is also the default, means the
 * engine's UserDefault, and true means the one behind DataHelper. A get decodes the stored text,
 * falls back to the given default when that text is missing or empty, and clamps numbers under
 * keys that have a range, logging the clamp. Several tests go below the helpers to read or plant
 * the raw stored text.
 */
#include "app/EncodedValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/DataHelper.h"
#include "app/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/storage/UserDefault.h"
#include "libs/Base64.h"
#include "libs/qel_extends/QZUserDefault.h"
#include "tests/engine/storage/TempDir.h"

using engine::UserDefault;

namespace {

class EncodedValuesTest : public ::testing::Test {
protected:
    void TearDown() override {
        UserDefault::destroyInstance();
        namespaceQZ::QZUserDefault::destroy();
    }
    clinic_test::WritableDir dir;
};

}  // namespace

TEST_F(EncodedValuesTest, IntegersAreStoredAsBase64OfTheirDecimalText) {
    EXPECT_TRUE(setIntEncoded(StoredKeys::kGems, 4000));
    // The first three characters of "4000" encode to NDAw; the last one alone gives MA and two
    // padding signs.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(StoredKeys::kGems), "NDAwMA==");
    EXPECT_TRUE(setIntEncoded("a key of no range", -180, false));
    // Dropping the instance makes the next read load the file, so the checks below cover what was
    // saved and not what was held in memory.
    UserDefault::destroyInstance();  // a new run
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, 0), "4000");
    EXPECT_EQ(getIntEncoded("a key of no range", 0, false), "-180");
    EXPECT_EQ(engine::Value::parseInt(getIntEncoded("a key of no range", 0)), -180);
}

TEST_F(EncodedValuesTest, MissingOrEmptyValuesReadAsTheDefault) {
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, 4000), "4000");
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, -1, false), "-1");
    EXPECT_EQ(getStringEncoded(StoredKeys::kProgress, "", false), "");
    EXPECT_EQ(engine::Value::parseInt(getStringEncoded(StoredKeys::kProgress, "", false)), 0);
    // A key that is present but holds "" counts as missing, so both getters return their defaults.
    UserDefault::getInstance()->setStringForKey(StoredKeys::kGems, "");
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, 4000), "4000");
    EXPECT_EQ(getStringEncoded(StoredKeys::kGems, "dflt", false), "dflt");
}

TEST_F(EncodedValuesTest, TextsRoundTripAndEmptyTextStoresNothing) {
    EXPECT_TRUE(setStringEncoded(StoredKeys::kCurrencyInitialized, StoredKeys::kMarkerValue, false));
    EXPECT_EQ(getStringEncoded(StoredKeys::kCurrencyInitialized, "", false), StoredKeys::kMarkerValue);
    // Storing "" is refused with false and the earlier text stays, so this call cannot be used to
    // clear a key.
    EXPECT_FALSE(setStringEncoded(StoredKeys::kCurrencyInitialized, "", false));
    EXPECT_EQ(getStringEncoded(StoredKeys::kCurrencyInitialized, "", false), StoredKeys::kMarkerValue);
    // The explicit length is needed because the text starts with a zero byte, where a plain C
    // string would end. The ä takes two bytes in UTF-8, which brings the count to 8.
    const std::string odd("\x00\xff ä,\r\n", 8);
    EXPECT_TRUE(setStringEncoded(StoredKeys::kEnteredFromMap, odd, false));
    UserDefault::destroyInstance();
    EXPECT_EQ(getStringEncoded(StoredKeys::kEnteredFromMap, "", false), odd);
}

TEST_F(EncodedValuesTest, StoredTextThatIsNotBase64DecodesUpToTheFirstBadCharacter) {
    // NTAw decodes to "500" and decoding stops at the "!", so the letters after it are ignored
    // although they belong to the Base64 alphabet.
    UserDefault::getInstance()->setStringForKey(StoredKeys::kCoins, "NTAw!garbage");  // "500" then junk
    EXPECT_EQ(getIntEncoded(StoredKeys::kCoins, 0), "500");
    // Nothing decodes here, yet the stored text is not empty, so the default 7 is not used.
    UserDefault::getInstance()->setStringForKey(StoredKeys::kCoins, "@@@");
    EXPECT_EQ(getIntEncoded(StoredKeys::kCoins, 7), "");  // a value, which converts to 0
    EXPECT_EQ(engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 7)), 0);
}

TEST_F(EncodedValuesTest, TheFlagSelectsTheTypedStore) {
    EXPECT_TRUE(setIntEncoded(StoredKeys::kGems, 12, true));
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, 0, true), "12");
    EXPECT_EQ(DataHelper::getInstance()->getString(StoredKeys::kGems, ""), "MTI=");
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, 0, false), "0");  // two stores
    EXPECT_TRUE(setStringEncoded("k", "v", false));
    EXPECT_EQ(getStringEncoded("k", "none", true), "none");
}

TEST_F(EncodedValuesTest, BestScoreKeysAppendThePlainIndex) {
    std::set<std::string> keys;
    for (int i = 0; i < 4; ++i) keys.insert(StoredKeys::bestScoreKey(i));
    EXPECT_EQ(keys, (std::set<std::string>{"cfb9ec3c7730", "cfb9ec3c7731", "cfb9ec3c7732", "cfb9ec3c7733"}));
    setIntEncoded(StoredKeys::bestScoreKey(2), 35);
    EXPECT_EQ(getIntEncoded(StoredKeys::bestScoreKey(2), 0), "35");
    EXPECT_EQ(getIntEncoded(StoredKeys::bestScoreKey(3), 0), "0");
}

TEST_F(EncodedValuesTest, StoredNumbersOutOfRangeReadClampedWithALineNamingKeyAndRange) {
    struct Case {
        const char* key;
        const char* stored;
        const char* read;
        const char* line;  // empty: nothing logged
    };
    // Bounds are inclusive: under a range of 0 to 5, a 5 is read unchanged and silently, while a 6
    // reads as 5. The first number is too large for a 32-bit int and must still clamp to the upper
    // bound instead of wrapping.
    const Case cases[] = {
        {"66a1ae14626611cb9fe57d87a353b2ed5f78e9ab", "99999999999999", "999999999",
         "stored value 99999999999999 of 66a1ae14626611cb9fe57d87a353b2ed5f78e9ab is outside 0 to 999999999; "
         "999999999 is used"},
        {"b5471e1817272e5760a6fb16da0c99fe5fc96385", "-500", "0",
         "stored value -500 of b5471e1817272e5760a6fb16da0c99fe5fc96385 is outside 0 to 999999999; 0 is used"},
        {"a8dcdad438cf0441af5fc0ecf5f4248d77ebdf23", "6", "5",
         "stored value 6 of a8dcdad438cf0441af5fc0ecf5f4248d77ebdf23 is outside 0 to 5; 5 is used"},
        {"599e134cea1e509ffef2443bc8da492dcf2b4eb4", "-1", "0",
         "stored value -1 of 599e134cea1e509ffef2443bc8da492dcf2b4eb4 is outside 0 to 5; 0 is used"},
        {"cfb9ec3c7733", "-7", "0", "stored value -7 of cfb9ec3c7733 is outside 0 to 999999999; 0 is used"},
        {"66a1ae14626611cb9fe57d87a353b2ed5f78e9ab", "3000", "3000", ""},
        {"a8dcdad438cf0441af5fc0ecf5f4248d77ebdf23", "5", "5", ""},
        {"cfb9ec3c7734", "-7", "-7", ""},  // no game 4: no range
    };
    for (const Case& c : cases) {
        std::vector<std::string> logs;
        const int sink = engine::Log::addSink([&](const engine::LogLine& l) { logs.push_back(l.text); });
        // Planted directly in the engine store, bypassing setIntEncoded, so that the getters meet
        // the out-of-range text as it stands.
        UserDefault::getInstance()->setStringForKey(c.key, namespaceQZ::base64_encode(
                                                               reinterpret_cast<const unsigned char*>(c.stored),
                                                               static_cast<unsigned int>(std::strlen(c.stored))));
        EXPECT_EQ(getIntEncoded(c.key, 0), c.read) << c.key << " " << c.stored;
        EXPECT_EQ(getStringEncoded(c.key, "", false), c.read) << c.key << " " << c.stored;
        // The sink writes to logs by reference, and logs ends with this iteration, so the sink
        // must be removed first.
        engine::Log::removeSink(sink);
        // One line for each of the two reads. The second read reports the same stored value again,
        // so clamping changes the result and not what is stored.
        const std::vector<std::string> expected =
            *c.line ? std::vector<std::string>{c.line, c.line} : std::vector<std::string>{};
        EXPECT_EQ(logs, expected) << c.key << " " << c.stored;
    }
}
