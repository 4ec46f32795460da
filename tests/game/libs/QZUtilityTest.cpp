/*
 * Exercises the free-standing helpers of QZUtility: random draws, shuffling, small predicates,
 * time formatting, directory listing and a parabola formula. Random results are sampled many
 * times, with bounds asserted on each sample and the spread or the mean checked afterwards. Where
 * a helper reports trouble through the log, the test adds a sink around the call and compares the
 * captured lines. There is no shared fixture, but the time test sets the TZ variable for the whole
 * process and does not put it back.
 */
#include "libs/QZUtility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/storage/TempDir.h"

using namespaceQZ::QZUtility;

TEST(QZUtilityTest, IntegerRangesIncludeBothEnds) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int n = QZUtility::getRandNum(5);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 5);
        seen.insert(n);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));

    std::set<int> range;
    // The range holds 401 values, so with even draws a given end is missed by all 4000 with a
    // chance of about 1 in 20,000.
    for (int i = 0; i < 4000; ++i) range.insert(QZUtility::getRandNum(-200, 200));
    EXPECT_EQ(*range.begin(), -200);
    EXPECT_EQ(*range.rbegin(), 200);

    EXPECT_EQ(QZUtility::getRandNum(3, 3), 3);
    for (int i = 0; i < 100; ++i) {
        int n = QZUtility::getRandNum(5, 2);  // reversed ends are swapped
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 5);
    }
}

TEST(QZUtilityTest, RealDraws) {
    double sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        double r = QZUtility::getRandNum(1.5, 2.5);
        ASSERT_GE(r, 1.5);
        ASSERT_LT(r, 2.5);
        double x = QZUtility::getRandNum(3.0);
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 3.0);
        sum += QZUtility::getNormalDistribution(3, 1);
    }
    EXPECT_NEAR(sum / n, 3.0, 0.05);  // more than six standard errors
    // Real ranges exclude the upper end, so equal ends leave no value inside; the shared end must
    // come back.
    EXPECT_EQ(QZUtility::getRandNum(2.0, 2.0), 2.0);
    EXPECT_EQ(QZUtility::getNormalDistribution(3, 0), 3.0);
    EXPECT_FALSE(QZUtility::getBernoulliDistribution(0.0));
    EXPECT_TRUE(QZUtility::getBernoulliDistribution(1.0));
    // A probability above 1 counts as certain and is not rejected.
    EXPECT_TRUE(QZUtility::getBernoulliDistribution(7.0));
}

namespace {
struct Item : engine::Ref {
    Item() = default;
};
}  // namespace

TEST(QZUtilityTest, ShuffleOnlyReordersTheSameReferences) {
    engine::Vector<Item*> empty;
    QZUtility::shuffleArray(&empty);
    EXPECT_TRUE(empty.empty());
    // A null array is accepted as a no-op. The element type is spelled out because nullptr gives
    // the template nothing to deduce from.
    QZUtility::shuffleArray<Item*>(nullptr);

    Item* items[8];
    engine::Vector<Item*> v;
    for (auto*& it : items) {
        // A new item starts with one reference, owned by the test; pushBack adds the vector's,
        // which makes the count of 2 checked at the end.
        it = new Item();
        v.pushBack(it);
    }
    engine::Vector<Item*> one{items[0]};
    QZUtility::shuffleArray(&one);
    EXPECT_EQ(one.at(0), items[0]);

    bool moved = false;
    // An even shuffle of 8 items keeps the order once in 40,320 times, so a single round could
    // fail by chance; one changed position in 20 rounds is enough.
    for (int round = 0; round < 20; ++round) {
        QZUtility::shuffleArray(&v);
        ASSERT_EQ(v.size(), 8u);
        std::set<Item*> same(v.begin(), v.end());
        ASSERT_EQ(same, std::set<Item*>(std::begin(items), std::end(items)));
        for (int i = 0; i < 8; ++i) moved = moved || v.at(static_cast<std::size_t>(i)) != items[i];
    }
    EXPECT_TRUE(moved);
    // Ours and v's; items[0] is in `one` too. Nothing was retained or released by the swaps.
    EXPECT_EQ(items[0]->getReferenceCount(), 3u);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(items[i]->getReferenceCount(), 2u);
    // Gives up the test's own references. The vectors drop theirs when they leave scope, and that
    // frees the items.
    for (auto* it : items) it->release();
}

