/*
 * Runs the DataHelper singleton against a settings file in a directory that each test gets for
 * itself. Typed setters and setData write to the store held by QZUserDefault, and the getters read
 * it back with a default supplied by the caller. DataHelper and both stores are process-wide, so
 * the fixture destroys the stores after each test to keep values from leaking into the next.
 */
#include "app/DataHelper.h"

#include <gtest/gtest.h>

#include "app/StoredKeys.h"
#include "engine/storage/UserDefault.h"
#include "libs/qel_extends/QZUserDefault.h"
#include "tests/engine/storage/TempDir.h"

using engine::Value;

namespace {

class DataHelperTest : public ::testing::Test {
protected:
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so both stores are dropped
        // while the directory still exists.
        namespaceQZ::QZUserDefault::destroy();
        engine::UserDefault::destroyInstance();
    }
    clinic_test::WritableDir dir;
};

}  // namespace

TEST_F(DataHelperTest, OneInstanceReachedThroughItsInterfaceToo) {
    DataHelper* helper = DataHelper::getInstance();
    EXPECT_EQ(helper, SingleTon<DataHelper>::getInstance());
    namespaceQZ::DataInterface& data = *helper;
    data.setInt(StoredKeys::kCarWayPoint, 9);
    EXPECT_EQ(DataHelper::getInstance()->getInt(StoredKeys::kCarWayPoint, 0), 9);
}

TEST_F(DataHelperTest, TypedValuesRoundTripThroughTheSettingsFile) {
    auto* data = DataHelper::getInstance();
    EXPECT_EQ(data->getFloat(StoredKeys::kMusicVolume, 1.0f), 1.0f);  // fresh installation
    data->setInt("i", -12);
    // 0.5 and 2.25 are exact in binary and short in decimal, so EXPECT_EQ needs no tolerance after
    // the trip through text.
    data->setFloat(StoredKeys::kEffectsVolume, 0.5f);
    data->setDouble("d", 2.25);
    data->setBool("b", true);
    data->setString("s", "text");
    namespaceQZ::QZUserDefault::destroy();  // nothing is cached: a new store object reads the file
    // The data pointer is still good: destroy() dropped the store object underneath, not the
    // DataHelper.
    EXPECT_EQ(data->getInt("i", 0), -12);
    EXPECT_EQ(data->getFloat(StoredKeys::kEffectsVolume, 1), 0.5f);
    EXPECT_EQ(data->getDouble("d", 0), 2.25);
    EXPECT_TRUE(data->getBool("b", false));
    EXPECT_EQ(data->getString("s", ""), "text");
    EXPECT_EQ(data->getString("missing", "dflt"), "dflt");
}

TEST_F(DataHelperTest, SetDataStoresOnlyScalarTypes) {
    struct Case {
        const char* name;
        Value value;
        std::string stored;  // as read back with getString; "" when nothing is stored
    };
    const Case cases[] = {
        {"int", Value(42), "42"},
        {"float", Value(0.5f), "0.500000"},
        {"double", Value(1.5), "1.500000"},
        {"bool", Value(false), "false"},
        {"string", Value("hello"), "hello"},
        {"none", Value(), ""},
        {"byte", Value(static_cast<unsigned char>(7)), ""},
        {"vector", Value(engine::ValueVector{Value(1)}), ""},
        {"map", Value(engine::ValueMap{{"k", Value(1)}}), ""},
        {"intkeymap", Value(engine::ValueMapIntKey{{1, Value(1)}}), ""},
    };
    auto* data = DataHelper::getInstance();
    for (const auto& c : cases) {
        // The earlier value makes a skipped write visible. For "byte", setData must leave
        // "earlier" in place; a key that was erased instead would read back as "" and fail.
        data->setString(c.name, "earlier");
        data->setData(c.name, c.value);
        EXPECT_EQ(data->getString(c.name, ""), c.stored.empty() ? "earlier" : c.stored) << c.name;
    }
}

TEST_F(DataHelperTest, SeparateFromTheEngineSettingsStore) {
    DataHelper::getInstance()->setString("shared", "xml");
    engine::UserDefault::getInstance()->setStringForKey("other", "engine");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("shared"), "");
    EXPECT_EQ(DataHelper::getInstance()->getString("other", "none"), "none");
}

TEST_F(DataHelperTest, ResetForgetsEveryValue) {
    auto* data = DataHelper::getInstance();
    data->setInt("k", 1);
    data->reset();
    EXPECT_EQ(data->getInt("k", 5), 5);
}

TEST_F(DataHelperTest, WithoutASettingsFileSetsAreDroppedAndGetsGiveDefaults) {
    // rmdir removes only an empty directory, so this has to come before anything creates a
    // settings file there.
    ASSERT_EQ(::rmdir(dir.path().c_str()), 0);
    auto* data = DataHelper::getInstance();
    data->setInt("k", 1);
    data->setData("v", Value(2.0));
    EXPECT_EQ(data->getInt("k", 5), 5);
    EXPECT_EQ(data->getFloat(StoredKeys::kMusicVolume, 1.0f), 1.0f);
    EXPECT_EQ(data->getString("s", "d"), "d");
}
