/*
 * Builds a "doll" armature and compares what the engine makes of it with matrices, boxes and
 * pixels worked out by hand. Expected spaces are chained from parent to child, with the display's
 * own placement last, and expectCorners holds them against the world positions of the display's
 * corners. The tests share the fixture's layer and running scene. Some measure straight after a
 * call, before a frame runs, so the pose must be ready at once; others advance frames to see what
 * the timeline overwrites.
 */
#include <string>

#include "engine/actions/ActionTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/skeleton/SkeletonTestSupport.h"

namespace clinic {
namespace test {
namespace {

using engine::AffineTransform;
using engine::Armature;
using engine::Bone;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// A display's content space in its bone's space: anchor, then its own placement.
AffineTransform displayLocal(const Node* d) {
    const Size s = d->getContentSize();
    const Vec2 a = d->getAnchorPoint();
    // concat applies its argument first: a content point is shifted until the anchor sits at the
    // origin, then scaled, turned and moved. For a 40 x 60 display with anchor (0.5, 0.5) the
    // shift is (-20, -30).
    return trs(d->getPosition(), d->getRotation(), d->getScaleX(), d->getScaleY())
        .concat(AffineTransform::translation(-a.x * s.width, -a.y * s.height));
}

// The bind-pose bone spaces of the doll, written out from its file.
struct DollSpaces {
    AffineTransform torso, arm, hand, finger;
    explicit DollSpaces(Vec2 at) {
        torso = AffineTransform::translation(at.x, at.y);
        // Each space builds on its parent's, so parents must be filled in first. The 90 degree
        // clockwise turn and the scale make the arm's x axis (0, -2), so the hand's offset (10, 0)
        // lands 20 below the arm: with the torso at (300, 400), the arm starts at (400, 400) and
        // the hand at (400, 380).
        arm = torso.concat(trs(Vec2(100.f, 0.f), 90.f, 2.f, 1.f));
        hand = arm.concat(trs(Vec2(10.f, 0.f), 45.f));
        finger = hand.concat(trs(Vec2(0.f, 30.f), 0.f));
    }
};

class ArmatureTest : public SkeletonTest {
protected:
    // The base set-up comes first, as it creates the scene and layer. The base TearDown destroys
    // the data manager, so the doll is loaded again for each test.
    void SetUp() override {
        SkeletonTest::SetUp();
        loadDoll();
    }
    Node* display(Armature* a, const char* bone) { return a->getBone(bone)->getDisplayRenderNode(); }
};

TEST_F(ArmatureTest, BonesAreFoundByNameAndListedWithTheirDisplays) {
    Armature* doll = addDoll();
    ASSERT_TRUE(doll);
    EXPECT_EQ(doll->getName(), "doll");
    EXPECT_EQ(doll->getBoneDic().size(), 5u);
    for (const auto& entry : doll->getBoneDic()) {
        EXPECT_EQ(entry.second->getName(), entry.first);
        EXPECT_EQ(entry.second->getArmature(), doll);
    }
    EXPECT_FALSE(doll->getBone("tail"));
    Bone* hand = doll->getBone("hand");
    EXPECT_EQ(hand->getParentBone(), doll->getBone("arm"));
    EXPECT_FLOAT_EQ(hand->getBoneData().rotation, 45.f);
    auto* skin = dynamic_cast<engine::Skin*>(hand->getDisplayRenderNode());
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->getBone(), hand);
    EXPECT_EQ(skin->getContentSize(), Size(40.f, 60.f));
    EXPECT_EQ(doll->getBone("arm")->getDisplayCount(), 2u);
}

TEST_F(ArmatureTest, DisplayTransformsAreCurrentRightAfterCreateAndPlacement) {
    // No frame runs in this test: everything below is measured before the first update.
    Armature* doll = Armature::create("doll");
    ASSERT_TRUE(doll);
    m_layer->addChild(doll);
    doll->setPosition(Vec2(300.f, 400.f));
    DollSpaces s(Vec2(300.f, 400.f));
    expectCorners(display(doll, "torso"), s.torso.concat(displayLocal(display(doll, "torso"))), "torso");
    expectCorners(display(doll, "arm"), s.arm.concat(displayLocal(display(doll, "arm"))), "arm");
    expectCorners(display(doll, "hand"), s.hand.concat(displayLocal(display(doll, "hand"))), "hand");
    // Rotated under a non-uniform scale: the finger's space is skewed.
    expectCorners(display(doll, "finger"), s.finger.concat(displayLocal(display(doll, "finger"))), "finger");

    const Rect armBox = doll->getBone("arm")->getDisplayWorldBox();
    EXPECT_NEAR(armBox.getMinX(), 390.f, 1e-3);  // 30 x 20 scaled (2, 1), turned 90 degrees
    EXPECT_NEAR(armBox.getMaxX(), 410.f, 1e-3);
    EXPECT_NEAR(armBox.getMinY(), 370.f, 1e-3);
    EXPECT_NEAR(armBox.getMaxY(), 430.f, 1e-3);

    doll->setPosition(Vec2(0.f, 0.f));
    doll->setScale(0.5f);
    DollSpaces moved(Vec2(0.f, 0.f));
    // The doll's scale is outermost, so it shrinks the offsets between bones as well as the
    // pictures: the hand's origin goes from (100, -20) to (50, -10).
    const AffineTransform half = AffineTransform::scale(0.5f, 0.5f);
    expectCorners(display(doll, "hand"), half.concat(moved.hand).concat(displayLocal(display(doll, "hand"))),
                  "hand scaled");
}

TEST_F(ArmatureTest, PlayAndGotoPoseTheBonesAtOnce) {
    Armature* doll = addDoll(Vec2(0.f, 0.f));
    doll->getAnimation()->play("wave");
    DollSpaces s(Vec2(0.f, 0.f));
    expectCorners(display(doll, "arm"), s.arm.concat(displayLocal(display(doll, "arm"))), "frame 0");
    // Frame 11 of "wave": the arm moved by 33 and turned another 90 degrees.
    doll->getAnimation()->gotoAndPause(11);
    // Key values add to the bind pose, 100 + 33 = 133 and 90 + 90 = 180, with the bind scale (2,
    // 1) kept. The hand has to follow: its offset (10, 0) becomes (-20, 0), which puts it at (113,
    // 0).
    const AffineTransform arm = s.torso.concat(trs(Vec2(133.f, 0.f), 180.f, 2.f, 1.f));
    expectCorners(display(doll, "arm"), arm.concat(displayLocal(display(doll, "arm"))), "frame 11");
    expectCorners(display(doll, "hand"),
                  arm.concat(trs(Vec2(10.f, 0.f), 45.f)).concat(displayLocal(display(doll, "hand"))),
                  "child follows");
    EXPECT_EQ(doll->getAnimation()->getCurrentFrameIndex(), 11);
}

TEST_F(ArmatureTest, ABonesOwnTransformCombinesWithTheAnimationAndMovesItsChildren) {
    Armature* doll = addDoll(Vec2(0.f, 0.f));
    Bone* arm = doll->getBone("arm");
    doll->getAnimation()->play("wave");
    doll->getAnimation()->gotoAndPause(11);
    arm->setScale(0.5f);
    arm->setPosition(Vec2(0.f, 7.f));
    // The bone's own position adds to the animated one, (133, 0) + (0, 7), without being scaled.
    // Its own scale goes outside the animated turn and scale, for a net (1, 0.5), so the hand's
    // offset (10, 0) becomes (-10, 0), at (123, 7).
    const AffineTransform armSpace = trs(Vec2(133.f, 7.f), 0.f, 0.5f, 0.5f).concat(trs(Vec2(), 180.f, 2.f, 1.f));
    expectCorners(display(doll, "arm"), armSpace.concat(displayLocal(display(doll, "arm"))), "arm");
    expectCorners(display(doll, "hand"),
                  armSpace.concat(trs(Vec2(10.f, 0.f), 45.f)).concat(displayLocal(display(doll, "hand"))),
                  "hand");

    // An action on a bone: "the bone scales to 0 over 2 s" while the animation holds.
    arm->runAction(engine::ScaleTo::create(2.f, 0.f));
    // Slightly more than the action's 2 s, so it has ended. At scale 0 the hand's offset from the
    // arm vanishes too, and its box shrinks to a point at the arm's origin (133, 7).
    step(2.1);
    EXPECT_NEAR(arm->getScaleX(), 0.f, 1e-4);
    const Rect box = doll->getBone("hand")->getDisplayWorldBox();
    EXPECT_NEAR(box.size.width, 0.f, 1e-3);
    EXPECT_NEAR(box.getMidX(), 133.f, 1e-3);
    EXPECT_NEAR(box.getMidY(), 7.f, 1e-3);
}

TEST_F(ArmatureTest, BoundingBoxAndContentSizeCoverVisibleDisplays) {
    Armature* doll = addDoll(Vec2(0.f, 0.f));
    Rect all;
    bool first = true;
    for (const char* name : {"torso", "arm", "hand", "finger"}) {
        const Rect r = doll->getBone(name)->getDisplayWorldBox();
        all = first ? r : all.unionWithRect(r);
        first = false;
    }
    const Rect box = doll->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), all.getMinX(), 1e-3);
    EXPECT_NEAR(box.getMaxX(), all.getMaxX(), 1e-3);
    EXPECT_NEAR(box.getMinY(), all.getMinY(), 1e-3);
    EXPECT_NEAR(box.getMaxY(), all.getMaxY(), 1e-3);
    EXPECT_NEAR(doll->getContentSize().width, all.size.width, 1e-3);
    EXPECT_NEAR(doll->getContentSize().height, all.size.height, 1e-3);

