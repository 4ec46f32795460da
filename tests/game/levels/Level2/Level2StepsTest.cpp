// The tool steps one by one, their edge cases, the build and the hand-over. Steps that the pack's
// bar does not offer (mask, x-ray) come from a tools file of the test data ("steps").
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/AnimationCache.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "levels/Level2/Level2_2.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "tests/game/levels/Level2/Level2Fixture.h"

namespace level2_test {
namespace {

// Opens the first scene of the level, drags tools by touches and steps the clock, then reads the
// outcome from the done count, the remaining rectangles, the scene graph and the recorded audio
// calls. A test that needs other data calls useData before openScene, since the bar is built from
// the data on opening. Tools later in the bar start disabled, so a test either plays the earlier
// ones or calls setEnable(true) itself. The dressing pictures run as one parameterised test over a
// small table. Tests that leave the scene set m_level to null, because the layer goes with its
// scene.
constexpr const char* kXRaySound = "Sounds/Level3/xray.mp3";

class Level2StepsTest : public Level2Fixture {
protected:
    // The id of the last effect started from file, 0 when none.
    unsigned lastEffect(const std::string& file, bool loop) const {
        // The whole log is scanned without stopping at a match, so a later start overwrites an
        // earlier one. The loop flag must match too, which keeps a one-shot play of the same file
        // from being taken for the loop.
        unsigned id = 0;
        for (const engine::AudioCall& call : audioCalls())
            if (call.op == "playEffect" && call.file == file && call.loop == loop) id = call.id;
        return id;
    }
    // An extra rectangle far from the patient keeps a tool from being done.
    static void keepUnfinished(QZTool* t) { t->addRect("zz_extra", Rect(600, 20, 10, 10)); }
    // The bar tool of that name (registered or not), found in the scene graph.
    QZTool* barTool(const std::string& name) const { return findAs<QZTool>(name); }
};

TEST_F(Level2StepsTest, BuildsThePatientAndTheBarOnceTheLoadsHaveEnded) {
    // This test makes the layer by hand instead of through openScene, because it looks at the
    // state before the layer stands in a running scene.
    m_level = dynamic_cast<Level2*>(CustomLevelLayer::getLevelLayer(1, 0));
    ASSERT_NE(m_level, nullptr);
    // Data loaded before is dropped so that the scene loads it afresh.
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(Level2::kBodyFile));
    m_level->loadResourcesAsync();
    // The file was loaded a moment ago, so false here shows that the call itself dropped it and
    // that the new load has not ended yet.
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isFileLoaded(Level2::kBodyFile));
    EXPECT_EQ(m_level->getBody(), nullptr);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(m_level);
    runScene(scene);
    // The loads end after an unknown number of frames, so the loop stops at the first frame with a
    // body. The limit of 120 turns a load that does not end into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 120 && !m_level->getBody(); ++i) stepFrames(1);
    ASSERT_NE(m_level->getBody(), nullptr);
    EXPECT_EQ(m_level->getLoadingCount(), 0);

    engine::Armature* body = m_level->getBody();
    EXPECT_EQ(body->getPosition(), Vec2(320, 750));
    EXPECT_EQ(body->getAnimation()->getCurrentMovementID(), "default");
    EXPECT_FALSE(display("syringe_0")->isVisible());
    EXPECT_FALSE(display("heart")->isVisible());
    ASSERT_EQ(m_level->getToolCount(), 5u);
    // Each tool is bound to its bone; only the first one is enabled.
    for (std::size_t i = 0; i < 5; ++i) {
        QZTool* t = m_level->getToolAt(i);
        // This has to be an ASSERT: the next line dereferences begin(), which is not allowed on an
        // empty container.
        ASSERT_EQ(t->getBoneRectCount(), 1) << t->getName();
        EXPECT_EQ(t->getBoneRects().begin()->first, t->getBoneName());
        EXPECT_EQ(t->isEnable(), i == 0) << t->getName();
    }
    EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation(Level2::kXRayAnimation), nullptr);

    // Leaving for good drops what the scene loaded.
    runEmptyScene();
    // The layer went with its scene, so the pointer is cleared before more frames run.
    m_level = nullptr;
    stepFrames(3);
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isFileLoaded(Level2::kBodyFile));
    EXPECT_FALSE(engine::ArmatureDataManager::getInstance()->isFileLoaded(Level2::kSyringeFile));
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation(Level2::kXRayAnimation), nullptr);
}

