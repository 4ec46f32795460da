/*
 * Exercises Logic_4, which holds the nodes handed to addNode and, while a touch lasts, runs the
 * scheduled "checkBubbles" to drop those the finger's path has met. The tests call the touch
 * methods on the logic directly and move time on with step, so a wipe shows only after enough time
 * has passed for a check. A wiped bubble leaves the results at once but stays in the layer until
 * its shrinking ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scheduler/Scheduler.h"
#include "libs/runtimetool/tool_core/RuntimeFactory.h"
#include "libs/runtimetool/tool_core/WipeLogic.h"
#include "tests/game/libs/runtimetool/tool_logic/LogicTestSupport.h"

namespace logic_test {
namespace {

class WipeLogicTest : public LogicTest {
protected:
    void SetUp() override {
        LogicTest::SetUp();
        logic = logicOf<Logic_4>(makeTool("sponge", patient));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use logic without
        // checking it again.
        ASSERT_NE(logic, nullptr);
    }

    // A 10 x 10 bubble centred at `at` in the layer, handed to the wiper.
    engine::Sprite* bubble(const engine::Vec2& at, float scale = 1.f) {
        engine::Sprite* b = engine::Sprite::create("bubble.png");
        // ASSERT_NE can't be used here because it returns without a value; EXPECT_NE with an
        // explicit return does the same job.
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        b->setPosition(at);
        b->setScale(scale);
        layer->addChild(b);
        // addNode empties the vector it is given, so each call builds a list of its own.
        engine::Vector<engine::Node*> list{b};
        logic->addNode(list);
        return b;
    }
    bool held(engine::Node* node) const { return logic->getResults().contains(node); }
    bool scheduled() const { return director()->getScheduler()->isScheduled("checkBubbles", logic); }

    Logic_4* logic = nullptr;
};

TEST_F(WipeLogicTest, AddNodeTakesNewNodesInOrderAndEmptiesTheList) {
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    engine::Node* c = engine::Node::create();
    engine::Vector<engine::Node*> first{a, b};
    logic->addNode(first);
    // b is in both lists: it must be held once, giving three results and not four, and the list
    // must still come back empty.
    engine::Vector<engine::Node*> second{b, c};
    logic->addNode(second);
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
    ASSERT_EQ(logic->getResults().size(), 3u);
    EXPECT_EQ(logic->getResults().at(0), a);
    EXPECT_EQ(logic->getResults().at(1), b);
    EXPECT_EQ(logic->getResults().at(2), c);
}

TEST_F(WipeLogicTest, ChecksEveryPointThreeSecondsWhileTheTouchLasts) {
    engine::RefPtr<engine::Sprite> b(bubble({300.f, 300.f}));  // kept to see it leave
    logic->touchDown({100.f, 700.f});
    // The bubble spans 295 to 305 both ways, so the end point (300, 302) lies inside it.
    logic->touchMove({100.f, 700.f}, {300.f, 302.f});
    EXPECT_TRUE(scheduled());
    // 0.27 s stays short of the 0.3 s interval; the next step brings the total to 0.32 s, just
    // past it.
    step(0.27);
    EXPECT_TRUE(held(b.get()));
    step(0.05);  // the first check, one interval after the down step
    EXPECT_FALSE(held(b.get()));
    EXPECT_EQ(b->getParent(), static_cast<engine::Node*>(layer));  // shrinking
    step(0.35);
    EXPECT_EQ(b->getParent(), nullptr);

    logic->touchEnd({300.f, 302.f});
    EXPECT_FALSE(scheduled());
    engine::Sprite* late = bubble({300.f, 302.f});
    step(1.0);
    EXPECT_TRUE(held(late));  // no check after the touch's end
}

TEST_F(WipeLogicTest, EmptyChecksFindNothing) {
    logic->touchDown({300.f, 300.f});
    step(1.0);
    EXPECT_TRUE(logic->getResults().empty());
    logic->touchEnd({300.f, 300.f});
    EXPECT_FALSE(scheduled());
}

TEST_F(WipeLogicTest, ThePathSinceTheLastCheckWipes) {
    // Up the line x = 300 from (300, 100) to (300, 300) between two checks.
    engine::Sprite* onPath = bubble({300.f, 200.f});
    // Covers 145 to 155 both ways: level with part of the path, but well to the left of x = 300.
    engine::Sprite* offPath = bubble({150.f, 150.f});
    engine::Sprite* large = bubble({309.f, 300.f}, 2.f);  // 20 x 20 on screen: from x = 299
    engine::Sprite* beside = bubble({309.f, 300.f});      // 10 x 10: from x = 304
    logic->touchDown({300.f, 100.f});
    logic->touchMove({300.f, 100.f}, {300.f, 300.f});
    step(0.32);
    EXPECT_FALSE(held(onPath));
    EXPECT_TRUE(held(offPath));
    EXPECT_TRUE(held(beside));
    EXPECT_FALSE(held(large));

    // The next check starts where this one looked: an old stretch of path wipes no more.
    engine::Sprite* behind = bubble({300.f, 150.f});
    // This stretch runs through beside, which covers x from 304 to 314 at y = 300, so only behind
    // and offPath are asserted afterwards.
    logic->touchMove({300.f, 300.f}, {500.f, 300.f});
    step(0.3);
    EXPECT_TRUE(held(behind));
    EXPECT_TRUE(held(offPath));
}

TEST_F(WipeLogicTest, AtMostTenBubblesPerCheck) {
    std::vector<engine::Sprite*> pile;
    for (int i = 0; i < 12; ++i) pile.push_back(bubble({400.f, 400.f}));
    engine::Sprite* far = bubble({50.f, 50.f});
    logic->touchDown({400.f, 400.f});
    step(0.32);
    // Twelve in the pile less ten wiped leaves two, plus far makes three. The finger has not
    // moved, so a path of a single point wipes as well.
    ASSERT_EQ(logic->getResults().size(), 3u);
    EXPECT_EQ(logic->getResults().at(0), pile[10]);  // the walk keeps its order
    EXPECT_EQ(logic->getResults().at(2), far);
    step(0.3);
    ASSERT_EQ(logic->getResults().size(), 1u);
    EXPECT_EQ(logic->getResults().at(0), far);
}

TEST_F(WipeLogicTest, ClearResultsFadesTheHeldBubbles) {
    // The reference keeps the sprite alive after the layer lets go of it, so its parent can still
    // be read.
    engine::RefPtr<engine::Sprite> b(bubble({50.f, 50.f}));
    logic->clearResults();
    EXPECT_TRUE(logic->getResults().empty());
    step(0.35);
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(WipeLogicTest, TheCheckEndsWithTheLogic) {
    auto* own = dynamic_cast<Logic_4*>(RuntimeFactory::getInstance()->getRuntimeByName("Logic_4"));
    ASSERT_NE(own, nullptr);
    own->retain();
    // Running a frame drains the autorelease pool, which leaves the retain above as the last
    // reference; the release below then destroys the logic.
    stepFrames(1);
    own->touchDown({10.f, 10.f});
    // After the release this address serves as a lookup key and is not dereferenced.
    const void* target = own;
    EXPECT_TRUE(director()->getScheduler()->isScheduled("checkBubbles", target));
    own->release();
    EXPECT_FALSE(director()->getScheduler()->isScheduled("checkBubbles", target));
    // Long enough for two more intervals, in which a check left behind would run on the destroyed
    // logic.
    step(0.7);
}

}  // namespace
}  // namespace logic_test
