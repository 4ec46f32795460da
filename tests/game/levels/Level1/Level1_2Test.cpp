// The second scene played by touches: the x-ray over the entry layer's body, the magnet's zoom
// and its sheet of iron, the scalpel's incision and the drain, then the hand-over.
#include <string>
#include <vector>

#include "engine/render/AnimationCache.h"
#include "engine/render/Sprite.h"
#include "levels/Level1/Level1_3.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/Level1/Level1Fixture.h"

namespace level1_test {
namespace {

class Level1_2Test : public Level1Fixture {
protected:
    engine::Node* scalpel() const { return find("Level1_2_scalpel"); }
    // The scalpel dragged by a finger from its middle by `delta` in `moves` moves.
    void dragScalpel(const Vec2& delta, int moves) {
        ASSERT_NE(scalpel(), nullptr);
        stroke(worldCenter(scalpel()), delta, moves);
    }
    // The magnet's zoom and its pull of the sheet of iron, to its done step.
    void useMagnet() {
        useTool("magnet");
        step(2.5);
    }
};

TEST_F(Level1_2Test, TheSceneIsBuiltOnTheEntryLayersBody) {
    ASSERT_NE(openSecondScene(), nullptr);
    const std::vector<std::string> order = {"xray", "magnet", "knife", "intrathoracic_drain"};
    ASSERT_EQ(m_second->getToolCount(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(m_second->getToolAt(i)->getName(), order[i]);
    // The x-ray's target is the bra of the body below; the other three aim at the wound.
    engine::Bone* bra = m_level->getBody()->getBone("bra");
    // (The body breathes: its boxes move by a few points.)
    const Rect xrayTarget = tool("xray")->getBoneRect("bra");
    EXPECT_NEAR(xrayTarget.getMidX(), bra->getDisplayWorldBox().getMidX(), 6.f);
    EXPECT_NEAR(xrayTarget.getMidY(), bra->getDisplayWorldBox().getMidY(), 6.f);
    ASSERT_NE(m_second->getWound(), nullptr);
    const Rect wound = m_second->getWound()->getBoundingBox();
    const Rect woundWorld = tool("magnet")->getBoneRect("hurt");
    EXPECT_NEAR(woundWorld.getMidX(), 477.f, 0.5f);
    EXPECT_NEAR(woundWorld.getMidY(), 756.f, 0.5f);
    EXPECT_NEAR(woundWorld.size.width, wound.size.width, 0.5f);
    // The close-up waits hidden with its closed incision.
    ASSERT_NE(m_second->getCloseUp(), nullptr);
    EXPECT_FALSE(m_second->getCloseUp()->isVisible());
    ASSERT_NE(m_second->getIncision(), nullptr);
    EXPECT_FALSE(m_second->getIncision()->isVisible());
    EXPECT_FLOAT_EQ(m_second->getIncision()->getScale(), 0.f);
    EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation(Level1_2::kXRayAnimation), nullptr);
}

TEST_F(Level1_2Test, EveryToolByTouchesThenTheFinishStacksTheThirdScene) {
    ASSERT_NE(openSecondScene(), nullptr);
    auto* bar = dynamic_cast<ToolPageControl*>(tool("xray")->getParent()->getParent());
    ASSERT_NE(bar, nullptr);
    clearAudio();

    // X-ray: five frames of 0.4 s over the chest with the looping sound, then 1.1 s more.
    useTool("xray");
    ASSERT_NE(find("Level1_2_xray"), nullptr);
    EXPECT_FALSE(tool("xray")->isVisible());
    EXPECT_EQ(effectCount(Level1_2::kXRaySound), 1);
    step(2.9);
    EXPECT_NE(find("Level1_2_xray"), nullptr);
    step(0.3);
    EXPECT_EQ(find("Level1_2_xray"), nullptr);
    EXPECT_EQ(m_second->getDoneToolCount(), 1);
    EXPECT_TRUE(tool("xray")->isVisible());
    EXPECT_FALSE(audioFiles("stopAllEffects").empty() && audioFiles("stopEffect").empty());
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 1);

    // Magnet: its first touch zooms into the chest; the sheet of iron flies to the magnet.
    engine::Armature* body = m_level->getBody();
    useTool("magnet");
    EXPECT_TRUE(m_second->isMagnetStarted());
    ASSERT_NE(find("Level1_2_sheet_iron"), nullptr);
    ASSERT_NE(find("Level1_2_magnet"), nullptr);
    step(0.8);
    EXPECT_FALSE(body->isVisible());
    EXPECT_FLOAT_EQ(body->getScale(), 1.6f);
    EXPECT_NEAR(body->getPositionY(), 1100.f, 0.5f);
    EXPECT_TRUE(m_second->getCloseUp()->isVisible());
    step(1.7);
    EXPECT_EQ(find("Level1_2_sheet_iron"), nullptr);
    EXPECT_EQ(find("Level1_2_magnet"), nullptr);
    EXPECT_EQ(effectCount("Sounds/Level1/Metal_hit.mp3"), 1);
    EXPECT_EQ(m_second->getDoneToolCount(), 2);
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 2);