TEST_F(Level2StepsTest, WithoutItsLayoutTheSceneBuildsNothing) {
    // The data must be switched before the scene opens. The layer itself is still made and opened,
    // so the test expects a non-null scene that stays empty.
    useData("badlayout");
    ASSERT_NE(openScene(), nullptr);
    EXPECT_EQ(m_level->getBody(), nullptr);
    EXPECT_EQ(m_level->getToolCount(), 0u);
    EXPECT_EQ(find("hat"), nullptr);
}

TEST_F(Level2StepsTest, MaskAndXRayFromAnotherBarAndASixthToolStaysOut) {
    useData("steps");
    ASSERT_NE(openScene(), nullptr);
    ASSERT_EQ(m_level->getToolCount(), 5u);
    // The sixth tool stands in the scene graph but is not registered with the level. It is
    // therefore found through barTool, while getToolByName gives null for it.
    QZTool* sixth = barTool("hat");
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(m_level->getToolByName("hat"), nullptr);
    EXPECT_EQ(sixth->getBoneRectCount(), 0);
    EXPECT_FALSE(sixth->isEnable());

    // The rectangle is read before the tool is used, because a used rectangle is taken from the
    // tool.
    const Rect head = tool("mask")->getBoneRect("head");
    useTool("mask");
    ASSERT_NE(m_level->getMaskSprite(), nullptr);
    // With y growing upward, a sprite's top-left corner in its own space is (0, height). For a
    // head rectangle with its left edge at 200 and its top edge at 900, the corner must land at
    // (240, 775).
    const Vec2 topLeft = m_level->getMaskSprite()->convertToWorldSpace(
        Vec2(0, m_level->getMaskSprite()->getContentSize().height));
    EXPECT_NEAR(topLeft.x, head.getMinX() + 40, 0.01);
    EXPECT_NEAR(topLeft.y, head.getMaxY() - 125, 0.01);
    EXPECT_EQ(m_level->getDoneToolCount(), 1);
    settle();

    // The x-ray picture plays with its looping sound, stays 1.1 s after its frames and goes.
    useTool("x_ray");
    engine::Node* picture = find("Level2_x_ray");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), m_level->getToolsLayer());
    const unsigned loop = lastEffect(kXRaySound, true);
    ASSERT_NE(loop, 0u);
    EXPECT_TRUE(engine::AudioEngine::isEffectPlaying(loop));
    // While the picture plays the tool is hidden and the count still holds the mask alone. The
    // x-ray counts when its picture has gone.
    EXPECT_FALSE(tool("x_ray")->isVisible());
    EXPECT_EQ(m_level->getDoneToolCount(), 1);
    // Three frames plus the hold time is the full life of the picture; the extra 0.1 s keeps the
    // check from falling on the boundary.
    step(3 * Level2::kXRayFrameDelay + Level2::kXRayHold + 0.1);
    EXPECT_EQ(find("Level2_x_ray"), nullptr);
    EXPECT_FALSE(engine::AudioEngine::isEffectPlaying(loop));
    EXPECT_EQ(m_level->getDoneToolCount(), 2);
    EXPECT_TRUE(tool("icepack")->isEnable());
}

