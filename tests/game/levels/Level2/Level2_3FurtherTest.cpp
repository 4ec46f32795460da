// The heart work's further tools (knife, dash cuts, saw, arthroscope, scissor halves, bone
// fixing), offered by a tools file of the test data ("heartfurther") with a heart that has their
// bones.
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "tests/game/levels/Level2/Level2_3Fixture.h"

namespace level2_test {
namespace {

// Runs the heart work scene with a bar that offers its further tools, one group of tools per test.
// SetUp picks the data, openHeartScene builds the stack with or without a second scene to borrow
// the cut picture from, and reach jumps to a tool without playing those before it. After that a
// drag starts the step, the clock is stepped to points inside and past its animation, and the
// bones' displays, the helper nodes and the done count are compared. Because reach skips tools,
// the done count holds just the tools a test has really used.
class Level2_3FurtherTest : public Level2_3Fixture {
protected:
    // The base fixture is set up first and the data is switched after it, but still before a test
    // opens its scene, because the bar is built from that data.
    void SetUp() override {
        Level2_3Fixture::SetUp();
        useData("heartfurther");
    }
    // Makes a later tool of the bar usable now and shows its page, as if the bar had come to it.
    void reach(const std::string& name) {
        QZTool* t = heartTool(name);
        ASSERT_NE(t, nullptr) << name;
        t->setEnable(true);
        // Page lists are indexed from 0 while scrollToPage counts from 1, so a tool in list 2
        // needs page 3. Without a bar the loop is skipped and the tool is just enabled.
        for (int page = 0; bar() && page < bar()->getPageCount(); ++page)
            for (Tool* onPage : bar()->getPageTools()[static_cast<std::size_t>(page)])
                if (onPage == t) bar()->scrollToPage(page + 1, 0.f, nullptr);
        stepFrames(2);
    }
    // A finger on `from` moving by `delta` in `moves` equal moves, then lifting.
    void stroke(const Vec2& from, const Vec2& delta, int moves) {
        touchDown(from);
        stepFrames(1);
        // Each point is worked out from the start and not added up, so rounding does not pile up:
        // a delta of (0, 60) in 6 moves gives y offsets 10, 20 and so on to 60. The frame after
        // each touch lets the scene act on it.
        for (int i = 1; i <= moves; ++i) {
            touchMove(from + Vec2(delta.x * i / moves, delta.y * i / moves));
            stepFrames(1);
        }
        touchUp(from + delta);
        stepFrames(1);
    }
    // The view that zooms is reached as the parent of the heart cover, so the cover must exist
    // when this is called.
    engine::Node* background() const { return m_heart->getHeartCover()->getParent(); }
};

TEST_F(Level2_3FurtherTest, TheKnifeCutsWithDownwardStrokesOnly) {
    ASSERT_NE(openHeartScene(), nullptr);
    engine::Sprite* scar = m_heart->getScar();
    ASSERT_NE(scar, nullptr) << "the second scene lends its cut picture";
    useHeartTool("knife");
    QZTool* knifeTool = heartTool("knife");
    // The bar tool hides and its rectangle is used up as soon as the knife is laid on. The step
    // itself ends much later, when the cut has its full length.
    EXPECT_FALSE(knifeTool->isVisible());
    EXPECT_EQ(knifeTool->getBoneRectCount(), 0);
    engine::Node* knife = find("Level2_3_knife");
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(scar->isVisible());
    // The cut is already visible but has scale 0; the strokes make it grow from there.
    EXPECT_FLOAT_EQ(scar->getScale(), 0.f);

    // Upward and sideways strokes change nothing.
    const Vec2 start = knife->getPosition();
    // One grab point serves the first three strokes, because the knife has not moved before the
    // third.
    const Vec2 grab = worldCenter(knife);
    stroke(grab, Vec2(0, 60), 6);
    stroke(grab, Vec2(80, 0), 4);
    EXPECT_EQ(knife->getPosition(), start);
    EXPECT_FLOAT_EQ(m_heart->getCutLength(), 0.f);

    // Downward strokes lengthen the cut until it is as long as the picture.
    const float height = scar->getContentSize().height;
    // The scale is the cut length divided by the picture's height. With a height of 400 this
    // stroke of 200 gives a cut of 200, a scale of 0.5 and a knife 200 lower.
    stroke(grab, Vec2(0, -height / 2), 5);
    EXPECT_NEAR(m_heart->getCutLength(), height / 2, 0.01);
    EXPECT_NEAR(scar->getScale(), 0.5f, 0.001);
    EXPECT_NEAR(knife->getPosition().y, start.y - height / 2, 0.01);
    EXPECT_EQ(m_heart->getDoneToolCount(), 0);
    // The knife has moved, so its centre is measured again. The extra 10 makes sure that the full
    // length is reached, and the scale must still end at 1.
    stroke(worldCenter(knife), Vec2(0, -height / 2 - 10), 5);
    EXPECT_EQ(find("Level2_3_knife"), nullptr);
    EXPECT_FLOAT_EQ(scar->getScale(), 1.f);
    ASSERT_NE(m_heart->getLine(), nullptr);
    EXPECT_FALSE(m_heart->getLine()->isVisible());
    EXPECT_TRUE(knifeTool->isVisible());
    // The length goes back to 0 when the cut is complete, while the scar keeps its full scale.
    EXPECT_FLOAT_EQ(m_heart->getCutLength(), 0.f);
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    EXPECT_TRUE(heartTool("boneknife")->isEnable());
}

TEST_F(Level2_3FurtherTest, WithoutACutPictureTheKnifeStepStillEnds) {
    // Without a second scene there is no picture to lend, so the scar is null from the start.
    ASSERT_NE(openHeartScene(false), nullptr);
    EXPECT_EQ(m_heart->getScar(), nullptr);
    useHeartTool("knife");
    // With nothing to lengthen, no knife is laid on and the step counts at once, so the bar can go
    // on to the next tool.
    EXPECT_EQ(find("Level2_3_knife"), nullptr);
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    EXPECT_TRUE(heartTool("boneknife")->isEnable());
}

TEST_F(Level2_3FurtherTest, DashCutsGoLineByLineAndTheLastMovesOnByTwoTools) {
    ASSERT_NE(openHeartScene(false), nullptr);
    // Without a cut picture the knife is done at once and the bar comes to the dash cuts.
    useHeartTool("knife");
    step(0.6);
    QZTool* boneknife = heartTool("boneknife");
    // Kept as the base for the index checks at the end of the second line.
    const int before = m_heart->getCurrentToolIndex();
    ASSERT_EQ(boneknife->getBoneRectCount(), 1);

    // The first line gives the tool the second one.
    const Rect dash1 = boneknife->getBoneRect("dash_1");
    useHeartTool("boneknife");
    EXPECT_EQ(heartBone("dash_1")->getDisplayIndex(), 0);
    // The count is still 1 because the second line's rectangle has taken the place of the first.
    // It is the world box of that line's bone.
    EXPECT_EQ(boneknife->getBoneRectCount(), 1);
    EXPECT_EQ(boneknife->getBoneRect("dash_2"), heartBone("dash_2")->getDisplayWorldBox());
    engine::Node* cutter = find("Level2_3_boneknife");
    ASSERT_NE(cutter, nullptr);
    EXPECT_EQ(cutter->getParent(), m_heart->getToolsLayer());
    // The cutter starts centred over the line and 100 above its top edge, in the layer's own
    // space. A line spanning x 300 to 340 with its top at 500 gives the world point (320, 600).
    EXPECT_EQ(cutter->getPosition(),
              m_heart->getToolsLayer()->convertToNodeSpace(Vec2(dash1.getMidX(), dash1.getMaxY() + 100)));
    EXPECT_FALSE(boneknife->isVisible());
    step(1.1);
    EXPECT_EQ(find("Level2_3_boneknife"), nullptr);
    // The bone changes its picture when the cutter's run has ended. The tool returns, but the done
    // count still holds the knife alone, as the second line is left.
    EXPECT_EQ(heartBone("up_bone")->getDisplayIndex(), 1);
    EXPECT_TRUE(boneknife->isVisible());
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);

