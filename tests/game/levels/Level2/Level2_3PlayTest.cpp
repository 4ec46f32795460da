// The heart work played as a player plays it: the fourteen tools of its bar in the bar's order, by
// touches, then the finish pop-up and its confirmation, which stacks the closing scene.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "tests/game/levels/Level2/Level2_3Fixture.h"

namespace level2_test {
namespace {

class Level2_3PlayTest : public Level2_3Fixture {
protected:
    // The picture of a laid part has its top-left corner at (minX, maxY) of the tool's
    // rectangle moved by offset.
    void expectLaid(int index, const Rect& target, const Vec2& offset) {
        engine::Sprite* part = m_heart->getPart(index);
        ASSERT_NE(part, nullptr) << index;
        const Rect box = worldBox(part);
        EXPECT_NEAR(box.getMinX(), target.getMinX() + offset.x, 0.01) << index;
        EXPECT_NEAR(box.getMaxY(), target.getMaxY() + offset.y, 0.01) << index;
        EXPECT_TRUE(part->isVisible()) << index;
    }
    // Uses a tool whose one rectangle is its bone's; answers that rectangle.
    Rect place(const std::string& name) {
        QZTool* t = heartTool(name);
        if (!t) return Rect();
        const Rect r = t->getBoneRect(t->getBoneName());
        useHeartTool(name);
        return r;
    }
    bool vesselsVisible() const {
        for (const char* b : {"Layer7", "Layer8", "Layer9", "Layer10"})
            if (!heartDisplay(b) || !heartDisplay(b)->isVisible()) return false;
        return true;
    }
    bool vesselsHidden() const {
        for (const char* b : {"Layer7", "Layer8", "Layer9", "Layer10"})
            if (!heartDisplay(b) || heartDisplay(b)->isVisible()) return false;
        return true;
    }
};

TEST_F(Level2_3PlayTest, EveryToolInBarOrderThenTheFinishPopupStacksTheClosingScene) {
    ASSERT_NE(openHeartScene(), nullptr);
    const std::vector<std::string> order = {"greenClip", "yellowClip", "redClip",  "blueClip", "greenPipe",
                                            "yellowPipe", "redPipe",   "bluePipe", "scissors", "heart",
                                            "tube1",      "tube2",     "tube3",    "tube4"};
    ASSERT_EQ(m_heart->getToolCount(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(m_heart->getToolAt(i)->getName(), order[i]);
    ToolPageControl* pages = bar();
    ASSERT_NE(pages, nullptr);
    engine::Sprite* cover = m_heart->getHeartCover();
    ASSERT_NE(cover, nullptr);
    const Vec2 coverHome = cover->getPosition();

    // Four clips close the vessels; they count as one tool. The blue one takes the vessels away.
    const Rect green = place("greenClip");
    expectLaid(0, green, Vec2(-5, 25));
    EXPECT_FALSE(heartTool("greenClip")->isVisible());
    EXPECT_EQ(m_heart->getDoneToolCount(), 0);
    settle();
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    expectLaid(1, place("yellowClip"), Vec2(-10, 0));
    settle();
    place("redClip");
    settle();
    EXPECT_TRUE(vesselsVisible());
    expectLaid(3, place("blueClip"), Vec2(-10, 0));
    EXPECT_TRUE(vesselsHidden());
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    settle();

    // Four pipes: the monitor comes up with the first and changes with each.
    EXPECT_EQ(m_heart->getMonitor(), nullptr);
    place("greenPipe");
    engine::Sprite* monitor = m_heart->getMonitor();
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(monitor->getPosition(), Vec2(50, 200));
    EXPECT_EQ(monitor->getLocalZOrder(), 50);
    settle();
    for (const char* pipe : {"yellowPipe", "redPipe"}) {
        const auto* before = monitor->getTexture();
        place(pipe);
        EXPECT_NE(monitor->getTexture(), before) << pipe;
        settle();
    }
    expectLaid(7, place("bluePipe"), Vec2(-68, 0));
    EXPECT_EQ(m_heart->getDoneToolCount(), 2);
    settle();

    // The scissors cut; the plate comes, takes the old heart and goes back.
    place("scissors");
    ASSERT_NE(m_heart->getScissors(), nullptr);
    EXPECT_FALSE(heartTool("scissors")->isVisible());
    EXPECT_EQ(heartTool("scissors")->getBoneRectCount(), 1);
    step(1.1);
    EXPECT_EQ(m_heart->getScissors(), nullptr);
    EXPECT_EQ(m_heart->getDoneToolCount(), 3);
    engine::Sprite* plate = m_heart->getPlate();
    ASSERT_NE(plate, nullptr);
    const Vec2 plateHome = plate->getPosition();
    step(1.0);
    EXPECT_NEAR(cover->getPosition().x, coverHome.x + 20, 0.01);
    EXPECT_NEAR(cover->getPosition().y, coverHome.y - 40, 0.01);
    step(1.0);
    EXPECT_TRUE(logContains("Plate move end"));
    EXPECT_FALSE(cover->isVisible());
    EXPECT_NE(plate->getChildByName("Level2_3_old_heart"), nullptr);
    step(1.6);
    EXPECT_EQ(plate->getPosition(), plateHome);

    // The new heart: the vessels and the cover come back, clips and pipes go, and the monitor.
    place("heart");
    EXPECT_TRUE(vesselsVisible());
    EXPECT_TRUE(cover->isVisible());
    EXPECT_NEAR(cover->getPosition().x, coverHome.x, 0.01);
    EXPECT_NEAR(cover->getPosition().y, coverHome.y, 0.01);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(m_heart->getPart(i)->isVisible()) << i;
    EXPECT_EQ(m_heart->getMonitor(), nullptr);
    EXPECT_EQ(find("Level2_3_monitor"), nullptr);
    EXPECT_EQ(m_heart->getDoneToolCount(), 4);
    settle();

    // Four tubes; the last one finishes the scene after 1 s.
    expectLaid(8, place("tube1"), Vec2(0, 0));
    settle();
    place("tube2");
    settle();
    place("tube3");
    settle();
    expectLaid(11, place("tube4"), Vec2(-20, 20));
    EXPECT_EQ(m_heart->getDoneToolCount(), 5);
    EXPECT_FALSE(heartTool("tube4")->isVisible());
    step(0.8);
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.4);
    FinishLayer* popup = finishPopup();
    ASSERT_NE(popup, nullptr);
    int rewards = 0;
    for (int k = 1; k <= 5; ++k) rewards += CustomLevelLayer::getToolReward("level2_3", k);
    EXPECT_EQ(popup->getEarnedCoins(), rewards);
    step(4.5);
    for (int k = 1; k <= 5; ++k) {
        engine::Node* mark = find("icon_done_" + std::to_string(k));
        ASSERT_NE(mark, nullptr) << k;
        EXPECT_TRUE(mark->isVisible()) << k;
    }

    engine::Node* ok = find("btn_ok");
    ASSERT_NE(ok, nullptr);
    tapAt(worldCenter(ok));
    stepFrames(2);

    // The closing scene stands on this one, with the second scene's pointer; the parts are gone.
    Level2_4* next = closingScene();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getLevel2_2(), m_second);
    EXPECT_EQ(m_heart->getParent(), runningScene());
    EXPECT_TRUE(Level2::IsAllGameFinished);
    for (int i = 0; i < Level2_3::kPartCount; ++i) EXPECT_EQ(m_heart->getPart(i), nullptr) << i;
    EXPECT_EQ(find("Level2_3_tube4"), nullptr);
    EXPECT_FALSE(m_heart->getHeart()->isVisible());
}

}  // namespace
}  // namespace level2_test