TEST_F(Level2StepsTest, XRayWithRectanglesLeftStopsItsLoopAndComesBack) {
    useData("steps");
    ASSERT_NE(openScene(), nullptr);
    useTool("mask");
    settle();
    // The extra rectangle must be added before the drag, so that the tool still has one left when
    // the picture ends.
    keepUnfinished(tool("x_ray"));
    useTool("x_ray");
    const unsigned loop = lastEffect(kXRaySound, true);
    ASSERT_NE(loop, 0u);
    step(3 * Level2::kXRayFrameDelay + Level2::kXRayHold + 0.1);
    EXPECT_FALSE(engine::AudioEngine::isEffectPlaying(loop));
    EXPECT_TRUE(tool("x_ray")->isVisible());
    // The rectangle left is the extra one; the x-ray's own was used up. The tool is back on the
    // bar and the done count stays at 1, for the mask.
    EXPECT_EQ(tool("x_ray")->getBoneRectCount(), 1);
    EXPECT_EQ(m_level->getDoneToolCount(), 1);
}

TEST_F(Level2StepsTest, XRayWithoutItsAnimationIsDoneAtOnce) {
    useData("steps");
    ASSERT_NE(openScene(), nullptr);
    useTool("mask");
    settle();
    // Opening the scene puts the animation into the cache, so it can be taken out only after that.
    engine::AnimationCache::getInstance()->removeAnimation(Level2::kXRayAnimation);
    useTool("x_ray");
    EXPECT_EQ(find("Level2_x_ray"), nullptr);
    EXPECT_EQ(lastEffect(kXRaySound, true), 0u);
    // No time is stepped between the drag and this check: without a picture to wait for, the step
    // counts at once and makes 2 with the mask.
    EXPECT_EQ(m_level->getDoneToolCount(), 2);
    EXPECT_TRUE(tool("icepack")->isEnable());
}

TEST_F(Level2StepsTest, SkippingDuringTheXRayEndsItsLoop) {
    useData("steps");
    ASSERT_NE(openScene(), nullptr);
    useTool("mask");
    settle();
    useTool("x_ray");
    const unsigned loop = lastEffect(kXRaySound, true);
    ASSERT_TRUE(engine::AudioEngine::isEffectPlaying(loop));
    // The skip comes while the picture is still up, so the usual end of the x-ray has not stopped
    // the loop yet.
    m_level->skip();
    stepFrames(1);
    EXPECT_FALSE(engine::AudioEngine::isEffectPlaying(loop));
    EXPECT_EQ(find("Level2_x_ray"), nullptr);
    // The mask is taken off for the next scene.
    EXPECT_EQ(m_level->getMaskSprite(), nullptr);
    EXPECT_EQ(find("Level2_mask"), nullptr);
    EXPECT_FALSE(Level2::IsAllGameFinished);
}

TEST_F(Level2StepsTest, LeavingDuringTheXRayEndsItsLoop) {
    useData("steps");
    ASSERT_NE(openScene(), nullptr);
    useTool("mask");
    settle();
    useTool("x_ray");
    const unsigned loop = lastEffect(kXRaySound, true);
    ASSERT_TRUE(engine::AudioEngine::isEffectPlaying(loop));
    // Nothing is skipped here: leaving the scene alone has to stop the sound, or the loop would
    // play on into the next scene. The id was copied to a local, so it can be checked without the
    // layer.
    runEmptyScene();
    m_level = nullptr;
    EXPECT_FALSE(engine::AudioEngine::isEffectPlaying(loop));
}