    // The second line, sawn sideways, finishes the tool: a switch and the done step's own switch
    // pass over the next tool to the one after it, each giving its tool the selected look.
    QZTool* passed = m_heart->getToolAt(static_cast<std::size_t>(before + 1));
    ASSERT_EQ(passed, heartTool("boneknife_3"));
    ASSERT_NE(passed->m_pSelectSprite->getSpriteFrame(), nullptr);
    // The two looks must differ beforehand, or the later check that they are the same would prove
    // nothing.
    EXPECT_NE(passed->m_pNormalSprite->getSpriteFrame(), passed->m_pSelectSprite->getSpriteFrame());
    useHeartTool("boneknife");
    ASSERT_NE(find("Level2_3_boneknife"), nullptr);
    EXPECT_FLOAT_EQ(find("Level2_3_boneknife")->getRotation(), 90.f);
    step(1.1);
    EXPECT_EQ(heartBone("up_bone")->getDisplayIndex(), 2);
    EXPECT_EQ(m_heart->getDoneToolCount(), 2);
    // With 1 as the index before, the passed tool is at 2 and the saw at 3, where the bar now
    // stands. Both are enabled, so the passed one can still be used.
    EXPECT_EQ(m_heart->getCurrentToolIndex(), before + 2);
    EXPECT_EQ(m_heart->getToolAt(static_cast<std::size_t>(before + 2)), heartTool("saw"));
    EXPECT_TRUE(heartTool("boneknife_3")->isEnable());
    EXPECT_TRUE(heartTool("saw")->isEnable());
    EXPECT_EQ(passed->m_pNormalSprite->getSpriteFrame(), passed->m_pSelectSprite->getSpriteFrame());
    EXPECT_EQ(heartTool("saw")->m_pNormalSprite->getSpriteFrame(),
              heartTool("saw")->m_pSelectSprite->getSpriteFrame());