    // Knife: the scalpel appears at the wound and opens the incision as it is dragged right.
    useTool("knife");
    ASSERT_NE(scalpel(), nullptr);
    EXPECT_TRUE(m_second->getIncision()->isVisible());
    EXPECT_FALSE(tool("knife")->isVisible());
    dragScalpel(Vec2(130, 0), 13);
    EXPECT_EQ(scalpel(), nullptr);
    EXPECT_FLOAT_EQ(m_second->getIncision()->getScale(), 1.f);
    EXPECT_EQ(m_second->getDoneToolCount(), 3);
    EXPECT_TRUE(tool("knife")->isVisible());
    EXPECT_FLOAT_EQ(m_second->getKnifeDragSum(), 0.f);
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 3);

    // Drain: placed, it runs for its animation; 1 s after its end the finish pop-up opens.
    const int doneSounds = donePlays();
    useTool("intrathoracic_drain");
    auto* drain = findAs<engine::Armature>("Level1_2_drain");
    ASSERT_NE(drain, nullptr);
    EXPECT_FALSE(tool("intrathoracic_drain")->isVisible());
    step(0.3);
    EXPECT_EQ(effectCount("Sounds/Level1/mechine_buzz.mp3"), 1);
    for (int i = 0; i < 600 && !drain->getAnimation()->isComplete(); ++i) stepFrames(1);
    ASSERT_TRUE(drain->getAnimation()->isComplete());
    step(0.45);
    EXPECT_NE(find("Level1_2_drain"), nullptr);
    EXPECT_EQ(m_second->getDoneToolCount(), 3);
    step(0.1);
    EXPECT_EQ(find("Level1_2_drain"), nullptr);
    EXPECT_EQ(m_second->getDoneToolCount(), 4);
    EXPECT_EQ(donePlays(), doneSounds);
    step(0.4);
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.1);
    ASSERT_NE(finishPopup(), nullptr);
    step(4.5);
    engine::Node* ok = find("btn_ok");
    ASSERT_NE(ok, nullptr);
    tapAt(worldCenter(ok));
    stepFrames(2);

    Level1_3* third = stackedLayer<Level1_3>();
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(m_second->isVisible());
    EXPECT_EQ(m_second->getParent(), runningScene());
    EXPECT_TRUE(Level1::IsAllGameFinished);
}

TEST_F(Level1_2Test, TheZoomRunsOnceAndItsArrowsOnlyForAHeldMagnet) {
    ASSERT_NE(openSecondScene(), nullptr);
    passTool("xray");
    QZTool* magnet = tool("magnet");
    engine::Armature* body = m_level->getBody();
    // Released before the zoom ends: the close-up comes without arrows.
    touchDown(grip(magnet));
    stepFrames(1);
    step(0.4);
    touchUp(grip(magnet));
    stepFrames(1);
    EXPECT_TRUE(m_second->isMagnetStarted());
    step(0.8);
    EXPECT_TRUE(m_second->getCloseUp()->isVisible());
    EXPECT_FALSE(body->isVisible());
    EXPECT_TRUE(m_second->getIndicatorLayer()->getChildren().empty());
    const Vec2 zoomed = body->getPosition();

    // A second hold of the magnet only shows the arrows at the wound.
    touchDown(grip(magnet));
    stepFrames(1);
    step(0.5);
    EXPECT_FALSE(m_second->getIndicatorLayer()->getChildren().empty());
    step(1.0);
    EXPECT_EQ(body->getPosition(), zoomed);
    EXPECT_FLOAT_EQ(body->getScale(), 1.6f);
    touchUp(grip(magnet));
    stepFrames(1);
}

