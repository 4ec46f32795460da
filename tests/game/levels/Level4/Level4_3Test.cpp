// The dental extraction scene played by touches: knife, drill, two pulls and three scrapes,
// three stitches, then the hand-over; the stroke rules and the tray.
#include <ostream>
#include <string>

#include "engine/platform/GLView.h"
#include "levels/Level4/Level4_2.h"
#include "levels/Level4/Level4_3.h"
#include "levels/Level4/Level4_4.h"
#include "libs/AdapterScreen.h"
#include "tests/game/levels/Level4/Level4Fixture.h"

namespace level4_test {
namespace {

class Level4_3Test : public Level4Fixture {
protected:
    // The two scenes before it skipped at once.
    Level4_3* open() {
        if (!openScene()) return nullptr;
        m_level->skip();
        stepFrames(2);
        if (Level4_2* second = stacked<Level4_2>()) second->skip();
        stepFrames(2);
        m_scene = stacked<Level4_3>();
        return m_scene;
    }
    // A tool from the bar into its target, then the wait until it may be taken again.
    void use(const std::string& name, double wait) {
        useTool(name);
        step(wait);
    }
    void cut() {
        use("knife", 0.1);
        engine::Node* knife = find("Level4_3_knife");
        ASSERT_NE(knife, nullptr);
        stroke(worldCenter(knife), Vec2(300, -200), 20);
        step(1.6);
    }
    void pull(const Vec2& delta) {
        use("tool1", 0.1);
        engine::Node* pliers = findVisible(runningScene(), "Level4_3_pliers");
        ASSERT_NE(pliers, nullptr);
        stroke(worldCenter(pliers), delta, 20);
        step(1.0);
    }

    Level4_3* m_scene = nullptr;
};

// A phone of the design's shape, and a taller one whose design area starts 88.89 points up.
struct Screen {
    const char* name;
    float width;
    float height;
    float offsetY;
};

void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.name;
}

class Level4_3ScreenTest : public Level4_3Test, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        Level4_3Test::SetUp();
        view()->setFrameSize(GetParam().width, GetParam().height);
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
    }
    void TearDown() override {
        view()->setFrameSize(640, 960);
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        Level4_3Test::TearDown();
    }
    void expectWoundAt(float x, float y) {
        EXPECT_NEAR(m_scene->getWound()->getPositionX(), x, 0.01f);
        EXPECT_NEAR(m_scene->getWound()->getPositionY(), y + GetParam().offsetY, 0.01f);
    }
};