    // Any other line is sanded.
    reach("boneknife_3");
    useHeartTool("boneknife_3");
    ASSERT_NE(find("Level2_3_sander"), nullptr);
    step(1.1);
    EXPECT_EQ(heartBone("down_bone")->getDisplayIndex(), 1);
    EXPECT_EQ(heartBone("dash_3")->getDisplayIndex(), 0);
    EXPECT_EQ(m_heart->getDoneToolCount(), 3);
}

TEST_F(Level2_3FurtherTest, WithoutTheSanderTheLineIsCutAtOnce) {
    ASSERT_NE(openHeartScene(false), nullptr);
    // Removed after opening, so the scene is built as usual and just the sander cannot be made
    // when the line is reached.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(Level2_3::kSanderFile);
    reach("boneknife_3");
    useHeartTool("boneknife_3");
    EXPECT_EQ(find("Level2_3_sander"), nullptr);
    // No time is stepped before this check: without the sander's run there is nothing to wait for,
    // and the bone changes at once.
    EXPECT_EQ(heartBone("down_bone")->getDisplayIndex(), 1);
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    EXPECT_TRUE(heartTool("boneknife_3")->isVisible());
}

TEST_F(Level2_3FurtherTest, TheSawFadesEachBoneReusesItsBladeAndFinishes) {
    ASSERT_NE(openHeartScene(false), nullptr);
    reach("saw");
    QZTool* saw = heartTool("saw");
    ASSERT_EQ(saw->getBoneRectCount(), 2);
    // The rectangle is taken from the tool when the blade starts, so it is copied first.
    const Rect first = saw->getBoneRect("sawn_1");
    useHeartTool("saw");
    engine::Armature* blade = m_heart->getBoneKnife();
    ASSERT_NE(blade, nullptr);
    // The blade sits 35 right of the rectangle's centre and 60 below it: a centre of (300, 400)
    // gives the world point (335, 340).
    EXPECT_EQ(blade->getPosition(),
              m_heart->getToolsLayer()->convertToNodeSpace(Vec2(first.getMidX() + 35, first.getMidY() - 60)));
    EXPECT_FALSE(saw->isVisible());
    EXPECT_EQ(saw->getBoneRectCount(), 1);
    // A moment inside the fade. Opacity strictly between 0 and 255 shows that the bone fades
    // gradually and does not vanish in one step.
    step(0.55);
    const int midway = heartDisplay("sawn_1")->getOpacity();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 255);
    step(0.8);
    EXPECT_EQ(heartDisplay("sawn_1")->getOpacity(), 0);
    // The blade is hidden between runs and not removed, so the pointer held here stays good for
    // the second run.
    EXPECT_FALSE(blade->isVisible());
    EXPECT_TRUE(saw->isVisible());
    EXPECT_EQ(m_heart->getDoneToolCount(), 0);

