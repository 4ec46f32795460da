// The scene played as a player plays it: every tool of its bar in the bar's order, by touches,
// then the finish pop-up and its confirmation, which stacks the next scene.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "levels/CustomLevelLayerPopups.h"
#include "levels/Level2/Level2_2.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/Level2/Level2Fixture.h"

namespace level2_test {
namespace {

class Level2PlayTest : public Level2Fixture {
protected:
    FinishLayer* finishPopup() const {
        for (engine::Node* child : m_level->getChildren())
            if (auto* popup = dynamic_cast<FinishLayer*>(child)) return popup;
        return nullptr;
    }
    Level2_2* nextScene() const {
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* next = dynamic_cast<Level2_2*>(child)) return next;
        return nullptr;
    }
    int donePlays() const {
        const auto files = audioFiles("playEffect");
        return static_cast<int>(std::count(files.begin(), files.end(), "Sounds/Public/done.mp3"));
    }
    // A tool that is done: no rectangle left, disabled, counted.
    void expectDone(const std::string& name, int count) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getBoneRectCount(), 0) << name;
        EXPECT_FALSE(t->isEnable()) << name;
        EXPECT_EQ(m_level->getDoneToolCount(), count) << name;
    }
};

TEST_F(Level2PlayTest, EveryToolInBarOrderThenTheFinishPopupStacksTheNextScene) {
    ASSERT_NE(openScene(), nullptr);
    const std::vector<std::string> order = {"hat", "cloth", "syringe", "icepack", "light"};
    ASSERT_EQ(m_level->getToolCount(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(m_level->getToolAt(i)->getName(), order[i]);
    auto* bar = dynamic_cast<ToolPageControl*>(find("hat")->getParent()->getParent());
    ASSERT_NE(bar, nullptr);

    // The cap goes on the head: the hair is tucked away.
    useTool("hat");
    expectDone("hat", 1);
    EXPECT_FALSE(tool("hat")->isVisible());
    ASSERT_NE(find("Level2_hat"), nullptr);
    for (const char* hair : {"hair_4", "hair_5", "Layer2"}) EXPECT_FALSE(display(hair)->isVisible()) << hair;
    EXPECT_TRUE(tool("cloth")->isEnable());
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 1);

    // The drape covers the gown.
    useTool("cloth");
    expectDone("cloth", 2);
    ASSERT_NE(find("Level2_cloth"), nullptr);
    EXPECT_FALSE(display("body_1")->isVisible());
    EXPECT_FALSE(display("bra")->isVisible());
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 2);

    // The syringe comes on screen, waits for three taps on its plunger and leaves.
    useTool("syringe");
    ASSERT_NE(m_level->getSyringe(), nullptr);
    EXPECT_FALSE(tool("syringe")->isVisible());
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "hurt");
    giveInjection();
    EXPECT_EQ(m_level->getSyringe(), nullptr);
    expectDone("syringe", 3);
    EXPECT_TRUE(tool("syringe")->isVisible());
    EXPECT_FALSE(display("syringe_0")->isVisible());
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "default");
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 3);

    // The ice pack rubs the swelling away, two steps of opacity a move.
    useTool("icepack", 140);
    EXPECT_EQ(display("swelling")->getOpacity(), 0);
    expectDone("icepack", 4);
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "default");
    settle();
    EXPECT_EQ(bar->getCurPageIndex(), 4);

    // The lamp over the heart ends the scene without a done sound of its own.
    const int doneSounds = donePlays();
    useTool("light");
    expectDone("light", 5);
    EXPECT_FALSE(tool("light")->isVisible());
    ASSERT_NE(m_level->getLightSprite(), nullptr);
    EXPECT_EQ(donePlays(), doneSounds);
    EXPECT_EQ(donePlays(), 4);
    EXPECT_EQ(finishPopup(), nullptr);

    // The finish pop-up: the five tools with their rewards, all marked done; no way back.
    step(0.6);
    FinishLayer* popup = finishPopup();
    ASSERT_NE(popup, nullptr);
    int rewards = 0;
    for (int k = 1; k <= 5; ++k) rewards += CustomLevelLayer::getToolReward("level2_1", k);
    EXPECT_GT(rewards, 0);
    EXPECT_EQ(popup->getEarnedCoins(), rewards);
    step(4.5);
    for (int k = 1; k <= 5; ++k) {
        engine::Node* mark = find("icon_done_" + std::to_string(k));
        ASSERT_NE(mark, nullptr) << k;
        EXPECT_TRUE(mark->isVisible()) << k;
        EXPECT_FLOAT_EQ(mark->getScale(), 1.f) << k;
    }
    engine::Node* sixth = find("rewards_6");
    ASSERT_NE(sixth, nullptr);
    EXPECT_FALSE(sixth->getParent()->isVisible());
    engine::Node* close = find("btn_close");
    EXPECT_TRUE(close == nullptr || !close->isVisible());

    engine::Node* ok = find("btn_ok");
    ASSERT_NE(ok, nullptr);
    tapAt(worldCenter(ok));
    stepFrames(2);

    // The next scene stands on this one, in the same scene; this layer keeps the cap and drape.
    Level2_2* next = nextScene();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(m_level->getParent(), runningScene());
    EXPECT_TRUE(Level2::IsAllGameFinished);
    EXPECT_EQ(m_level->getLightSprite(), nullptr);
    EXPECT_NE(find("Level2_hat"), nullptr);
    EXPECT_NE(find("Level2_cloth"), nullptr);
    EXPECT_EQ(finishPopup(), nullptr);
}

}  // namespace
}  // namespace level2_test
