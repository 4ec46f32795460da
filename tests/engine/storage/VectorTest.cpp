/*
 * Checks that the list of reference-counted objects holds exactly one reference for each place an
 * object takes in it, through copying, moving, erasing and swapping. The fixture owns one
 * reference to each probe, so an expected count is 1 plus the number of places the probe has in
 * living lists. Misuse is counted by an assert handler instead of ending the run.
 */
#include "engine/base/Vector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reports its own destruction through a counter outside itself, which can still be read once the
// object is gone.
struct Probe : engine::Ref {
    explicit Probe(int* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { ++*m_destroyed; }
    int* m_destroyed;
};

class VectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler captures this fixture, so TearDown has to reset it.
        engine::setAssertHandler([this](const char*, const char*, const char*, const char*, int) { ++asserts; });
        // A new probe starts with a count of one, which belongs to the fixture until TearDown
        // releases it.
        for (auto*& p : probes) p = new Probe(&destroyed);
    }
    void TearDown() override {
        for (auto* p : probes) p->release();
        engine::setAssertHandler(nullptr);
    }

    int destroyed = 0;
    int asserts = 0;
    Probe* probes[3] = {};
};

}  // namespace

TEST_F(VectorTest, HoldsOneReferencePerElementDuplicatesIncluded) {
    Probe* a = probes[0];
    {
        engine::Vector<Probe*> v;
        v.pushBack(a);
        v.insert(0, a);
        v.pushBack(probes[1]);
        EXPECT_EQ(v.size(), 3u);
        EXPECT_EQ(a->getReferenceCount(), 3u);

        engine::Vector<Probe*> copy(v);
        // The fixture's 1, two places in v and two in the copy make 5; replacing the copy with an
        // empty list gives its two back.
        EXPECT_EQ(a->getReferenceCount(), 5u);
        copy = engine::Vector<Probe*>();
        EXPECT_EQ(a->getReferenceCount(), 3u);

        engine::Vector<Probe*> moved(std::move(v));
        // Moving hands the references over, so the count stays as it was.
        EXPECT_EQ(a->getReferenceCount(), 3u);
        EXPECT_TRUE(v.empty());  // NOLINT: the moved-from list is defined as empty
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(destroyed, 0);
}

TEST_F(VectorTest, EraseObjectRemovesTheFirstOccurrenceOnly) {
    engine::Vector<Probe*> v{probes[0], probes[1], probes[0]};
    v.eraseObject(probes[0]);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.at(0), probes[1]);
    EXPECT_EQ(v.at(1), probes[0]);
    EXPECT_EQ(probes[0]->getReferenceCount(), 2u);

    v.eraseObject(probes[2]);  // not in the list: nothing happens
    EXPECT_EQ(v.size(), 2u);
    v.pushBack(probes[0]);
    // With true, every occurrence goes: the list was probes 1, 0, 0 and keeps just probe 1.
    v.eraseObject(probes[0], true);
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(probes[0]->getReferenceCount(), 1u);
}

TEST_F(VectorTest, NodePoolOrderTakeBackThenPopPushFront) {
    // The pool idiom: use the back while the list still holds it, then pop it; recycle to the front.
    engine::Vector<Probe*> pool{probes[0], probes[1]};
    Probe* taken = pool.back();
    // Must come before popBack(), which gives up the list's reference. In a pool that is the sole
    // owner, the object would be destroyed there.
    taken->retain();  // the new owner
    pool.popBack();
    EXPECT_EQ(taken, probes[1]);
    EXPECT_EQ(taken->getReferenceCount(), 2u);
    pool.insert(0, taken);
    taken->release();
    EXPECT_EQ(pool.front(), probes[1]);
    EXPECT_EQ(pool.back(), probes[0]);
    EXPECT_TRUE(pool.contains(probes[1]));
    EXPECT_FALSE(pool.contains(probes[2]));
}

TEST_F(VectorTest, SwapKeepsReferenceCounts) {
    engine::Vector<Probe*> v{probes[0], probes[1], probes[2]};
    v.swap(0, 2);
    // Swapping a place with itself must not disturb the counts checked below.
    v.swap(1, 1);
    EXPECT_EQ(v.at(0), probes[2]);
    EXPECT_EQ(v.at(2), probes[0]);
    for (auto* p : probes) EXPECT_EQ(p->getReferenceCount(), 2u);
    // This overload finds the places by object: the order 2, 1, 0 becomes 1, 2, 0.
    v.swap(probes[2], probes[1]);
    EXPECT_EQ(v.at(0), probes[1]);
    EXPECT_EQ(v.at(1), probes[2]);
}

TEST_F(VectorTest, LastReferenceGoesWithTheList) {
    auto* own = new Probe(&destroyed);
    engine::Vector<Probe*> v;
    v.pushBack(own);
    // From here on the list is the sole owner, so clear() must destroy the probe.
    own->release();
    EXPECT_EQ(destroyed, 0);
    v.clear();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(VectorTest, WalkingACopySurvivesRemovalDuringTheWalk) {
    engine::Vector<Probe*> v{probes[0], probes[1], probes[2]};
    int visited = 0;
    // The temporary copy lives until the loop ends and keeps its own order and references. Probe 2
    // is erased from v during the first pass, is still visited from the copy, and its second erase
    // finds nothing.
    for (Probe* p : engine::Vector<Probe*>(v)) {
        ++visited;
        v.eraseObject(p);
        if (p == probes[0]) v.eraseObject(probes[2]);
    }
    EXPECT_EQ(visited, 3);
    EXPECT_TRUE(v.empty());
}

TEST_F(VectorTest, BadIndicesAndNullsLogAndChangeNothing) {
    engine::Vector<Probe*> v{probes[0]};
    EXPECT_EQ(v.at(5), nullptr);
    v.swap(0, 3);
    v.insert(4, probes[1]);
    v.pushBack(nullptr);
    v.erase(std::size_t{9});
    // One assert for each of the five calls above, none of which changed the list.
    EXPECT_EQ(asserts, 5);
    EXPECT_EQ(v.size(), 1u);
    EXPECT_EQ(probes[1]->getReferenceCount(), 1u);

    engine::Vector<Probe*> empty;
    EXPECT_EQ(empty.back(), nullptr);
    empty.popBack();
    // The two calls on the empty list add one assert between them.
    EXPECT_EQ(asserts, 6);
}