    useHeartTool("saw");
    // The same pointer shows that the second run uses the first blade again.
    EXPECT_EQ(m_heart->getBoneKnife(), blade);
    EXPECT_TRUE(blade->isVisible());
    step(1.4);
    // The last bone ends the blade's use, so the local pointer must not be followed after this.
    EXPECT_EQ(m_heart->getBoneKnife(), nullptr);
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    // The tool counts first and the finish popup follows a little later, so it is looked for both
    // before and after the next 0.6 s.
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.6);
    EXPECT_NE(finishPopup(), nullptr);
}

TEST_F(Level2_3FurtherTest, TheArthroscopeZoomsIntoTheInsideView) {
    ASSERT_NE(openHeartScene(false), nullptr);
    reach("inside");
    const Rect r = heartTool("inside")->getBoneRect("inside_spot");
    useHeartTool("inside");
    engine::Node* scope = find("Level2_3_arthroscope");
    ASSERT_NE(scope, nullptr);
    // The anchor is turned into world space because the rectangle is in world space; the scope's
    // own position would be relative to its parent.
    EXPECT_EQ(scope->convertToWorldSpace(scope->getAnchorPointInPoints()), Vec2(r.getMidX(), r.getMidY()));
    EXPECT_FALSE(heartTool("inside")->isVisible());
    // The texture before the zoom is kept to show that the background picture is exchanged. The
    // cast relies on the background being a sprite.
    const auto* closed = static_cast<engine::Sprite*>(background())->getTexture();
    step(0.6);
    EXPECT_EQ(find("Level2_3_arthroscope"), nullptr);
    // The zoom is checked after the scope has gone, so the two waits cover the steps one after the
    // other.
    step(1.0);
    EXPECT_FLOAT_EQ(background()->getScale(), 2.f);
    EXPECT_NE(static_cast<engine::Sprite*>(background())->getTexture(), closed);
    EXPECT_TRUE(m_heart->getHeart()->isVisible());
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
}