    // A hidden display or bone does not count.
    display(doll, "hand")->setVisible(false);
    // The hand loses only its display, the finger its whole bone; both ways must take the picture
    // out of the box. The finger's space starts near (121.2, -62.4), right of and below the arm's
    // box (90 to 110, -30 to 30).
    doll->getBone("finger")->setVisible(false);
    const Rect fewer = doll->getBoundingBox();
    const Rect torsoArm = doll->getBone("torso")->getDisplayWorldBox().unionWithRect(
        doll->getBone("arm")->getDisplayWorldBox());
    EXPECT_NEAR(fewer.getMaxX(), torsoArm.getMaxX(), 1e-3);
    EXPECT_NEAR(fewer.getMinY(), torsoArm.getMinY(), 1e-3);

    // The anchor places that point of the content box at the position.
    doll->setAnchorPoint(Vec2(0.5f, 1.f));
    doll->setPosition(Vec2(320.f, 900.f));
    // Anchor and position were set while two displays were hidden. The box changes once they
    // return, and the placement must hold for the new one.
    display(doll, "hand")->setVisible(true);
    doll->getBone("finger")->setVisible(true);
    const Rect placed = doll->getBoundingBox();
    EXPECT_NEAR(placed.getMidX(), 320.f, 1e-3);
    EXPECT_NEAR(placed.getMaxY(), 900.f, 1e-3);
}

