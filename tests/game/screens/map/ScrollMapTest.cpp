/*
 * Exercises the vertically scrolling map layer with a tall map and one shorter than the view. Its
 * position is a single y offset: at 0 the bottom of the map shows, and at view height minus map
 * height the top does. Dragging, scroll() and the automatic runs all change that offset and keep
 * it in range. An automatic run holds a scrolling state that shuts out dragging and further runs
 * until it finishes, is ended by finishScrollWithTarget(), or the layer is removed. Expected
 * positions follow from a view of 640 x 960 points, except where a test sets another resolution.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/platform/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/tiled/TMXTiledMap.h"
#include "libs/ScrollMap.h"
#include "tests/support/EngineTest.h"

using engine::Vec2;
using namespaceQZ::ScrollMap;

namespace {

const std::string kTall = std::string(CLINIC_TEST_DATA_DIR) + "/data/tall.tmx";    // 640 x 1920
const std::string kShort = std::string(CLINIC_TEST_DATA_DIR) + "/data/short.tmx";  // 640 x 640

class ScrollMapTest : public clinic::test::EngineTest {
protected:
    // Starts a new empty scene on each call, so looping tests get a fresh layer every round. The
    // result is null if the map cannot be made, and the caller has to check it. The scene owns the
    // layer.
    ScrollMap* open(const std::string& file = kTall) {
        engine::Scene* scene = runEmptyScene();
        ScrollMap* layer = ScrollMap::create(file);
        if (layer) scene->addChild(layer);
        stepFrames(1);
        return layer;
    }
    float mapY(ScrollMap* layer) const { return layer->getTMXTiledMap()->getPositionY(); }
    // A node on the map at a map point, as the car is.
    engine::Node* marker(ScrollMap* layer, const Vec2& at) {
        // As a child of the map the node moves along with it, while its own position stays in map
        // points. The map owns it, so it lives no longer than the layer does.
        engine::Node* node = engine::Node::create();
        node->setPosition(at);
        layer->getTMXTiledMap()->addChild(node);
        return node;
    }
};

TEST_F(ScrollMapTest, PlacesTheMapCentredAtTheBottomAndMeasuresItInPoints) {
    ScrollMap* layer = open();
    ASSERT_NE(layer, nullptr);
    engine::TMXTiledMap* map = layer->getTMXTiledMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getParent(), layer);
    EXPECT_EQ(map->getAnchorPoint(), Vec2(0.5f, 0.f));
    // Half of the 640 points of width, with the lower edge of the map on the lower edge of the
    // view.
    EXPECT_EQ(map->getPosition(), Vec2(320.f, 0.f));
    EXPECT_EQ(layer->getMapSize(), engine::Size(640.f, 1920.f));
    // View height minus map height: 960 - 1920 = -960.
    EXPECT_EQ(layer->minContainerOffset(), Vec2(0.f, -960.f));
    EXPECT_EQ(layer->maxContainerOffset(), Vec2::ZERO);
    EXPECT_FALSE(layer->isMapScrolling());
    ASSERT_NE(layer->getDragListener(), nullptr);
    // The listener must let touches pass, or nodes behind it, such as buttons on the map, would
    // not receive them.
    EXPECT_FALSE(layer->getDragListener()->isSwallowTouches());
}

TEST_F(ScrollMapTest, AMissingMapGivesNoLayer) {
    EXPECT_EQ(ScrollMap::create(std::string(CLINIC_TEST_DATA_DIR) + "/data/none.tmx"), nullptr);
    // A background cannot stand in for the map itself: without a map there is no layer.
    EXPECT_EQ(ScrollMap::createWithBg("", "MapScene/tiles/grass.png"), nullptr);
}

TEST_F(ScrollMapTest, BackgroundSitsUnderTheMapAndSetsItsSize) {
    engine::Scene* scene = runEmptyScene();
    ScrollMap* layer = ScrollMap::createWithBg(kTall, "MapScene/Animation_levelup/levelup_banner.png");
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer);
    engine::Sprite* bg = layer->getMapBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getParent(), layer->getTMXTiledMap());
    EXPECT_EQ(bg->getAnchorPoint(), Vec2::ZERO);
    // The size is now that of the picture, 420 x 160, and no longer the 640 x 1920 of the tiles.
    EXPECT_EQ(layer->getTMXTiledMap()->getContentSize(), engine::Size(420.f, 160.f));

    // A picture that cannot be made still gives the map, without a background.
    ScrollMap* plain = ScrollMap::createWithBg(kTall, "MapScene/none.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getMapBackground(), nullptr);
    EXPECT_EQ(plain->getTMXTiledMap()->getContentSize(), engine::Size(640.f, 1920.f));
}

TEST_F(ScrollMapTest, ScrollStaysInsideTheRange) {
    struct Case {
        // A label that the loop matches to one of the two layers, not a path.
        const char* file;
        float startY;
        float delta;
        float expectedY;
    };
    // The sum is clamped to [-960, 0] on the tall map: -50 + 100 = 50 becomes 0, and -900 - 100 =
    // -1000 becomes -960. On the short one the minimum is 960 - 640 = 320.
    const Case cases[] = {
        {"tall", -500.f, 100.f, -400.f},
        {"tall", -500.f, -100.f, -600.f},
        {"tall", -50.f, 100.f, 0.f},
        {"tall", -900.f, -100.f, -960.f},
        {"tall", 0.f, 0.f, 0.f},
        // A map shorter than the view always rests at the minimum, above 0.
        {"short", 320.f, 100.f, 320.f},
        {"short", 320.f, -500.f, 320.f},
    };
    ScrollMap* tall = open(kTall);
    ScrollMap* shortMap = ScrollMap::create(kShort);
    ASSERT_NE(tall, nullptr);
    ASSERT_NE(shortMap, nullptr);
    runningScene()->addChild(shortMap);
    for (const Case& c : cases) {
        ScrollMap* layer = std::string(c.file) == "tall" ? tall : shortMap;
        layer->getTMXTiledMap()->setPosition(320.f, c.startY);
        // The sideways part of 37 has to be ignored, which the check on x confirms.
        layer->scroll(Vec2(37.f, c.delta));
        EXPECT_FLOAT_EQ(mapY(layer), c.expectedY) << c.file << " from " << c.startY << " by " << c.delta;
        EXPECT_FLOAT_EQ(layer->getTMXTiledMap()->getPositionX(), 320.f);
    }
    // "Top" is the smallest y, because the map has to move down for its upper end to come into
    // view.
    tall->setMapTop();
    EXPECT_FLOAT_EQ(mapY(tall), -960.f);
    tall->setMapBottom();
    EXPECT_FLOAT_EQ(mapY(tall), 0.f);
}

TEST_F(ScrollMapTest, DraggingMovesTheMapVertically) {
    ScrollMap* layer = open();
    layer->setMapTop();
    // The finger rises by 200 points, so the map goes from -960 to -760; the 100 points sideways
    // are dropped.
    drag(Vec2(300, 300), Vec2(200, 500), 0.5);
    EXPECT_NEAR(mapY(layer), -760.f, 0.01f);
    EXPECT_FLOAT_EQ(layer->getTMXTiledMap()->getPositionX(), 320.f);
    // 800 points down from -760 would give -1560, which is held at -960.
    drag(Vec2(300, 900), Vec2(300, 100), 0.5);  // clamped at the top
    EXPECT_FLOAT_EQ(mapY(layer), -960.f);
}

TEST_F(ScrollMapTest, TopToBottomRunsAtItsSpeedAndCallsBackOnce) {
    ScrollMap* layer = open();
    // Starting at the bottom makes the jump to the top visible; from the top it could not be told
    // from standing still.
    layer->setMapBottom();
    int calls = 0;
    layer->scrollTop2Bottom(10.f, [&calls]() { ++calls; });
    EXPECT_TRUE(layer->isMapScrolling());
    EXPECT_FLOAT_EQ(mapY(layer), -960.f);  // jumps to the top first
    // 96 ticks of 0.01 s bring it from -960 to 0.
    step(0.5);
    // Half a second holds 50 ticks of 10 points: -960 + 500 = -460, with room for two ticks either
    // way.
    EXPECT_NEAR(mapY(layer), -460.f, 20.f);
    EXPECT_EQ(calls, 0);
    step(0.5);
    EXPECT_FLOAT_EQ(mapY(layer), 0.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(layer->isMapScrolling());
    // Runs on after the end to show that the callback is not repeated.
    step(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(ScrollMapTest, OnAMapThatFitsTheTopToBottomRunEndsOnItsFirstTick) {
    ScrollMap* layer = open(kShort);
    int calls = 0;
    layer->scrollTop2Bottom(10.f, [&calls]() { ++calls; });
    stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(layer->isMapScrolling());
    // The range of a map that fits is the single value 960 - 640 = 320, so the run has nowhere to
    // go. It still reports its end through the callback.
    EXPECT_FLOAT_EQ(mapY(layer), 320.f);
}

TEST_F(ScrollMapTest, ASecondAutomaticScrollIsRefusedAndItsCallbackNeverRuns) {
    ScrollMap* layer = open();
    engine::Node* node = marker(layer, Vec2(100, 1500));
    int first = 0, second = 0, third = 0;
    layer->centerTarget(node, 10.f, [&first]() { ++first; });
    // This request and the two after it arrive while the first run is going. They are dropped and
    // not queued: even after the first has ended, their counters stay at 0.
    layer->centerTarget(node, 40.f, [&second]() { ++second; });
    layer->scrollTop2Bottom(10.f, [&third]() { ++third; });
    layer->scrollWithTarget(node);
    step(2.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 0);
    EXPECT_FALSE(layer->isMapScrolling());
    // The refused follow must not leave its timer behind, since that would go on moving the map
    // with the scrolling state off.
    EXPECT_FALSE(layer->isScheduled(ScrollMap::kWithTargetKey));
}

TEST_F(ScrollMapTest, DraggingIsOffWhileAnAutomaticScrollRuns) {
    ScrollMap* layer = open();
    engine::Node* node = marker(layer, Vec2(100, 1500));
    // The callback may be null.
    layer->centerTarget(node, 1.f, nullptr);  // slow: still running after the drag
    stepFrames(1);
    const float before = mapY(layer);
    const int ticks = 12;  // the drag's frames, at 1 point a tick (1.67 ticks a frame)
    drag(Vec2(300, 300), Vec2(300, 700), ticks / 60.0);
    EXPECT_TRUE(layer->isMapScrolling());
    // Only the centring moved it, downward, about a point a tick.
    EXPECT_LT(mapY(layer), before);
    EXPECT_GT(mapY(layer), before - 40.f);
}

TEST_F(ScrollMapTest, CentringBringsTheNodeToTheMiddleWithinTheMapsExtent) {
    struct Case {
        float nodeY;
        float targetY;
    };
    // The target is 480, half the window, minus the node's y after clamping to 480..1440: 480 -
    // 1000 = -520 in the middle and 480 - 1440 = -960 near the top.
    const Case cases[] = {
        {100.f, 0.f},       // near the bottom: vy raised to half the window
        {1000.f, -520.f},   // in the middle
        {1000.7f, -520.f},  // vy is truncated to whole points
        {1800.f, -960.f},   // near the top: vy lowered to map height - half the window
    };
    for (const Case& c : cases) {
        ScrollMap* layer = open();
        // Starting from the top, the longest way is 960 points or 24 ticks of 40, well within the
        // 1.5 s. The node at 1800 needs no movement at all, and its callback still has to come
        // once.
        layer->setMapTop();
        engine::Node* node = marker(layer, Vec2(200, c.nodeY));
        int calls = 0;
        layer->centerTarget(node, 40.f, [&calls]() { ++calls; });
        step(1.5);
        EXPECT_EQ(calls, 1) << c.nodeY;
        EXPECT_FALSE(layer->isMapScrolling());
        EXPECT_EQ(layer->getTMXTiledMap()->getPosition(), Vec2(320.f, c.targetY)) << c.nodeY;
    }
}

TEST_F(ScrollMapTest, CentringEndsWithinOneStepOfAFractionalTargetAndJumpsToIt) {
    // A window 1137.78 points high: half of it is 568.89, so the bottom-most target is 0.89
    // above 0, where the map can never scroll.
    view()->setDesignResolutionSize(640.f, 1137.78f, engine::ResolutionPolicy::EXACT_FIT);
    // Opened after the resolution change, because the layer's placement and range depend on the
    // window size.
    ScrollMap* layer = open();
    layer->setMapTop();
    engine::Node* node = marker(layer, Vec2(100, 50));
    int calls = 0;
    layer->centerTarget(node, 10.f, [&calls]() { ++calls; });
    step(2.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(layer->isMapScrolling());
    const float half = director()->getWinSize().height / 2.f;
    // The node at 50 is raised to 568.89 and cut to 568, so the target is 568.89 - 568 = 0.89.
    // Whole steps of 10 within a range ending at 0 cannot land on it, hence the final jump.
    EXPECT_FLOAT_EQ(mapY(layer), half - std::trunc(half));
}

TEST_F(ScrollMapTest, CentringThatCanGetNoCloserEndsInsteadOfRunningForever) {
    // Scrolling never moves x: with the map shifted sideways the target's x is out of reach.
    ScrollMap* layer = open();
    layer->getTMXTiledMap()->setPositionX(250.f);
    engine::Node* node = marker(layer, Vec2(100, 1000));
    int calls = 0;
    layer->centerTarget(node, 10.f, [&calls]() { ++calls; });
    step(0.6);  // 52 ticks of 10 points
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(layer->isMapScrolling());
    // The end of the run sets the whole position, x included, which is how 250 gets back to 320.
    EXPECT_EQ(layer->getTMXTiledMap()->getPosition(), Vec2(320.f, -520.f));

    // A target the range cannot reach (the range counts the map's scale, the target does not):
    // the run ends where the map stops.
    layer->getTMXTiledMap()->setScale(0.5f);  // range [0, 0]; target y -960
    layer->getTMXTiledMap()->setPositionY(0.f);
    node->setPositionY(1800.f);
    layer->centerTarget(node, 10.f, [&calls]() { ++calls; });
    step(3.0);
    // The counter is shared by both runs, so 2 means one call from each.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(layer->isMapScrolling());
}

TEST_F(ScrollMapTest, FollowingKeepsAMovingNodeCentredUntilFinished) {
    ScrollMap* layer = open();
    engine::Node* node = marker(layer, Vec2(200, 600));
    // There is no callback and no natural end here: following lasts until it is finished
    // explicitly or the layer goes.
    layer->scrollWithTarget(node);
    EXPECT_TRUE(layer->isMapScrolling());
    stepFrames(2);
    // 480 - 600 = -120; after the node moves to 1200, the map follows to 480 - 1200 = -720.
    EXPECT_FLOAT_EQ(mapY(layer), -120.f);
    node->setPositionY(1200.f);
    stepFrames(2);
    EXPECT_FLOAT_EQ(mapY(layer), -720.f);
    layer->finishScrollWithTarget();
    EXPECT_FALSE(layer->isMapScrolling());
    node->setPositionY(1500.f);
    stepFrames(2);
    // The node is now at 1500, but the map stays where the follow was finished.
    EXPECT_FLOAT_EQ(mapY(layer), -720.f);

    // Places the map at once, without a run. The y is cut to 1400, giving 480 - 1400 = -920, and
    // the x of 10 has no effect.
    layer->setViewPointCenter(Vec2(10, 1400.6f));
    EXPECT_EQ(layer->getTMXTiledMap()->getPosition(), Vec2(320.f, -920.f));
}

TEST_F(ScrollMapTest, RemovingTheLayerStopsItsScrolls) {
    ScrollMap* layer = open();
    // Keeps the layer alive after its removal so that it can still be queried. The scroll
    // therefore has to stop because the layer left the scene, not because it was destroyed.
    engine::RefPtr<ScrollMap> keep(layer);
    int calls = 0;
    layer->scrollTop2Bottom(10.f, [&calls]() { ++calls; });
    // Lets the run get under way before the layer is taken off.
    stepFrames(3);
    layer->removeFromParent();
    step(2.0);
    // A run cut short by removal is dropped without its callback.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(layer->isScheduled(ScrollMap::kTop2BottomKey));
}

}  // namespace
