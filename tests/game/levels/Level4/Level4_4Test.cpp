// The dental closing scene played by touches: tweezers and cotton, suction and zoom out, ice bag
// and clock, then the group end it posts.
#include <string>

#include "engine/events/NotificationCenter.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "levels/Level4/Level4_2.h"
#include "levels/Level4/Level4_3.h"
#include "levels/Level4/Level4_4.h"
#include "tests/game/levels/Level4/Level4Fixture.h"

namespace level4_test {
namespace {

class Level4_4Test : public Level4Fixture {
protected:
    // The three scenes before it skipped at once.
    Level4_4* open() {
        if (!openScene()) return nullptr;
        m_level->skip();
        stepFrames(2);
        if (Level4_2* second = stacked<Level4_2>()) second->skip();
        stepFrames(2);
        if (Level4_3* third = stacked<Level4_3>()) third->skip();
        stepFrames(2);
        m_scene = stacked<Level4_4>();
        return m_scene;
    }
    // Tweezers onto the cotton, then (a new drag) onto the sore spot with `wipes` moves.
    void wipe(int wipes) {
        useTool("tweezers");
        step(1.0);
        dragTool(tool("c_tweezers"), aim(tool("c_tweezers"), target("c_tweezers")), wipes);
        step(1.0);
    }

    Level4_4* m_scene = nullptr;
};

TEST_F(Level4_4Test, EveryToolByTouchesThenTheFinishPostsTheGroupEnd) {
    ASSERT_NE(open(), nullptr);
    const char* order[] = {"tweezers", "cotton", "slouch", "icebag"};
    ASSERT_EQ(m_scene->getToolCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m_scene->getToolAt(i)->getName(), order[i]);
    ASSERT_NE(m_scene->getHurt(), nullptr);
    EXPECT_EQ(tool("tweezers")->getBoneRectCount(), 1);
    EXPECT_EQ(tool("cotton")->getBoneRectCount(), 0);

    // The pick-up re-skins the tweezers and aims them at the sore spot.
    useTool("tweezers");
    ASSERT_NE(tool("c_tweezers"), nullptr);
    EXPECT_FALSE(tool("cotton")->isVisible());
    EXPECT_FLOAT_EQ(m_scene->getHurt()->getOpacity(), 255);
    step(1.0);
    // 50 wiping moves leave 5 of 255; the 51st wipes it away.
    const Vec2 spot = aim(tool("c_tweezers"), target("c_tweezers"));
    dragTool(tool("c_tweezers"), spot, 0, false);
    const int first = m_scene->getHurt()->getOpacity();
    rub(spot, (first - 5) / 5);
    EXPECT_EQ(m_scene->getHurt()->getOpacity(), 5);
    EXPECT_TRUE(m_scene->getHurt()->isVisible());
    rub(spot, 1);
    EXPECT_FALSE(m_scene->getHurt()->isVisible());
    touchUp(Vec2(300, 400));
    step(1.0);
    EXPECT_EQ(m_scene->getDoneToolCount(), 2);
    EXPECT_EQ(plays("Sounds/Public/done.mp3"), 2);
    ASSERT_EQ(tool("slouch")->getBoneRectCount(), 1);

    // The suction, then the zoom back out to the whole body and the bar's turn.
    EXPECT_EQ(tool("icebag")->getBoneRectCount(), 0);
    useTool("slouch");
    step(2.2);
    EXPECT_FALSE(m_level->getHead()->isVisible());
    EXPECT_TRUE(m_level->getBody()->isVisible());
    for (int i = 0; i < 60 && m_scene->getDoneToolCount() < 3; ++i) stepFrames(1);
    EXPECT_FLOAT_EQ(m_level->getBody()->getScale(), 1.f);
    EXPECT_EQ(m_level->getBody()->getPosition(), Vec2(320, 300));
    EXPECT_EQ(m_scene->getDoneToolCount(), 3);
    // The bar is still turning.
    EXPECT_EQ(tool("icebag")->getBoneRectCount(), 0);
    step(0.4);
    EXPECT_EQ(bar()->getCurPageIndex(), 1);
    ASSERT_EQ(tool("icebag")->getBoneRectCount(), 1);

    // The ice bag and the clock; the thanks; the finish.
    useTool("icebag");
    ASSERT_NE(m_scene->getClockCover(), nullptr);
    EXPECT_NE(find("Level4_4_clock"), nullptr);
    step(2.2);
    EXPECT_EQ(plays("Sounds/voice/thankudoctor.mp3"), 1);
    EXPECT_EQ(m_scene->getDoneToolCount(), 3);
    step(1.0);
    EXPECT_EQ(m_scene->getDoneToolCount(), 4);
    EXPECT_EQ(m_scene->getClockCover(), nullptr);
    int clockStops = 0;
    for (const auto& call : audioCalls())
        if (call.op == "stopEffect") ++clockStops;
    EXPECT_GE(clockStops, 1);

    bool ended = false;
    engine::NotificationCenter::getInstance()->addObserver(
        m_scene, [&ended](engine::Ref*) { ended = true; }, Level4::kAllGameEnd);
    Level4::IsAllGameFinished = true;
    confirmFinish();
    EXPECT_TRUE(Level4::IsAllGameFinished);
    EXPECT_FALSE(ended);
    step(0.6);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(m_scene->isVisible());
    EXPECT_TRUE(logContains("------->>>>>>19"));
    engine::NotificationCenter::getInstance()->removeObserver(m_scene, Level4::kAllGameEnd);
}

TEST_F(Level4_4Test, MovingOverTheCottonBeforeThePickUpWipesNothing) {
    ASSERT_NE(open(), nullptr);
    QZTool* tweezers = tool("tweezers");
    // Held over the sore spot while still plain tweezers.
    dragTool(tweezers, worldCenter(m_scene->getHurt()), 30);
    EXPECT_EQ(m_scene->getHurt()->getOpacity(), 255);
    EXPECT_EQ(tool("c_tweezers"), nullptr);
}

TEST_F(Level4_4Test, SkippingDuringTheClockStopsItsSoundAndClearsTheFlag) {
    ASSERT_NE(open(), nullptr);
    wipe(60);
    useTool("slouch");
    step(3.2);
    useTool("icebag");
    step(0.5);
    ASSERT_NE(m_scene->getClockCover(), nullptr);
    unsigned clockId = 0;
    for (const auto& call : audioCalls())
        if (call.op == "playEffect" && call.file == "Sounds/Level4/clock.mp3") clockId = call.id;
    ASSERT_NE(clockId, 0u);
    Level4::IsAllGameFinished = true;
    m_scene->setGameFinish(true, 0.f);
    m_scene->skip();
    EXPECT_FALSE(Level4::IsAllGameFinished);
    bool stopped = false;
    for (const auto& call : audioCalls())
        if (call.op == "stopEffect" && call.id == clockId) stopped = true;
    EXPECT_TRUE(stopped);
    step(3.0);
    EXPECT_EQ(plays("Sounds/voice/thankudoctor.mp3"), 0);
}

}  // namespace
}  // namespace level4_test
