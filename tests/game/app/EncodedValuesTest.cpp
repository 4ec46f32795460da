#include "app/EncodedValues.h"

#include <gtest/gtest.h>

#include <set>

#include "app/DataHelper.h"
#include "app/StoredKeys.h"
#include "engine/base/Value.h"
#include "engine/storage/UserDefault.h"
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
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey(StoredKeys::kGems), "NDAwMA==");
    EXPECT_TRUE(setIntEncoded(StoredKeys::kCoins, -180, false));
    UserDefault::destroyInstance();  // a new run
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, 0), "4000");
    EXPECT_EQ(getIntEncoded(StoredKeys::kCoins, 0, false), "-180");
    EXPECT_EQ(engine::Value::parseInt(getIntEncoded(StoredKeys::kCoins, 0)), -180);
}

TEST_F(EncodedValuesTest, MissingOrEmptyValuesReadAsTheDefault) {
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, 4000), "4000");
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, -1, false), "-1");
    EXPECT_EQ(getStringEncoded(StoredKeys::kProgress, "", false), "");
    EXPECT_EQ(engine::Value::parseInt(getStringEncoded(StoredKeys::kProgress, "", false)), 0);
    UserDefault::getInstance()->setStringForKey(StoredKeys::kGems, "");
    EXPECT_EQ(getIntEncoded(StoredKeys::kGems, 4000), "4000");
    EXPECT_EQ(getStringEncoded(StoredKeys::kGems, "dflt", false), "dflt");
}

TEST_F(EncodedValuesTest, TextsRoundTripAndEmptyTextStoresNothing) {
    EXPECT_TRUE(setStringEncoded(StoredKeys::kCurrencyInitialized, StoredKeys::kMarkerValue, false));
    EXPECT_EQ(getStringEncoded(StoredKeys::kCurrencyInitialized, "", false), StoredKeys::kMarkerValue);
    EXPECT_FALSE(setStringEncoded(StoredKeys::kCurrencyInitialized, "", false));
    EXPECT_EQ(getStringEncoded(StoredKeys::kCurrencyInitialized, "", false), StoredKeys::kMarkerValue);
    const std::string odd("\x00\xff ä,\r\n", 8);
    EXPECT_TRUE(setStringEncoded(StoredKeys::kEnteredFromMap, odd, false));
    UserDefault::destroyInstance();
    EXPECT_EQ(getStringEncoded(StoredKeys::kEnteredFromMap, "", false), odd);
}

TEST_F(EncodedValuesTest, StoredTextThatIsNotBase64DecodesUpToTheFirstBadCharacter) {
    UserDefault::getInstance()->setStringForKey(StoredKeys::kCoins, "NTAw!garbage");  // "500" then junk
    EXPECT_EQ(getIntEncoded(StoredKeys::kCoins, 0), "500");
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
