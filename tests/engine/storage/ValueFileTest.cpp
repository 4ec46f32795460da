/*
 * Checks how property-list text becomes a tree of Values, first straight through readValueFile and
 * then through the FileUtils calls that find a file by name. The parser reports failure with a
 * null Value and a reason, while the FileUtils calls return an empty container and put the reason
 * in the log. Damage inside a well-formed list costs just the odd member, not the whole tree.
 */
#include "engine/storage/ValueFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/storage/TempDir.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Hands over pointer and length, and copies the reason out only if the caller wants it.
Value read(const std::string& text, std::string* errorOut = nullptr) {
    std::string error;
    Value v = engine::readValueFile(text.data(), text.size(), error);
    if (errorOut) *errorOut = error;
    return v;
}

TEST(ValueFileTest, ReadsEveryKindNestedInListsAndDicts) {
    const Value v = read(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><array>"
        "<array><string>scalpel</string><integer>2</integer><real>0.5</real><true/><false/></array>"
        "<array><dict><key>name</key><string>a &amp; b</string><key>n</key><integer>-7</integer></dict>"
        "<integer>99999999999</integer><string/></array>"
        "<array/></array></plist>");
    ASSERT_EQ(v.getType(), Value::Type::VECTOR);
    const ValueVector& rows = v.asValueVectorRef();
    ASSERT_EQ(rows.size(), 3u);
    const ValueVector& first = rows[0].asValueVectorRef();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].asString(), "scalpel");
    EXPECT_EQ(first[1].getType(), Value::Type::INTEGER);
    EXPECT_EQ(first[1].asInt(), 2);
    EXPECT_EQ(first[2].getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(first[2].asDouble(), 0.5);
    EXPECT_TRUE(first[3].asBool());
    EXPECT_FALSE(first[4].asBool());
    const ValueVector& second = rows[1].asValueVectorRef();
    ASSERT_EQ(second.size(), 3u);
    const ValueMap& dict = second[0].asValueMapRef();
    EXPECT_EQ(dict.at("name").asString(), "a & b");
    EXPECT_EQ(dict.at("n").asInt(), -7);
    // 99999999999 exceeds INT_MAX, so the integer element becomes a double and keeps its value
    // instead of being clamped.
    EXPECT_EQ(second[1].getType(), Value::Type::DOUBLE) << "too large for an int";
    EXPECT_DOUBLE_EQ(second[1].asDouble(), 99999999999.0);
    EXPECT_EQ(second[2].asString(), "");
    EXPECT_TRUE(rows[2].asValueVectorRef().empty());
}

TEST(ValueFileTest, BadTextGivesNullWithAReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The first two texts fail as XML. The other three are well formed but hold no dict or array
    // to return, which gives a different reason.
    for (const Case& c :
         {Case{"", "not a well-formed property list"},
          Case{"<plist><array><string>x</array></plist>", "not a well-formed property list"},
          Case{"<plist><string>x</string></plist>", "no dict or array at the top"},
          Case{"<plist/>", "no dict or array at the top"}, Case{"<other/>", "no dict or array at the top"}}) {
        std::string error;
        EXPECT_TRUE(read(c.text, &error).isNull()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // A bare top container reads too; odd members are skipped, not fatal.
    const Value v = read(
        "<dict><key>a</key><integer>x1</integer><key>lonely</key><key>b</key><odd/>"
        "<key>c</key><array><odd/><real>nan</real></array></dict>");
    ASSERT_EQ(v.getType(), Value::Type::MAP);
    const ValueMap& map = v.asValueMapRef();
    // The element is known but x1 has no leading digits, so the key stays, with the value 0.
    EXPECT_EQ(map.at("a").asInt(), 0);
    // Followed by another key instead of a value, so there is nothing to store.
    EXPECT_EQ(map.count("lonely"), 0u);
    // An unknown element gives no value, and its key is dropped with it.
    EXPECT_EQ(map.count("b"), 0u);
    // The unknown element leaves no gap: the real moves up to index 0, and its nan converts to the
    // int 0.
    ASSERT_EQ(map.at("c").asValueVectorRef().size(), 1u);
    EXPECT_EQ(map.at("c").asValueVectorRef()[0].asInt(), 0);
}

TEST(ValueFileTest, DeepNestingStopsAtTheLimit) {
    std::string text;
    // 90 levels go well past the limit, with a string at the bottom that must not be reached.
    for (int i = 0; i < 90; ++i) text += "<array>";
    text += "<string>deep</string>";
    for (int i = 0; i < 90; ++i) text += "</array>";
    const Value v = read(text);
    ASSERT_EQ(v.getType(), Value::Type::VECTOR);
    int depth = 0;
    const Value* at = &v;
    // Counts the arrays that hold something, following the first element down. Without a limit the
    // walk would count 90 and end at the string; 64 shows that deeper levels were cut while the
    // outer ones stayed.
    while (at->getType() == Value::Type::VECTOR && !at->asValueVectorRef().empty()) {
        at = &at->asValueVectorRef()[0];
        ++depth;
    }
    EXPECT_EQ(depth, 64);
}

class ValueFileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sink = engine::Log::addSink([this](const engine::LogLine& l) { logs.push_back(l.text); });
        // With the test folder as search path, bare names such as list.plist resolve to the files
        // written by put().
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    void TearDown() override {
        engine::Log::removeSink(sink);
        // Drops the search path along with the instance, so later tests do not look in this
        // folder.
        engine::FileUtils::destroyInstance();
    }
    void put(const std::string& name, const std::string& text) {
        FILE* f = std::fopen((dir.path() + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // Compares the whole line, so the tests fix the exact wording of the messages.
    bool logged(const std::string& line) const {
        for (const auto& l : logs)
            if (l == line) return true;
        return false;
    }
    clinic_test::TempDir dir;
    std::vector<std::string> logs;
    int sink = 0;
};

TEST_F(ValueFileUtilsTest, FilesReadByTheirTopKindAndFailuresAreLoggedEmpty) {
    put("list.plist", "<plist><array><array><integer>1</integer></array></array></plist>");
    put("map.plist", "<plist><dict><key>k</key><string>v</string></dict></plist>");
    // Neither element is closed, so the text fails as XML.
    put("broken.plist", "<plist><array>");
    auto* files = engine::FileUtils::getInstance();
    const ValueVector list = files->getValueVectorFromFile("list.plist");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].asValueVectorRef()[0].asInt(), 1);
    EXPECT_EQ(files->getValueMapFromFile("map.plist").at("k").asString(), "v");

    // An array is not converted when a map is asked for. The caller gets an empty map, just as for
    // an unreadable file, and the log tells the cases apart.
    EXPECT_TRUE(files->getValueMapFromFile("list.plist").empty());
    EXPECT_TRUE(logged("FileUtils: value file list.plist holds an array at its top"));
    EXPECT_TRUE(files->getValueVectorFromFile("broken.plist").empty());
    EXPECT_TRUE(logged("FileUtils: value file broken.plist does not read: not a well-formed property list"));
    EXPECT_TRUE(files->getValueVectorFromFile("missing.plist").empty());
    EXPECT_TRUE(logged("FileUtils: no value file missing.plist"));
}

}  // namespace