TEST(QZUtilityTest, SmallPredicates) {
    // In C++ -3 % 2 is -1, so a check against a remainder of 1 would miss negative odd numbers.
    EXPECT_TRUE(QZUtility::isOddNumber(-3));
    EXPECT_TRUE(QZUtility::isOddNumber(7));
    EXPECT_FALSE(QZUtility::isOddNumber(0));
    EXPECT_FALSE(QZUtility::isOddNumber(-4));

    // The match is exact: "False" and a single blank are not among the false spellings, so they
    // read as true.
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"0", false}, {"false", false}, {"FALSE", false},
        {"False", true}, {"1", true}, {"no", true}, {" ", true},
    };
    for (const auto& c : cases) EXPECT_EQ(QZUtility::parseBoolean(c.first), c.second) << '"' << c.first << '"';
}

TEST(QZUtilityTest, Times) {
    EXPECT_EQ(QZUtility::getHoursByTimeInterval(0, 7199), 1);
    // Division truncates toward zero: -7199 / 3600 gives -1, where rounding down would give -2.
    EXPECT_EQ(QZUtility::getHoursByTimeInterval(7199, 0), -1);
    EXPECT_EQ(QZUtility::getHoursByTimeInterval(0, 7200), 2);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(QZUtility::getYMD(0), "01/01/1970");
    // The last second of the leap day; one second more is 03/01/2024.
    EXPECT_EQ(QZUtility::getYMD(1709251199), "02/29/2024");
    long now = QZUtility::getCurrentTimeSeconds();
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST(QZUtilityTest, GetFilesListsRegularFilesByExtensionIgnoringCase) {
    clinic_test::TempDir dir;
    auto* fu = engine::FileUtils::getInstance();
    for (const char* name : {"a.jpg", "B.JPG", "c.png", "jpg", "d.jpg.txt", "e.Jpg"}) fu->writeStringToFile("", dir.path() + name);
    fu->createDirectory(dir.path() + "folder.jpg");

    // The entry already present shows that getFiles appends to the vector and does not clear it.
    std::vector<std::string> names{"kept"};
    QZUtility::getFiles(dir.path(), ".jpg", names);
    std::multiset<std::string> got(names.begin(), names.end());
    EXPECT_EQ(got, (std::multiset<std::string>{"kept", "a.jpg", "B.JPG", "e.Jpg"}));

    std::vector<std::string> logs;
    // The sink captures the local vector by reference, so it must be removed before that vector
    // goes away.
    int sink = engine::Log::addSink([&](const engine::LogLine& l) { logs.push_back(l.text); });
    std::vector<std::string> none;
    QZUtility::getFiles(dir.path() + "missing", ".jpg", none);
    engine::Log::removeSink(sink);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(logs, std::vector<std::string>{"Can't open " + dir.path() + "missing"});
}

TEST(QZUtilityTest, Parabola) {
    EXPECT_FLOAT_EQ(QZUtility::getParabolaPoint({2, 4}, 0), 0.f);
    EXPECT_FLOAT_EQ(QZUtility::getParabolaPoint({2, 4}, 2), 4.f);
    EXPECT_FLOAT_EQ(QZUtility::getParabolaPoint({2, 4}, 4), 0.f);
    // With the vertex at (2, 4) the curve through the origin is y = 4 - (x - 2)^2, so x = 1 gives
    // 4 - 1 = 3.
    EXPECT_FLOAT_EQ(QZUtility::getParabolaPoint({2, 4}, 1), 3.f);

    std::vector<std::string> logs;
    int sink = engine::Log::addSink([&](const engine::LogLine& l) { logs.push_back(l.text); });
    // No parabola through the origin can peak at x = 0 with height 5, so the call logs and returns
    // 0.
    EXPECT_EQ(QZUtility::getParabolaPoint({0, 5}, 3), 0.f);
    engine::Log::removeSink(sink);
    EXPECT_EQ(logs, std::vector<std::string>{"error vertex"});
}