TEST_F(Level1_2Test, TheScalpelCutsOnlyRightwardAlongItsSlope) {
    ASSERT_NE(openSecondScene(), nullptr);
    passTool("xray");
    passTool("magnet");
    useTool("knife");
    ASSERT_NE(scalpel(), nullptr);
    const Vec2 start = scalpel()->getPosition();

    // Leftward strokes do nothing.
    dragScalpel(Vec2(-60, 0), 6);
    EXPECT_EQ(scalpel()->getPosition(), start);
    EXPECT_FLOAT_EQ(m_second->getKnifeDragSum(), 0.f);
    EXPECT_FLOAT_EQ(m_second->getIncision()->getScale(), 0.f);

    // A touch away from the scalpel is not taken.
    stroke(worldCenter(scalpel()) + Vec2(0, 200), Vec2(60, 0), 6);
    EXPECT_EQ(scalpel()->getPosition(), start);

    // Rightward: 0.23 up per point right; the incision grows linearly up to 114 points.
    dragScalpel(Vec2(57, 0), 3);
    EXPECT_NEAR(scalpel()->getPositionX() - start.x, 57.f, 0.01f);
    EXPECT_NEAR(scalpel()->getPositionY() - start.y, 57.f * 0.23f, 0.01f);
    EXPECT_NEAR(m_second->getIncision()->getScale(), 0.5f, 0.001f);
    dragScalpel(Vec2(57, 0), 3);
    EXPECT_NEAR(m_second->getIncision()->getScale(), 1.f, 0.001f);
    ASSERT_NE(scalpel(), nullptr);
    EXPECT_TRUE(tool("knife")->getParent() != nullptr);
    EXPECT_EQ(m_second->getDoneToolCount(), 2);
    dragScalpel(Vec2(6, 0), 2);
    EXPECT_EQ(m_second->getDoneToolCount(), 3);
    EXPECT_EQ(scalpel(), nullptr);
    EXPECT_FALSE(tool("knife")->isEnable());
}

TEST_F(Level1_2Test, WithoutTheXRayPicturesTheScanEndsAtOnce) {
    ASSERT_NE(openSecondScene(), nullptr);
    engine::AnimationCache::getInstance()->removeAnimation(Level1_2::kXRayAnimation);
    clearAudio();
    useTool("xray");
    EXPECT_TRUE(logContains(Level1_2::kXRayAnimation));
    EXPECT_EQ(find("Level1_2_xray"), nullptr);
    EXPECT_EQ(m_second->getDoneToolCount(), 1);
    EXPECT_TRUE(tool("xray")->isVisible());
    EXPECT_EQ(effectCount(Level1_2::kXRaySound), 0);
    EXPECT_TRUE(tool("magnet")->isEnable());
}

TEST_F(Level1_2Test, SkipBeforeTheMagnetLeavesTheBodyAndClearsTheFlag) {
    ASSERT_NE(openSecondScene(), nullptr);
    engine::Armature* body = m_level->getBody();
    useTool("xray");
    step(0.5);
    // The skip button's way, in the middle of the x-ray.
    m_second->setGameFinish(true, 0.f);
    stepFrames(1);
    clearAudio();
    m_second->skip();
    stepFrames(2);
    EXPECT_FALSE(Level1::IsAllGameFinished);
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(body->getPosition(), Vec2(320, 700));
    EXPECT_FLOAT_EQ(body->getScale(), 1.f);
    // The x-ray's loop ends with the scene.
    EXPECT_FALSE(audioFiles("stopEffect").empty());
    EXPECT_EQ(find("Level1_2_xray"), nullptr);
    step(4.0);
    EXPECT_EQ(m_second->getDoneToolCount(), 0);
    ASSERT_NE(stackedLayer<Level1_3>(), nullptr);
    EXPECT_FALSE(m_second->isVisible());
}

}  // namespace
}  // namespace level1_test