TEST_F(Level2_3FurtherTest, TheScissorHalvesOpenTheCutThenTheViewZooms) {
    ASSERT_NE(openHeartScene(), nullptr);
    engine::Sprite* scar = m_heart->getScar();
    ASSERT_NE(scar, nullptr) << "the second scene lends its cut picture";
    reach("scissors_1");
    // Both rectangles are read before either half is used, as they are needed later for the start
    // positions.
    const Rect leftCut = heartTool("scissors_1")->getBoneRect("cut_left");
    const Rect rightCut = heartTool("scissors_2")->getBoneRect("cut_right");
    useHeartTool("scissors_1");
    ASSERT_NE(m_heart->getScissorsLeft(), nullptr);
    // The first half counts as done as soon as it is laid. It stays in place until the second half
    // joins it.
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    EXPECT_FALSE(heartTool("scissors_1")->isEnable());
    reach("scissors_2");

    // The knife step was jumped over, so the test shows the cut itself.
    scar->setVisible(true);
    // The middle is measured before the second half is laid, because that step changes the scar's
    // anchor point.
    const Vec2 middle = scar->convertToWorldSpace(
        Vec2(scar->getContentSize().width / 2, scar->getContentSize().height / 2));
    useHeartTool("scissors_2");
    engine::Sprite* left = m_heart->getScissorsLeft();
    engine::Sprite* right = m_heart->getScissorsRight();
    ASSERT_NE(right, nullptr);
    engine::Node* layer = m_heart->getToolsLayer();
    const Vec2 leftStart = layer->convertToNodeSpace(Vec2(leftCut.getMidX() - 10, leftCut.getMidY()));
    const Vec2 rightStart = layer->convertToNodeSpace(Vec2(rightCut.getMidX() - 10, rightCut.getMidY()));
    // The cut turns about its middle, which stays where it was.
    EXPECT_EQ(scar->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Changing an anchor alone would shift the picture, so the position has to be adjusted with
    // it. The anchor's world point must equal the middle measured earlier.
    EXPECT_NEAR(scar->convertToWorldSpace(scar->getAnchorPointInPoints()).x, middle.x, 0.01);
    EXPECT_NEAR(scar->convertToWorldSpace(scar->getAnchorPointInPoints()).y, middle.y, 0.01);
    // The cut opens sideways: it starts narrow in x while y is already at full scale.
    EXPECT_LT(scar->getScaleX(), 0.2f);
    EXPECT_FLOAT_EQ(scar->getScaleY(), 1.f);
    step(0.95);
    // The halves move apart by different distances, 50 to the left and 65 to the right, each from
    // a point 10 left of its rectangle's centre.
    EXPECT_EQ(left->getPosition(), leftStart + Vec2(-50, 0));
    EXPECT_EQ(right->getPosition(), rightStart + Vec2(65, 0));
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_FALSE(scar->isVisible());
    step(1.1);
    EXPECT_FLOAT_EQ(background()->getScale(), 2.f);
    EXPECT_EQ(m_heart->getDoneToolCount(), 2);
}

TEST_F(Level2_3FurtherTest, BoneFixingEndsTheSceneWithAnyNailOfTheOtherNames) {
    ASSERT_NE(openHeartScene(false), nullptr);
    reach("bone_fixed_1");
    useHeartTool("bone_fixed_1");
    EXPECT_EQ(heartBone("fix")->getDisplayIndex(), 1);
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    // The tool counts at once, but the heart's movement changes after a short delay, so it is
    // checked on both sides of the 0.55 s wait.
    EXPECT_NE(m_heart->getHeart()->getAnimation()->getCurrentMovementID(), "downbone");
    step(0.55);
    EXPECT_EQ(m_heart->getHeart()->getAnimation()->getCurrentMovementID(), "downbone");

    // Its first of two nails is not done, yet the scene finishes 0.5 s later.
    reach("bone_fixed_2");
    useHeartTool("bone_fixed_2");
    EXPECT_EQ(heartBone("nail_1")->getDisplayIndex(), 1);
    EXPECT_EQ(heartTool("bone_fixed_2")->getBoneRectCount(), 1);
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    EXPECT_TRUE(m_heart->isFinishStarted());
    // The two waits enclose the 0.5 s mark: no popup at 0.45 s, a popup at 0.55 s.
    step(0.45);
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.1);
    EXPECT_NE(finishPopup(), nullptr);
}

TEST_F(Level2_3FurtherTest, BoneFixingOfAnOtherNameOnItsLastNailCountsTheToolWithTheDoneSound) {
    ASSERT_NE(openHeartScene(false), nullptr);
    reach("bone_fixed_2");
    QZTool* nails = heartTool("bone_fixed_2");
    ASSERT_EQ(nails->getBoneRectCount(), 2);
    // Taking the second nail away by hand makes the first the last one left. The done count is
    // read after this, so the removal cannot be mistaken for the step.
    nails->removeBoneRect("nail_2");
    const int count = m_heart->getDoneToolCount();
    // Cleared so that exactly one done sound can be asked for below.
    clearAudio();
    useHeartTool("bone_fixed_2");
    EXPECT_EQ(heartBone("nail_1")->getDisplayIndex(), 1);
    EXPECT_EQ(nails->getBoneRectCount(), 0);
    EXPECT_EQ(m_heart->getDoneToolCount(), count + 1);
    EXPECT_EQ(plays("Sounds/Public/done.mp3"), 1);
    EXPECT_TRUE(m_heart->isFinishStarted());
}

}  // namespace
}  // namespace level2_test