TEST_F(Level2StepsTest, SyringeIgnoresEarlyTapsAndComesOnlyOnce) {
    ASSERT_NE(openScene(), nullptr);
    QZTool* syringe = tool("syringe");
    syringe->setEnable(true);
    keepUnfinished(syringe);
    // This second extra rectangle spans 420 to 460 on both axes and is the target of the later
    // drag to its centre, (440, 440). The one from keepUnfinished only holds the tool open.
    syringe->addRect("syringe_extra", Rect(420, 420, 40, 40));
    useTool("syringe");
    namespaceQZ::QZArmature* first = m_level->getSyringe();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(m_level->isSyringeReady());

    // During the approach a tap on the plunger does nothing and falls through.
    tapAt(plungerPoint());
    EXPECT_EQ(first->getAnimation()->getCurrentMovementID(), "default_1");
    EXPECT_FALSE(m_level->isSyringeReady());
    // One second is enough for the approach to end; from then on a tap on the plunger counts.
    step(1.0);
    EXPECT_TRUE(m_level->isSyringeReady());

    // A second entry while the syringe is on screen: no second syringe, the tool hides again.
    syringe->setVisible(true);
    dragTool(syringe, Vec2(440, 440));
    EXPECT_EQ(m_level->getSyringe(), first);
    EXPECT_FALSE(syringe->isVisible());
    // A missing rectangle reads as zero-sized, so a width of 40 shows that the refused entry did
    // not use the rectangle up.
    EXPECT_EQ(syringe->getBoneRect("syringe_extra").size.width, 40.f);
    // The same pointer from getSyringe would not rule out a second armature left on the layer, so
    // the children are counted as well.
    int syringes = 0;
    for (engine::Node* child : m_level->getToolsLayer()->getChildren())
        if (dynamic_cast<namespaceQZ::QZArmature*>(child)) ++syringes;
    EXPECT_EQ(syringes, 1);

    // One tap plays on to the first stop, where a tap waits again.
    tapAt(plungerPoint());
    EXPECT_FALSE(m_level->isSyringeReady());
    EXPECT_EQ(first->getAnimation()->getCurrentMovementID(), "action");
    // This tap falls while the movement is running, so it must neither pause it nor count as
    // ready.
    tapAt(plungerPoint());
    EXPECT_FALSE(first->getAnimation()->isPause());
    step(0.6);
    EXPECT_TRUE(first->getAnimation()->isPause());
    EXPECT_TRUE(m_level->isSyringeReady());
}

TEST_F(Level2StepsTest, SyringeMarkShowsAgainOnTheNextPress) {
    ASSERT_NE(openScene(), nullptr);
    QZTool* syringe = tool("syringe");
    syringe->setEnable(true);
    // A press that ends short of the spot leaves the mark transparent.
    dragTool(syringe, grip(syringe) + Vec2(0, 120));
    engine::Node* mark = display("syringe_0");
    EXPECT_TRUE(mark->isVisible());
    // The mark stays visible as a node and is hidden by opacity alone, so the next press has to
    // restore the opacity and not just the visible flag.
    EXPECT_EQ(mark->getOpacity(), 0);
    step(1.0);  // the tool's way back to the bar
    // The last argument false leaves the finger down, so the mark is checked during the press. The
    // test must lift it itself at the end.
    dragTool(syringe, grip(syringe) + Vec2(0, 120), 0, false);
    EXPECT_EQ(mark->getOpacity(), 255);
    EXPECT_TRUE(mark->isVisible());
    touchUp(grip(syringe) + Vec2(0, 120));
}

TEST_F(Level2StepsTest, WithoutTheSyringeSkeletonTheInjectionCountsAsGiven) {
    ASSERT_NE(openScene(), nullptr);
    // The skeleton data is removed after opening, since the scene loads it while opening.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(Level2::kSyringeFile);
    tool("syringe")->setEnable(true);
    useTool("syringe");
    EXPECT_EQ(m_level->getSyringe(), nullptr);
    // The step counts without an injection, so a missing skeleton cannot block the level.
    EXPECT_EQ(m_level->getDoneToolCount(), 1);
    EXPECT_TRUE(tool("syringe")->isVisible());
    EXPECT_TRUE(logContains("the syringe is not loaded"));
}

TEST_F(Level2StepsTest, IcePackHurtsWhilePressedAndKeepsItsFading) {
    ASSERT_NE(openScene(), nullptr);
    QZTool* ice = tool("icepack");
    ice->setEnable(true);
    const Vec2 spot = center(ice->getBoneRect("swelling"));
    // The lambda asks the body again on each call, so the checks below see the movement of that
    // moment and not a stored one.
    const auto movement = [this] { return m_level->getBody()->getAnimation()->getCurrentMovementID(); };

    // Twenty rubbing moves fade the swelling in part, and the finger stays down so that the hurt
    // movement can be seen.
    dragTool(ice, spot, 20, false);
    EXPECT_EQ(movement(), "hurt");
    const int faded = display("swelling")->getOpacity();
    EXPECT_LT(faded, 255);
    EXPECT_GT(faded, 0);
    touchUp(spot);
    stepFrames(1);
    EXPECT_EQ(movement(), "default");
    // Lifting the finger restores the movement but not the opacity, so rubbing can go on in
    // several presses.
    EXPECT_EQ(display("swelling")->getOpacity(), faded);
    step(1.0);  // the tool's way back to the bar

    dragTool(ice, spot, 0, false);
    EXPECT_EQ(movement(), "hurt");
    touchUp(spot);
    stepFrames(1);
    // A press without rubbing leaves the swelling's rectangle in place, so the tool is not done.
    EXPECT_EQ(ice->getBoneRectCount(), 1);
    EXPECT_EQ(m_level->getDoneToolCount(), 0);
}

