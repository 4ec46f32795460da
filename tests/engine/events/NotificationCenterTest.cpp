/*
 * Posts named notifications to observers and checks who is called, with which object, and what
 * happens when observers are added or removed during a post. A post calls its handlers before it
 * returns, so the list of strings can be compared right after it. An observer is identified by its
 * target and name together. It may also name a sender, and then it hears only posts that carry
 * that object.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/events/BoolObject.h"
#include "engine/events/NotificationCenter.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace clinic {
namespace test {
namespace {

// An observer target; it lives on the test's stack.
struct Target : Ref {};

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The center is a singleton, and its handlers refer to locals of the finished test, so it
        // must not reach the next one. The pool is emptied by hand because no frames run here.
        NotificationCenter::destroyInstance();
        AutoreleasePool::getInstance()->clear();
    }

    NotificationCenter* center() const { return NotificationCenter::getInstance(); }

    // These are members of the fixture and not heap objects, so their reference counts must never
    // fall to zero.
    Target targets[3];
    Ref* a = &targets[0];
    Ref* b = &targets[1];
    Ref* c = &targets[2];
    std::vector<std::string> seen;
};

TEST_F(NotificationCenterTest, PostsReachTheObserversOfThatNameWithTheObject) {
    Ref* got = nullptr;
    center()->addObserver(
        a,
        [&](Ref* obj) {
            seen.push_back("a");
            got = obj;
        },
        "SPLASH_SHOW");
    center()->addObserver(
        b, [&](Ref*) { seen.push_back("b"); }, "REFREASH_UI");
    RefPtr<BoolObject> flag = BoolObject::create(true);
    center()->postNotification("SPLASH_SHOW", flag.get());
    EXPECT_THAT(seen, ElementsAre("a"));
    // The object arrives as a plain Ref. The cast gives null for another type, and the assertion
    // then ends the test before the pointer is used.
    auto* asBool = dynamic_cast<BoolObject*>(got);
    ASSERT_NE(asBool, nullptr);
    EXPECT_TRUE(asBool->getValue());
    EXPECT_FALSE(BoolObject::create(false)->getValue());

    seen.clear();
    center()->postNotification("REFREASH_UI");
    // Nobody observes this name, so the post does nothing.
    center()->postNotification("ALL_GAME_END");
    EXPECT_THAT(seen, ElementsAre("b"));
}

TEST_F(NotificationCenterTest, APostGoesToASnapshotSkippingObserversRemovedMeanwhile) {
    // a removes c and adds b; c is skipped, b first hears the next post.
    center()->addObserver(
        a,
        [&](Ref*) {
            seen.push_back("a");
            // This happens before c has had its turn, since c was added after a. Its removal
            // therefore takes effect within the same post.
            center()->removeObserver(c, "APPLICATION_ENTER_BACKGROUND");
            center()->addObserver(
                b, [&](Ref*) { seen.push_back("b"); }, "APPLICATION_ENTER_BACKGROUND");
        },
        "APPLICATION_ENTER_BACKGROUND");
    center()->addObserver(
        c, [&](Ref*) { seen.push_back("c"); }, "APPLICATION_ENTER_BACKGROUND");
    center()->postNotification("APPLICATION_ENTER_BACKGROUND");
    EXPECT_THAT(seen, ElementsAre("a"));
    seen.clear();
    // The handler of a adds b again in this round. That replaces the earlier entry of b, which is
    // still called exactly once.
    center()->postNotification("APPLICATION_ENTER_BACKGROUND");
    EXPECT_THAT(seen, ElementsAre("a", "b"));

    // An observer removing itself inside its handler.
    seen.clear();
    center()->addObserver(
        c,
        [&](Ref*) {
            seen.push_back("c once");
            center()->removeAllObservers(c);
        },
        "APPLICATION_ENTER_FOREGROUND");
    center()->postNotification("APPLICATION_ENTER_FOREGROUND");
    // The first call removed the observer, so this post finds nobody under the name.
    center()->postNotification("APPLICATION_ENTER_FOREGROUND");
    EXPECT_THAT(seen, ElementsAre("c once"));
}

TEST_F(NotificationCenterTest, RemovalSenderFilterAndReplacement) {
    center()->addObserver(
        a, [&](Ref*) { seen.push_back("a1"); }, "ALL_GAME_END");
    center()->addObserver(
        a, [&](Ref*) { seen.push_back("a2"); }, "REFREASH_UI");
    // Adding the same (target, name) again replaces the handler: one delivery, the new one.
    center()->addObserver(
        a, [&](Ref*) { seen.push_back("a1 again"); }, "ALL_GAME_END");
    // Only posts of b reach this one.
    center()->addObserver(
        c, [&](Ref*) { seen.push_back("c from b"); }, "ALL_GAME_END", b);
    // Posted without an object, so only a hears it, through its replaced handler. The next post
    // carries b and reaches both, which makes three lines in all.
    center()->postNotification("ALL_GAME_END");
    center()->postNotification("ALL_GAME_END", b);
    EXPECT_THAT(seen, ElementsAre("a1 again", "a1 again", "c from b"));

    seen.clear();
    // Takes away one name only: a stays registered under the other one.
    center()->removeObserver(a, "ALL_GAME_END");
    EXPECT_FALSE(center()->hasObserver(a, "ALL_GAME_END"));
    EXPECT_TRUE(center()->hasObserver(a, "REFREASH_UI"));
    center()->postNotification("ALL_GAME_END", b);
    EXPECT_THAT(seen, ElementsAre("c from b"));

    // Returns how many entries were removed. One of the two names of a is already gone and the
    // replaced handler does not count twice, so it is 1, and then 0.
    EXPECT_EQ(center()->removeAllObservers(a), 1);
    EXPECT_EQ(center()->removeAllObservers(a), 0);
    seen.clear();
    center()->postNotification("REFREASH_UI");
    EXPECT_THAT(seen, IsEmpty());
    // Removing what is not there is harmless.
    center()->removeObserver(b, "nothing");
}

}  // namespace
}  // namespace test
}  // namespace clinic