TEST_F(ArmatureTest, DisplaysChangeByIndexAndForcedDisplaysIgnoreTheTimeline) {
    Armature* doll = addDoll();
    Bone* arm = doll->getBone("arm");
    Node* frameDisplay = arm->getDisplayRenderNode();
    arm->changeDisplayWithIndex(1, false);
    auto* picture = dynamic_cast<engine::Skin*>(arm->getDisplayRenderNode());
    ASSERT_TRUE(picture);
    EXPECT_NE(picture, frameDisplay);
    EXPECT_EQ(picture->getContentSize(), Size(64.f, 32.f));
    // Index -1 means no display at all. An index past the two displays only logs, and the -1 set
    // before stays.
    arm->changeDisplayWithIndex(-1, false);
    EXPECT_FALSE(arm->getDisplayRenderNode());
    arm->changeDisplayWithIndex(5, false);
    EXPECT_TRUE(logContains("Bone \"arm\" has no display 5"));
    EXPECT_EQ(arm->getDisplayIndex(), -1);

    // "fade" shows display 0 from frame 0 and display 1 from frame 5.
    doll->getAnimation()->play("fade");
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    stepFrames(9);  // frame 6
    EXPECT_EQ(arm->getDisplayIndex(), 1);
    // The second argument forces the choice: frame 6 would select display 1, yet display 0 stays
    // through a new play and a seek. The unforced change above gave way to play.
    arm->changeDisplayWithIndex(0, true);
    doll->getAnimation()->play("fade");
    doll->getAnimation()->gotoAndPause(6);
    EXPECT_EQ(arm->getDisplayIndex(), 0);
    EXPECT_EQ(arm->getDisplayRenderNode(), frameDisplay);
}

