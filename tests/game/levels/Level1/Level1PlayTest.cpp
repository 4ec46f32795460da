// The first scene played as a player plays it: every tool of its bar in the bar's order, by
// touches, then the finish pop-up and its confirmation, which stacks the second scene.
#include <string>
#include <vector>

#include "engine/skeleton/ArmatureDataManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/Level1/Level1Fixture.h"

namespace level1_test {
namespace {

class Level1PlayTest : public Level1Fixture {
protected:
    void expectDone(const std::string& name, int count) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getBoneRectCount(), 0) << name;
        EXPECT_FALSE(t->isEnable()) << name;
        EXPECT_EQ(m_level->getDoneToolCount(), count) << name;
    }
};

TEST_F(Level1PlayTest, TheCreatorTableBuildsTheEntrySceneAfterItsLoads) {
    ASSERT_NE(openScene(), nullptr);
    EXPECT_EQ(CustomLevelLayer::getCurrentLevelIndex(), 0);
    EXPECT_EQ(CustomLevelLayer::getCurrentModelIndex(), kModel);
    EXPECT_TRUE(Level1::IsAllGameFinished);
    EXPECT_EQ(m_level->getBodyFile(), Level1::kBodyFile);
    ASSERT_NE(m_level->getBody(), nullptr);
    EXPECT_EQ(m_level->getBody()->getPosition(), Vec2(320, 700));
    EXPECT_EQ(bodyMovement(), "default");
    EXPECT_FALSE(bodyDisplay("heart")->isVisible());
    EXPECT_FALSE(bodyDisplay("syringe_0")->isVisible());
    const std::vector<std::string> order = {"scissors", "bbstethoscope", "bottle", "syringe"};
    ASSERT_EQ(m_level->getToolCount(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(m_level->getToolAt(i)->getName(), order[i]);
    EXPECT_TRUE(tool("scissors")->isEnable());
    EXPECT_FALSE(tool("bbstethoscope")->isEnable());
    // The defibrillator waits on its first frame beside the patient.
    namespaceQZ::QZArmature* defibrillator = m_level->getDefibrillator();
    ASSERT_NE(defibrillator, nullptr);
    EXPECT_EQ(defibrillator->getParent(), m_level->getToolsLayer());
    EXPECT_EQ(defibrillator->getPosition(), Vec2(100, 450));
    EXPECT_TRUE(defibrillator->getAnimation()->isPause());
    EXPECT_EQ(defibrillator->getAnimation()->getCurrentFrameIndex(), 0);
    // The loading picture has gone and the cross promotion was asked for once the loads ended.
    EXPECT_EQ(m_level->getLoadingCount(), 0);
}

TEST_F(Level1PlayTest, EveryToolInBarOrderThenTheFinishPopupStacksTheSecondScene) {
    ASSERT_NE(openScene(), nullptr);
    auto* bar = dynamic_cast<ToolPageControl*>(tool("scissors")->getParent()->getParent());
    ASSERT_NE(bar, nullptr);

    // Scissors: the lash comes, waits on frame 15 and cuts as it is dragged down.
    useTool("scissors");
    namespaceQZ::QZArmature* lash = m_level->getLash();
    ASSERT_NE(lash, nullptr);
    EXPECT_FALSE(tool("scissors")->isVisible());
    EXPECT_EQ(lash->getAnimation()->getCurrentFrameIndex(), 15);
    EXPECT_TRUE(lash->getAnimation()->isPause());
    dragLash(220);
    EXPECT_EQ(m_level->getLash(), nullptr);
    expectDone("scissors", 1);
    EXPECT_TRUE(tool("scissors")->isVisible());
    EXPECT_EQ(bodyMovement(), "default_2");
    EXPECT_EQ(donePlays(), 0);
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 1);
    // The stethoscope waits while the defibrillator is in use.
    EXPECT_FALSE(tool("bbstethoscope")->isVisible());
    EXPECT_FALSE(tool("bbstethoscope")->isEnable());

    // Defibrillator: the first tap brings it to the chest, the second shocks.
    useDefibrillator();
    EXPECT_EQ(m_level->getDefibrillator(), nullptr);
    EXPECT_EQ(m_level->getDoneToolCount(), 2);
    EXPECT_EQ(donePlays(), 1);
    EXPECT_TRUE(tool("bbstethoscope")->isVisible());
    EXPECT_TRUE(tool("bbstethoscope")->isEnable());

    // Stethoscope: it listens over the heart, then a second later it is done.
    useTool("bbstethoscope");
    ASSERT_NE(find("Level1_stethoscope"), nullptr);
    ASSERT_NE(find("Level1_chest_piece"), nullptr);
    EXPECT_FALSE(bodyDisplay("heart")->isVisible());
    step(3.5);
    EXPECT_EQ(find("Level1_stethoscope"), nullptr);
    EXPECT_EQ(find("Level1_chest_piece"), nullptr);
    expectDone("bbstethoscope", 3);
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 2);

    // Bottle: taking it slides the plate in; on the plate it stays for the syringe.
    QZTool* bottle = tool("bottle");
    touchDown(grip(bottle));
    stepFrames(1);
    touchMove(grip(bottle) + Vec2(0, 30));
    step(0.6);
    ASSERT_NE(m_level->getPlate(), nullptr);
    ASSERT_EQ(bottle->getBoneRectCount(), 1);
    const Rect plate = bottle->getBoneRect("plate");
    EXPECT_NEAR(plate.getMaxY(), 400.f, 0.5f);
    for (int i = 1; i <= 10; ++i) {
        touchMove(lerp(grip(bottle) + Vec2(0, 30), center(plate), i / 10.f));
        stepFrames(1);
    }
    touchUp(center(plate));
    stepFrames(1);
    expectDone("bottle", 4);
    ASSERT_NE(find("Level1_bottle"), nullptr);
    EXPECT_EQ(find("Level1_bottle")->getParent(), m_level->getPlate());
    EXPECT_EQ(tool("syringe")->getBoneRectCount(), 1);
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 3);

    // Syringe: it draws from the bottle; the needle tube stops three times for a tap.
    useTool("syringe");
    ASSERT_NE(m_level->getNeedleTube(), nullptr);
    EXPECT_FALSE(tool("syringe")->isVisible());
    EXPECT_FALSE(bodyDisplay("syringe_0")->isVisible());
    giveInjection();
    EXPECT_EQ(m_level->getNeedleTube(), nullptr);
    EXPECT_EQ(effectCount("Levels/VoiceOver/13.mp3"), 1);
    expectDone("syringe", 5);
    EXPECT_TRUE(tool("syringe")->isVisible());
    EXPECT_EQ(bodyMovement(), "default_2");

    // The finish pop-up shows the scene's four tools with their rewards.
    step(0.6);
    FinishLayer* popup = finishPopup();
    ASSERT_NE(popup, nullptr);
    int rewards = 0;
    for (int k = 1; k <= 4; ++k) rewards += CustomLevelLayer::getToolReward("level1_1", k);
    EXPECT_EQ(popup->getEarnedCoins(), rewards);
    step(4.5);
    engine::Node* ok = find("btn_ok");
    ASSERT_NE(ok, nullptr);
    tapAt(worldCenter(ok));
    stepFrames(2);

    // The second scene stands on this one, in the same scene; this layer stays with its plate.
    Level1_2* next = stackedLayer<Level1_2>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getEntry(), m_level);
    EXPECT_EQ(m_level->getParent(), runningScene());
    EXPECT_TRUE(m_level->isVisible());
    EXPECT_TRUE(Level1::IsAllGameFinished);
    EXPECT_NE(m_level->getPlate(), nullptr);
    EXPECT_EQ(bodyMovement(), "default_2");
    EXPECT_EQ(m_level->getToolAt(0)->getParent(), nullptr);
}

}  // namespace
}  // namespace level1_test
