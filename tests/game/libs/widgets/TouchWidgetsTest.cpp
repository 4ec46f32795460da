/*
 * Sends simulated touches to a touchable sprite and a touchable armature and checks which
 * callbacks run, which touches are claimed and how a draggable armature moves. The widgets'
 * callbacks and a listener placed below them write to one event list, so "below" in it means that
 * the widget let the touch pass, and its absence that the widget swallowed it. The hit tests for
 * nodes and armatures are checked on their own before the dragging tests use bones as grab points.
 * The dragging tests step the clock by hand to look at the slide back to the start position
 * halfway and at its end.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/QZArmature.h"
#include "libs/QZTouchableSprite.h"
#include "tests/support/EngineTest.h"

using engine::RefPtr;
using engine::Vec2;
using namespaceQZ::QZArmature;
using namespaceQZ::QZTouchableSprite;
using testing::ElementsAre;

namespace {

class TouchWidgetsTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        runEmptyScene();
        layer = engine::Layer::create();
        runningScene()->addChild(layer);
        // Asked after everything on the layer (added first, drawn below).
        below = engine::EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            // Recorded at the start of a touch only, so a whole drag that gets this far adds one
            // "below", not one for each move.
            events.push_back("below");
            return true;
        };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, layer);
    }
    void TearDown() override {
        // Armature data sits in a shared manager. Dropping it after each test makes every
        // addDragger call start from the file again.
        engine::ArmatureDataManager::destroyInstance();
        EngineTest::TearDown();
    }

    // Records every callback; began claims when `claim` is set.
    void enable(QZTouchableSprite* sprite, bool claim) {
        // None of these callbacks looks at the touch point; `claim` alone decides whether the
        // touch is kept or passed on.
        sprite->setTouchEnable(
            [this, claim](engine::Touch*, engine::Event*) {
                events.push_back("began");
                return claim;
            },
            [this](engine::Touch*, engine::Event*) { events.push_back("moved"); },
            [this](engine::Touch*, engine::Event*) { events.push_back("ended"); },
            [this](engine::Touch*, engine::Event*) { events.push_back("cancelled"); });
    }
    QZTouchableSprite* addSprite() {
        QZTouchableSprite* sprite = QZTouchableSprite::create("EngineTests/red_64x32.png");
        EXPECT_TRUE(sprite);
        // Every sprite gets the same spot, so a test that adds two has them on top of each other.
        sprite->setPosition(320, 480);
        layer->addChild(sprite);
        return sprite;
    }
    QZArmature* addDragger(Vec2 at = Vec2(200, 300)) {
        // The armature can be created by name only after its data file has been loaded, so this
        // comes first.
        EXPECT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            std::string(CLINIC_TEST_DATA_DIR) + "/data/dragger.ExportJson"));
        QZArmature* a = QZArmature::create("dragger");
        EXPECT_TRUE(a);
        // The failure is already recorded. Returning null lets the calling test stop with its own
        // ASSERT.
        if (!a) return nullptr;
        a->setPosition(at);
        layer->addChild(a);
        return a;
    }

    engine::Layer* layer = nullptr;
    engine::EventListenerTouchOneByOne* below = nullptr;
    std::vector<std::string> events;
};

TEST_F(TouchWidgetsTest, SpriteCreateForms) {
    // A sprite without a picture is a valid result, while an unknown file, a null frame or an
    // uncached frame name gives null instead of an empty sprite.
    EXPECT_TRUE(QZTouchableSprite::create());
    EXPECT_EQ(QZTouchableSprite::create("EngineTests/no_such.png"), nullptr);
    EXPECT_EQ(QZTouchableSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(QZTouchableSprite::createWithSpriteFrameName("anim_0.png"), nullptr);  // not cached yet

    // Loading the sheet is all that changes: the frame name that gave null just above now gives a
    // 40 x 60 sprite.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("EngineTests/anim_sheet.plist");
    QZTouchableSprite* named = QZTouchableSprite::createWithSpriteFrameName("anim_0.png");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->getContentSize().width, 40.f);
    EXPECT_EQ(named->getContentSize().height, 60.f);
    QZTouchableSprite* fromFile = QZTouchableSprite::create("EngineTests/red_64x32.png");
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->getContentSize().width, 64.f);
}

TEST_F(TouchWidgetsTest, ClaimedTouchGetsEveryPhaseAndIsSwallowed) {
    // Neither list below contains "below", which is the proof of swallowing. The second touch
    // shows that the listener is ready again after a finished one, and that a cancel brings
    // "cancelled" in place of "ended".
    enable(addSprite(), true);
    stepFrames(1);
    touchDown(Vec2(320, 480));
    touchMove(Vec2(330, 480));
    touchUp(Vec2(330, 480));
    EXPECT_THAT(events, ElementsAre("began", "moved", "ended"));
    events.clear();
    touchDown(Vec2(320, 480));
    touchCancel(Vec2(320, 480));
    EXPECT_THAT(events, ElementsAre("began", "cancelled"));
}

TEST_F(TouchWidgetsTest, RefusedTouchGoesOnToOtherListeners) {
    enable(addSprite(), false);
    stepFrames(1);
    // The drag has moves and a release too, but a listener that refused the start hears nothing
    // more of that touch.
    drag(Vec2(320, 480), Vec2(330, 480), 2 * kFrame);
    // The sprite hears began only; the listener below claims the touch.
    EXPECT_THAT(events, ElementsAre("began", "below"));
}

TEST_F(TouchWidgetsTest, EmptyCallbacksAreSkipped) {
    QZTouchableSprite* sprite = addSprite();
    // The touch is still claimed with the other three callbacks empty. Two touches give two
    // "began" entries and no "below", and the move, the end and the cancel pass without a call.
    sprite->setTouchEnable(
        [this](engine::Touch*, engine::Event*) {
            events.push_back("began");
            return true;
        },
        nullptr, nullptr, nullptr);
    stepFrames(1);
    drag(Vec2(320, 480), Vec2(330, 480), 2 * kFrame);
    touchDown(Vec2(320, 480));
    touchCancel(Vec2(320, 480));
    EXPECT_THAT(events, ElementsAre("began", "began"));

    // A began callback is needed: without one nothing is installed.
    QZTouchableSprite* other = addSprite();
    other->setTouchEnable(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(other->getTouchListener(), nullptr);
    EXPECT_TRUE(logContains("setTouchEnable needs a began callback"));
}

TEST_F(TouchWidgetsTest, SetTouchDisable) {
    QZTouchableSprite* never = addSprite();
    // The disabled sprite is left on the layer, where it must neither hear the later tap nor keep
    // it from the listener below.
    never->setTouchDisable();  // never enabled: nothing
    QZTouchableSprite* sprite = addSprite();
    enable(sprite, true);
    stepFrames(1);
    sprite->setTouchDisable();
    sprite->setTouchDisable();  // second time: nothing
    tap(Vec2(320, 480));
    EXPECT_THAT(events, ElementsAre("below"));
}

// A second setTouchEnable leaves the first listener registered; disabling removes the newest.
TEST_F(TouchWidgetsTest, SecondEnableKeepsFirstListener) {
    QZTouchableSprite* sprite = addSprite();
    // Both listeners refuse the touch, so both would be heard if both were still there: "began",
    // "began", "below". After one disable a single "began" is left.
    enable(sprite, false);
    enable(sprite, false);
    stepFrames(1);
    sprite->setTouchDisable();
    tap(Vec2(320, 480));
    EXPECT_THAT(events, ElementsAre("began", "below"));
}

// The point is tested in the node's own space against its content, whatever its scale.
TEST_F(TouchWidgetsTest, IsPointInNodeUsesTheLocalContentRectangle) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(64, 32));
    node->setPosition(100, 100);
    // Unequal scales make the node cover 128 x 16 in the world while its own content stays 64 x
    // 32, so a test done with world sizes would give other answers.
    node->setScale(2.f, 0.5f);
    layer->addChild(node);
    struct Case {
        Vec2 local;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0}, true},      {{64, 32}, true},    {{32, 16}, true},   {{60, 30}, true},
        {{65, 10}, false},   {{10, 33}, false},   {{-1, 10}, false},  {{10, -1}, false},
        // Inside a box whose both sides were taken times the x scale (128 x 64).
        {{100, 10}, false},  {{10, 60}, false},
    };
    for (const Case& c : cases) {
        // Cases are written in local units and turned into world points here, so isPointInNode has
        // to undo position and scale itself.
        const Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_EQ(QZArmature::isPointInNode(node, world), c.inside) << c.local.x << ", " << c.local.y;
    }
    EXPECT_FALSE(QZArmature::isPointInNode(nullptr, Vec2(100, 100)));
}

TEST_F(TouchWidgetsTest, IsPointInArmatureSkipsHiddenBones) {
    QZArmature* a = addDragger();
    ASSERT_TRUE(a);
    const Vec2 body = worldCenter(a->getBone("body")->getDisplayRenderNode());
    const Vec2 hand = worldCenter(a->getBone("hand")->getDisplayRenderNode());
    EXPECT_TRUE(QZArmature::isPointInArmature(a, body));
    EXPECT_TRUE(QZArmature::isPointInArmature(a, hand));
    EXPECT_FALSE(QZArmature::isPointInArmature(a, Vec2(600, 900)));
    // The hand point lies on no other visible bone, so hiding this one turns the answer from true
    // to false. The log line shows that the bone was skipped, not missed.
    a->getBone("hand")->setVisible(false);
    EXPECT_FALSE(QZArmature::isPointInArmature(a, hand));
    EXPECT_TRUE(logContains("bone hand not visible"));
    EXPECT_FALSE(QZArmature::isPointInArmature(nullptr, body));
}

TEST_F(TouchWidgetsTest, ArmatureCreateAndTouchCallbacks) {
    EXPECT_EQ(QZArmature::create("no_such_armature"), nullptr);
    QZArmature* a = addDragger();
    ASSERT_TRUE(a);
    // The began callback is told of touches anywhere and does the hit test itself. The tap on the
    // body gives "began", "ended"; the tap at (600, 900) gives "began", is refused and goes on to
    // "below".
    a->setTouchEnable(
        [this, a](engine::Touch* t, engine::Event*) {
            events.push_back("began");
            return QZArmature::isPointInNode(a->getBone("body")->getDisplayRenderNode(), t->getLocation());
        },
        nullptr, [this](engine::Touch*, engine::Event*) { events.push_back("ended"); }, nullptr);
    stepFrames(1);
    const Vec2 body = worldCenter(a->getBone("body")->getDisplayRenderNode());
    tap(body);
    tap(Vec2(600, 900));
    EXPECT_THAT(events, ElementsAre("began", "ended", "began", "below"));
    events.clear();
    a->disableTouch();
    tap(body);
    EXPECT_THAT(events, ElementsAre("below"));
}

TEST_F(TouchWidgetsTest, DraggableArmatureFollowsTheFingerAndSlidesBack) {
    const Vec2 start(200, 300);
    QZArmature* a = addDragger(start);
    ASSERT_TRUE(a);
    a->setMovable(true);
    stepFrames(1);

    // Outside every visible bone: not claimed.
    tap(Vec2(600, 900));
    EXPECT_THAT(events, ElementsAre("below"));
    events.clear();

    // Taken before the grab. The moves below are offsets from this point, so the armature's shift
    // can be compared with them directly.
    const Vec2 body = worldCenter(a->getBone("body")->getDisplayRenderNode());
    touchDown(body);
    touchMove(body + Vec2(30, 0));
    touchMove(body + Vec2(50, 40));
    // Two moves, to (30, 0) and then (50, 40) from the grab point, must add up to (50, 40) and not
    // to (80, 40).
    EXPECT_NEAR(a->getPositionX(), start.x + 50, 1e-3);
    EXPECT_NEAR(a->getPositionY(), start.y + 40, 1e-3);
    touchUp(body + Vec2(60, 40));  // the last step counts too
    EXPECT_NEAR(a->getPositionX(), start.x + 60, 1e-3);
    EXPECT_TRUE(events.empty());

    // Part of the way back. The wide limits, 1 to 59 of the 60 points, show that it is moving
    // without fixing the speed curve.
    step(0.25);
    EXPECT_GT(a->getPositionX(), start.x + 1);
    EXPECT_LT(a->getPositionX(), start.x + 59);
    // Half a second after the release, plus one frame of slack, the slide must be over.
    step(0.25 + kFrame);
    EXPECT_NEAR(a->getPositionX(), start.x, 1e-3);
    EXPECT_NEAR(a->getPositionY(), start.y, 1e-3);
}

TEST_F(TouchWidgetsTest, GrabDuringSlideBackStopsTheSlide) {
    const Vec2 start(200, 300);
    QZArmature* a = addDragger(start);
    ASSERT_TRUE(a);
    a->setMovable(true);
    stepFrames(1);
    const Vec2 body = worldCenter(a->getBone("body")->getDisplayRenderNode());
    drag(body, body + Vec2(100, 0), 3 * kFrame);
    step(0.1);
    const Vec2 grabbed = a->getPosition();
    // The body has moved with the armature, so the grab point is worked out again; the old one
    // might miss it.
    const Vec2 at = worldCenter(a->getBone("body")->getDisplayRenderNode());
    touchDown(at);
    // With the slide still running, x would change in this time. It must stay where the finger
    // caught it.
    step(0.2);
    EXPECT_NEAR(a->getPositionX(), grabbed.x, 1e-3);  // held by the finger
    touchMove(at + Vec2(0, 20));
    EXPECT_NEAR(a->getPositionY(), grabbed.y + 20, 1e-3);
    touchUp(at + Vec2(0, 20));
    step(0.5 + kFrame);
    // The second release goes back to the first start position, not to the place of the grab.
    EXPECT_NEAR(a->getPositionX(), start.x, 1e-3);
    EXPECT_NEAR(a->getPositionY(), start.y, 1e-3);
}

TEST_F(TouchWidgetsTest, MovableModeStartPositionAndSwitchingOff) {
    QZArmature* a = addDragger(Vec2(200, 300));
    ASSERT_TRUE(a);
    a->setMovable(true);
    a->setPosition(250, 350);
    // The start position is taken when the mode is switched on. A repeated call must not replace
    // (200, 300) with the current (250, 350).
    a->setMovable(true);  // already on: the start position stays
    EXPECT_EQ(a->getStartPosition(), Vec2(200, 300));
    // The slide back can be asked for without any touch.
    a->backToStartLocation();
    step(0.5 + kFrame);
    EXPECT_EQ(a->getPosition(), Vec2(200, 300));

    a->setMovable(false);
    a->setMovable(false);
    EXPECT_FALSE(a->isMovable());
    stepFrames(1);
    const Vec2 body = worldCenter(a->getBone("body")->getDisplayRenderNode());
    drag(body, body + Vec2(40, 0), 3 * kFrame);
    EXPECT_EQ(a->getPosition(), Vec2(200, 300));
    // With the mode off the drag is not claimed, so it reaches the listener below and the armature
    // stays put.
    EXPECT_THAT(events, ElementsAre("below"));

    // On again: a new start position.
    a->setPosition(210, 310);
    a->setMovable(true);
    EXPECT_EQ(a->getStartPosition(), Vec2(210, 310));
}

}  // namespace