TEST_P(Level4_3ScreenTest, EveryToolByTouchesThenTheFinishStacksTheLastScene) {
    ASSERT_NE(open(), nullptr);
    expectWoundAt(200, 570);
    const char* order[] = {"knife", "tool3", "tool1", "tool4", "stitches"};
    ASSERT_EQ(m_scene->getToolCount(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(m_scene->getToolAt(i)->getName(), order[i]);
        EXPECT_EQ(m_scene->getToolAt(i)->getBoneRectCount(), 1) << order[i];
    }
    EXPECT_FALSE(m_level->getHead()->isVisible());
    ASSERT_NE(m_scene->getWound(), nullptr);
    EXPECT_FLOAT_EQ(m_scene->getWound()->getScaleY(), 0.f);

    cut();
    EXPECT_EQ(m_scene->getDoneToolCount(), 1);
    expectWoundAt(320, 490);
    EXPECT_FLOAT_EQ(m_scene->getWound()->getRotation(), 0.f);
    EXPECT_EQ(bar()->getCurPageIndex(), 1);

    use("tool3", 1.6);
    EXPECT_EQ(m_scene->getDoneToolCount(), 2);
    EXPECT_EQ(plays("Sounds/Level1/drilltooth.mp3"), 1);
    EXPECT_EQ(bar()->getCurPageIndex(), 2);

    // Pull, scrape, pull, scrape, scrape.
    pull(Vec2(300, -150));
    EXPECT_EQ(m_scene->getPhase(), 1);
    EXPECT_FALSE(tool("tool1")->isEnable());
    EXPECT_TRUE(tool("tool4")->isEnable());
    use("tool4", 2.2);
    EXPECT_EQ(m_scene->getBadTeeth()->getOpacity(), 0);
    EXPECT_TRUE(tool("tool1")->isEnable());
    EXPECT_FALSE(tool("tool4")->isEnable());
    pull(Vec2(100, -200));
    EXPECT_EQ(m_scene->getPhase(), 2);
    EXPECT_EQ(m_scene->getDoneToolCount(), 3);
    EXPECT_TRUE(tool("tool4")->isEnable());
    use("tool4", 2.2);
    EXPECT_EQ(m_scene->getPhase(), 3);
    use("tool4", 2.6);
    // The closed cut is back where it was first laid.
    expectWoundAt(200, 570);
    EXPECT_FLOAT_EQ(m_scene->getWound()->getRotation(), 30.f);
    EXPECT_EQ(m_scene->getDoneToolCount(), 4);
    EXPECT_EQ(tool("tool4")->getBoneRectCount(), 0);
    EXPECT_EQ(m_scene->getTray()->getChildrenCount(), 3u);
    EXPECT_EQ(bar()->getCurPageIndex(), 3);

    // Three stitches, each moving the target 30 further down.
    float previous = 0.f;
    for (int n = 1; n <= 3; ++n) {
        use("stitches", 1.0);
        EXPECT_EQ(m_scene->getStitchCount(), n);
        if (n == 3) break;
        const float top = tool("stitches")->getBoneRect("wound").getMinY();
        if (n == 2) {
            EXPECT_FLOAT_EQ(top, previous - 30.f);
        }
        previous = top;
    }
    EXPECT_EQ(tool("stitches")->getBoneRectCount(), 0);
    EXPECT_EQ(m_scene->getDoneToolCount(), 5);
    confirmFinish();
    ASSERT_NE(stacked<Level4_4>(), nullptr);
    EXPECT_FALSE(m_scene->isVisible());
    EXPECT_TRUE(m_level->getHead()->isVisible());
    EXPECT_EQ(display(m_level->getHead(), "saliva")->getOpacity(), 255);
    EXPECT_TRUE(logContains("------->>>>>>18"));
}

INSTANTIATE_TEST_SUITE_P(Screens, Level4_3ScreenTest,
                         ::testing::Values(Screen{"Phone", 640, 960, 0.f},
                                           Screen{"Tall", 1080, 1920, 88.89f}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return info.param.name; });

TEST_F(Level4_3Test, OnlyStrokesRightOrDownCutAndTheWoundGrowsWithThem) {
    ASSERT_NE(open(), nullptr);
    use("knife", 0.1);
    engine::Node* knife = find("Level4_3_knife");
    ASSERT_NE(knife, nullptr);
    const Vec2 start = knife->getPosition();
    // Left and up only: nothing.
    stroke(worldCenter(knife), Vec2(-100, 100), 10);
    EXPECT_FLOAT_EQ(m_scene->getDragSum(), 0.f);
    EXPECT_EQ(knife->getPosition(), start);
    // Straight down by 205: the knife follows its path and the wound grows by sum / 410.
    stroke(worldCenter(knife), Vec2(0, -205), 10);
    EXPECT_NEAR(m_scene->getDragSum(), 205.f, 0.5f);
    EXPECT_NEAR(m_scene->getWound()->getScaleX(), 0.5f, 0.01f);
    EXPECT_NEAR(knife->getPositionX() - start.x, 177.5f, 0.5f);
    EXPECT_EQ(m_scene->getDoneToolCount(), 0);
    // On to 304: the cut is made.
    stroke(worldCenter(knife), Vec2(0, -100), 5);
    EXPECT_EQ(m_scene->getDoneToolCount(), 1);
    EXPECT_FLOAT_EQ(m_scene->getWound()->getScale(), 1.f);
    EXPECT_FALSE(knife->isVisible());
}

TEST_F(Level4_3Test, TheTraySlidesInWhileTheCuretteIsHeld) {
    ASSERT_NE(open(), nullptr);
    engine::Sprite* tray = m_scene->getTray();
    ASSERT_NE(tray, nullptr);
    const float out = tray->getPositionX();
    EXPECT_FLOAT_EQ(out, 640.f + 330.f);
    cut();
    use("tool3", 1.6);
    pull(Vec2(300, -150));
    // Held away from the wound: in; let go there: out again, nothing scraped.
    QZTool* curette = tool("tool4");
    dragTool(curette, grip(curette) + Vec2(0, 150), 0, false);
    step(0.4);
    EXPECT_FLOAT_EQ(tray->getPositionX(), 640.f);
    touchUp(grip(curette) + Vec2(0, 150));
    step(0.4);
    EXPECT_FLOAT_EQ(tray->getPositionX(), out);
    EXPECT_EQ(m_scene->getPhase(), 1);
    EXPECT_EQ(m_scene->getTray()->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace level4_test