// The dressing: each picture's top-left corner lies at a fixed offset from the top-left corner of
// the tool's rectangle for its own bone. The mask comes from the test data's bar.
struct Dressing {
    // Names the tool to drag and also becomes the suffix of the test's name.
    const char* tool;
    const char* data;  // test-data folder of the bar, or none: the pack's
    // Node name under which the laid picture is found in the scene.
    const char* picture;
    // Offsets in world units with y upward: a positive dx moves right, a negative dy moves down
    // from the rectangle's top edge.
    float dx;
    float dy;
};

// GoogleTest finds this by argument-dependent lookup and prints the tool's name on a failure
// instead of the raw bytes of the struct. It must stay in the namespace of Dressing to be found.
void PrintTo(const Dressing& d, std::ostream* os) {
    *os << d.tool;
}

class Level2DressingTest : public Level2StepsTest, public ::testing::WithParamInterface<Dressing> {};

TEST_P(Level2DressingTest, LiesAtItsOffsetFromItsRectangle) {
    const Dressing& d = GetParam();
    // A null folder keeps the data already in use; a named one must be set before the scene opens.
    if (d.data) useData(d.data);
    ASSERT_NE(openScene(), nullptr);
    QZTool* t = tool(d.tool);
    ASSERT_NE(t, nullptr);
    t->setEnable(true);
    const Rect r = t->getBoneRect(t->getBoneName());
    // A name without a rectangle gives a zero-sized one, against which the offsets below would
    // mean nothing.
    ASSERT_GT(r.size.width, 0.f);
    useTool(d.tool);
    auto* picture = findAs<engine::Sprite>(d.picture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getLocalZOrder(), 50);
    const Vec2 topLeft = picture->convertToWorldSpace(Vec2(0, picture->getContentSize().height));
    // For the hat, with offsets 25 and -25, a rectangle with its left edge at 100 and its top edge
    // at 900 puts the corner at (125, 875).
    EXPECT_NEAR(topLeft.x, r.getMinX() + d.dx, 0.01);
    EXPECT_NEAR(topLeft.y, r.getMaxY() + d.dy, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Pictures, Level2DressingTest,
                         ::testing::Values(Dressing{"hat", nullptr, "Level2_hat", 25.f, -25.f},
                                           Dressing{"mask", "steps", "Level2_mask", 40.f, -125.f},
                                           Dressing{"cloth", nullptr, "Level2_cloth", 6.f, -55.f}),
                         [](const ::testing::TestParamInfo<Dressing>& info) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // needs unique names, so a new row needs a tool name that keeps to
                             // both.
                             return std::string(info.param.tool);
                         });

