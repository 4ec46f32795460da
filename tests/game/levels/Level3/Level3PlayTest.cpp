// The knee surgery's first scene played as a player plays it: every tool of its bar in the bar's
// order, by touches, then the finish pop-up and its confirmation, which stacks the bone scene.
#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "libs/ClipLayer.h"
#include "libs/QZTouchableSprite.h"
#include "tests/game/levels/Level3/Level3Fixture.h"

namespace level3_test {
namespace {

using Level3PlayTest = Level3Fixture;

engine::SpriteFrame* frame(const char* name) {
    return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
}

TEST_F(Level3PlayTest, EveryToolInBarOrderThenTheFinishPopupStacksTheBoneScene) {
    ASSERT_NE(openScene(), nullptr);
    const std::vector<std::string> order = {"x_ray", "icepack", "knife", "scissors1", "scissors2"};
    ASSERT_EQ(m_level->getToolCount(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(m_level->getToolAt(i)->getName(), order[i]);
    ToolPageControl* toolBar = bar(tool("x_ray"));
    ASSERT_NE(toolBar, nullptr);
    engine::Sprite* incision = m_level->getIncision();
    ASSERT_NE(incision, nullptr);
    EXPECT_EQ(incision->getOpacity(), 0);

    // The x-ray picture plays over the knee; the tool is done when it has gone.
    useTool("x_ray");
    ASSERT_NE(find("Level3_x_ray"), nullptr);
    step(3.2);
    EXPECT_EQ(find("Level3_x_ray"), nullptr);
    expectDone("x_ray", 1);
    EXPECT_TRUE(tool("x_ray")->isVisible());
    settle();
    EXPECT_EQ(toolBar->getCurPageIndex(), 1);

    // The ice pack rubs both swellings away; the patient winces while it is held.
    QZTool* ice = tool("icepack");
    ASSERT_EQ(ice->getBoneRectCount(), 2);
    dragTool(ice, center(ice->getBoneRect("swelling_1")), 50, false);
    EXPECT_EQ(bodyMovement(), "hurt");
    EXPECT_EQ(bodyDisplay("swelling_1")->getOpacity(), 0);
    touchUp(center(ice->getBoneRect("swelling_1")));
    stepFrames(1);
    EXPECT_EQ(bodyMovement(), "default");
    // The tool is back in the bar before it is taken again.
    step(1.2);
    useTool("icepack", 50);
    EXPECT_EQ(bodyDisplay("swelling_2")->getOpacity(), 0);
    expectDone("icepack", 2);
    settle();
    EXPECT_EQ(toolBar->getCurPageIndex(), 2);

    // The knife shows the guide line and lays the scalpel at the top of the cut; a downward drag
    // of the scalpel cuts until the cut is longer than the incision picture.
    useTool("knife");
    ASSERT_TRUE(m_level->getGuideClip()->isVisible());
    namespaceQZ::QZTouchableSprite* scalpel = m_level->getScalpel();
    ASSERT_NE(scalpel, nullptr);
    EXPECT_FALSE(tool("knife")->isVisible());
    EXPECT_FLOAT_EQ(incision->getScale(), 0.f);
    EXPECT_EQ(incision->getOpacity(), 255);
    const float height = incision->getContentSize().height;
    stroke(worldCenter(scalpel), Vec2(0, -(height + 20)), 30);
    EXPECT_EQ(find("Level3_scalpel"), nullptr);
    EXPECT_FLOAT_EQ(incision->getScale(), 1.f);
    expectDone("knife", 3);
    EXPECT_TRUE(tool("knife")->isVisible());
    EXPECT_EQ(bodyMovement(), "default");
    EXPECT_FLOAT_EQ(m_level->getCutDistance(), 0.f);
    settle();
    EXPECT_EQ(toolBar->getCurPageIndex(), 3);

    // The first blade is laid beside the cut.
    useTool("scissors1");
    ASSERT_NE(m_level->getFirstBlade(), nullptr);
    expectDone("scissors1", 4);
    settle();

    // The second blade: both part, the incision opens and the scene finishes 0.9 s later.
    const float cutX = tool("scissors2")->getBoneRects().begin()->second.getMidX();
    useTool("scissors2");
    ASSERT_NE(m_level->getSecondBlade(), nullptr);
    step(0.8);
    EXPECT_EQ(finishPopup(), nullptr);
    EXPECT_NE(incision->getSpriteFrame(), frame("needle1.png"));
    step(0.2);
    EXPECT_EQ(incision->getSpriteFrame(), frame("needle1.png"));
    EXPECT_FLOAT_EQ(incision->getScale(), 1.f);
    // Laid 5 beside the middle of the cut, each has moved 5 further out.
    EXPECT_NEAR(m_level->getFirstBlade()->getPositionX(), cutX + 5 - 5, 0.01f);
    EXPECT_NEAR(m_level->getSecondBlade()->getPositionX(), cutX - 5 + 5, 0.01f);
    expectDone("scissors2", 5);
    EXPECT_TRUE(m_level->isGameFinish());

    confirmFinish();
    Level3_2* next = stacked<Level3_2>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getEntry(), m_level);
    EXPECT_EQ(m_level->getParent(), runningScene());
    EXPECT_TRUE(m_level->isVisible());
    EXPECT_TRUE(Level3::IsAllGameFinished);
    // The closed cut line, as the closing scene expects it; the bruise has gone.
    EXPECT_EQ(incision->getSpriteFrame(), frame("needle0.png"));
    EXPECT_EQ(incision->getOpacity(), 255);
    EXPECT_FALSE(bodyDisplay(Level3::kHiddenBone)->isVisible());
    EXPECT_EQ(m_level->getFirstBlade(), nullptr);
}

}  // namespace
}  // namespace level3_test