TEST_F(ArmatureTest, WhatTheGameSetsOnADisplayStaysUntilTheTimelineChangesIt) {
    Armature* doll = addDoll();
    Node* torso = display(doll, "torso");
    doll->getAnimation()->play("fade");
    EXPECT_EQ(torso->getOpacity(), 200);
    EXPECT_TRUE(torso->isVisible());
    // The game hides and dims it; frames 0-3 hold opacity 200 and visibility.
    torso->setOpacity(10);
    torso->setVisible(false);
    stepFrames(3);  // frame 2
    EXPECT_EQ(torso->getOpacity(), 10);
    EXPECT_FALSE(torso->isVisible());
    stepFrames(3);  // frame 4: the opacity tweens towards 40
    // 200 at frame 3 less one frame of the tween, 40, gives 160, which overwrites the game's 10.
    // The timeline does not change visibility here, so the game's hidden state survives.
    EXPECT_EQ(torso->getOpacity(), 160);
    EXPECT_FALSE(torso->isVisible());
    // A new play applies its values afresh.
    torso->setVisible(false);
    doll->getAnimation()->play("fade");
    EXPECT_TRUE(torso->isVisible());
    EXPECT_EQ(torso->getOpacity(), 200);
    // A bone without a timeline in the movement keeps what the game set.
    display(doll, "hand")->setOpacity(33);
    doll->getAnimation()->play("wave");
    stepFrames(5);
    EXPECT_EQ(display(doll, "hand")->getOpacity(), 33);
}

TEST_F(ArmatureTest, SkinTextureCanBeReplacedFromAFile) {
    Armature* doll = addDoll();
    auto* skin = dynamic_cast<engine::Skin*>(display(doll, "torso"));
    ASSERT_TRUE(skin);
    skin->setTexture("EngineTests/green_circle.png");
    ASSERT_TRUE(skin->getTexture());
    EXPECT_EQ(skin->getContentSize(), Size(50.f, 50.f));
    // Playing must not rebuild the skin or put back the picture named in the file: same node and
    // same size after 10 steps.
    doll->getAnimation()->play("spin");
    stepFrames(10);
    EXPECT_EQ(dynamic_cast<engine::Skin*>(display(doll, "torso")), skin);
    EXPECT_EQ(skin->getContentSize(), Size(50.f, 50.f));
}

TEST_F(ArmatureTest, DisplaysDrawInBoneOrderAndHiddenOnesDoNot) {
    Armature* doll = addDoll(Vec2(200.f, 300.f));
    engine::RefPtr<engine::Canvas> canvas(engine::Canvas::create(640, 960));
    auto drawn = [&](Vec2 p) {
        canvas->clear(engine::Color4B(0, 0, 0, 255));
        canvas->drawScene(runningScene());
        return canvas->getPixelAtPoint(p);
    };
    auto isRed = [](engine::Color4B c) { return c.r > 150 && c.g < 100 && c.b < 100; };
    auto isGreen = [](engine::Color4B c) { return c.g > 150 && c.r < 100 && c.b < 100; };
    auto isYellow = [](engine::Color4B c) { return c.r > 150 && c.g > 150 && c.b < 100; };
    // The torso (red) lies around the origin. The arm (yellow, z 1) lies 100 points to the right
    // under the hand (green, z 2).
    EXPECT_TRUE(isRed(drawn(Vec2(190.f, 290.f))));
    // With the doll at (200, 300) the arm covers x 290 to 310 and y 270 to 330. The point (300,
    // 310) lies on both arm and hand, so hiding the hand uncovers the yellow arm.
    EXPECT_TRUE(isGreen(drawn(Vec2(300.f, 310.f))));
    display(doll, "hand")->setVisible(false);
    EXPECT_TRUE(isYellow(drawn(Vec2(300.f, 310.f))));
    display(doll, "torso")->setVisible(false);
    EXPECT_EQ(drawn(Vec2(190.f, 290.f)), engine::Color4B(0, 0, 0, 255));
}

}  // namespace
}  // namespace test
}  // namespace clinic