// Each move inside the swelling takes 2 of its 255 opacity: the 128th clears it and ends the tool.
TEST_F(Level2StepsTest, TheIcePackClearsTheSwellingIn128Moves) {
    ASSERT_NE(openScene(), nullptr);
    QZTool* ice = tool("icepack");
    ice->setEnable(true);
    const Vec2 spot = center(ice->getBoneRect("swelling"));
    dragTool(ice, spot, 0, false);
    engine::Node* swelling = display("swelling");
    ASSERT_NE(swelling, nullptr);
    // The drag onto the spot may already have faded the swelling, so the opacity is set back to
    // have the count start from a known value.
    swelling->setOpacity(255);
    for (int i = 1; i <= 127; ++i) {
        // Switching between 2 left and 2 right of the centre makes each touch a real move that
        // stays inside the swelling. After 127 moves 255 - 254 = 1 is left.
        touchMove(spot + Vec2(i % 2 == 0 ? 2.f : -2.f, 0.f));
        stepFrames(1);
    }
    EXPECT_EQ(swelling->getOpacity(), 1);
    EXPECT_EQ(ice->getBoneRectCount(), 1);
    EXPECT_EQ(m_level->getDoneToolCount(), 0);
    // The last move has 1 left to take, less than its usual 2, and must stop at 0. Reaching 0
    // removes the rectangle and ends the tool.
    touchMove(spot);
    stepFrames(1);
    EXPECT_EQ(swelling->getOpacity(), 0);
    EXPECT_EQ(ice->getBoneRectCount(), 0);
    EXPECT_EQ(m_level->getDoneToolCount(), 1);
    touchUp(spot);
}

TEST_F(Level2StepsTest, LampWithRectanglesLeftDoesNotFinish) {
    ASSERT_NE(openScene(), nullptr);
    QZTool* lamp = tool("light");
    lamp->setEnable(true);
    keepUnfinished(lamp);
    // Cleared so that the lamp sound found below comes from this use.
    clearAudio();
    useTool("light");
    // The heart's rectangle is used up and reads as zero-sized, while the extra one still counts.
    // That is why neither the light picture nor the finish may appear.
    EXPECT_EQ(lamp->getBoneRect("heart").size.width, 0.f);
    EXPECT_EQ(lamp->getBoneRectCount(), 1);
    EXPECT_TRUE(lamp->isVisible());
    EXPECT_EQ(m_level->getLightSprite(), nullptr);
    EXPECT_FALSE(m_level->isFinishStarted());
    const auto files = audioFiles("playEffect");
    EXPECT_NE(std::find(files.begin(), files.end(), "Sounds/Level2/light.mp3"), files.end());
}

TEST_F(Level2StepsTest, LampArrowPointsAtTheHeartOnScreen) {
    ASSERT_NE(openScene(), nullptr);
    QZTool* lamp = tool("light");
    lamp->setEnable(true);
    // The finger stays down because the arrow is looked for during the press.
    dragTool(lamp, grip(lamp) + Vec2(0, 60), 0, false);
    const Vec2 heart = bone("heart")->convertToWorldSpace(Vec2::ZERO);
    bool found = false;
    for (engine::Node* arrow : m_level->getIndicatorLayer()->getChildren()) {
        // An arrow's position is in its parent's space, so the parent converts it to world space,
        // where it can be compared with the bone's origin.
        const Vec2 at = arrow->getParent()->convertToWorldSpace(arrow->getPosition());
        // The position may differ by less than 11 on each axis, but the rotation must be exactly
        // 90.
        if (std::abs(at.x - heart.x) < 11 && std::abs(at.y - heart.y) < 11 && arrow->getRotation() == 90.f)
            found = true;
    }
    EXPECT_TRUE(found);
    touchUp(grip(lamp) + Vec2(0, 60));
}

TEST_F(Level2StepsTest, SkippedSceneClearsTheGroupFlagAndHandsOver) {
    ASSERT_NE(openScene(), nullptr);
    EXPECT_TRUE(Level2::IsAllGameFinished);
    m_level->skip();
    stepFrames(1);
    EXPECT_FALSE(Level2::IsAllGameFinished);
    // The second scene is expected beside the first one, as a child of the running scene.
    bool stacked = false;
    for (engine::Node* child : runningScene()->getChildren())
        if (dynamic_cast<Level2_2*>(child)) stacked = true;
    EXPECT_TRUE(stacked);
    // The tools are taken off their parents but stay in the level's list, so they can still be
    // reached by index after the hand-over.
    for (std::size_t i = 0; i < m_level->getToolCount(); ++i)
        EXPECT_EQ(m_level->getToolAt(i)->getParent(), nullptr);
}

}  // namespace
}  // namespace level2_test
