// The heart work's build, its counting of the grouped tools, the steps' edge cases and the skip.
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "tests/game/levels/Level2/Level2_3Fixture.h"

namespace level2_test {
namespace {

// Checks the heart scene's state right after opening and on paths that a straight play-through
// does not take: extra rectangles on a tool, tools used out of order, a missing skeleton, a bad
// layout and a skip. Tests that need a later tool first call reach, because only the first tool
// starts enabled, and then touch it through the fixture's useHeartTool. Results are read from the
// scene's getters and the log. Steps of simulated time between touches let animations and the
// plate's trip run on, so the order of touches and steps matters.
class Level2_3StepsTest : public Level2_3Fixture {
protected:
    // Makes a later tool of the bar usable now, as if the bar had come to it.
    void reach(const std::string& name) {
        // The assertion leaves only this helper on failure, and gtest requires a void function for
        // it.
        QZTool* t = heartTool(name);
        ASSERT_NE(t, nullptr) << name;
        t->setEnable(true);
        // Pages are listed from 0 but scrollToPage is given the index plus one, so a tool found in
        // list 2 scrolls to page 3. The zero duration leaves no scroll to wait for.
        for (int page = 0; bar() && page < bar()->getPageCount(); ++page) {
            for (Tool* onPage : bar()->getPageTools()[static_cast<std::size_t>(page)])
                if (onPage == t) bar()->scrollToPage(page + 1, 0.f, nullptr);
        }
        stepFrames(2);
    }
};

TEST_F(Level2_3StepsTest, BuildsTheHeartAndBindsTheBarToIt) {
    ASSERT_NE(openHeartScene(), nullptr);
    namespaceQZ::QZArmature* heart = m_heart->getHeart();
    ASSERT_NE(heart, nullptr);
    EXPECT_EQ(heart->getParent()->getParent(), m_heart);
    EXPECT_EQ(heart->getPosition(), Vec2(320, 480));
    EXPECT_EQ(heart->getAnimation()->getCurrentMovementID(), "appear");
    EXPECT_FALSE(heartDisplay("Layer1")->isVisible());
    EXPECT_FALSE(heartDisplay("Layer2")->isVisible());
    EXPECT_TRUE(heartDisplay("Layer7")->isVisible());

    // Every tool has the one rectangle of its bone; only the first is enabled.
    ASSERT_EQ(m_heart->getToolCount(), 14u);
    for (std::size_t i = 0; i < m_heart->getToolCount(); ++i) {
        QZTool* t = m_heart->getToolAt(i);
        ASSERT_EQ(t->getBoneRectCount(), 1) << t->getName();
        EXPECT_EQ(t->getBoneRects().begin()->second, heart->getBone(t->getBoneName())->getDisplayWorldBox())
            << t->getName();
        EXPECT_EQ(t->isEnable(), i == 0) << t->getName();
    }
    // Each registered tool is logged with its place on the bar, the new heart after its move.
    EXPECT_EQ(logCount("tool greenClip position: 320, -80"), 1);
    EXPECT_EQ(logCount("tool heart position: 280, -50"), 1);
    // Alone on their pages: the file's offset (0, -80), and for the new heart (-40, +30) more.
    EXPECT_EQ(heartTool("scissors")->getPosition(), Vec2(320, -80));
    EXPECT_EQ(heartTool("heart")->getPosition(), Vec2(280, -50));

    // The cover hangs from the background's top; the second scene's line and cut are hidden.
    engine::Sprite* cover = m_heart->getHeartCover();
    ASSERT_NE(cover, nullptr);
    engine::Node* background = cover->getParent();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(cover->getPosition(), Vec2(background->getContentSize().width / 2 - 6, 879));
    EXPECT_EQ(cover->getAnchorPoint(), Vec2(0.5f, 1.f));
    EXPECT_EQ(m_heart->getLine(), m_second->getLine());
    EXPECT_EQ(m_heart->getScar(), m_second->getScar());
    ASSERT_NE(m_heart->getLine(), nullptr);
    EXPECT_FALSE(m_heart->getLine()->isVisible());
    ASSERT_NE(m_heart->getScar(), nullptr);
    EXPECT_FALSE(m_heart->getScar()->isVisible());
    // Fourteen tools make five counted ones: the four clips, the four pipes and the four tubes
    // count once per group, and the scissors and the new heart count singly.
    EXPECT_EQ(m_heart->getToolsNumber(), 5);
    EXPECT_EQ(m_heart->getSceneIndex(), 2);
    EXPECT_FALSE(m_heart->isLastScene());

    // Leaving for good drops the skeletons the scene loaded.
    runEmptyScene();
    // The replaced scene's nodes may be freed from here on, so the raw pointers are cleared before
    // the frames run.
    m_heart = nullptr;
    m_second = nullptr;
    m_level = nullptr;
    stepFrames(3);
    auto* data = engine::ArmatureDataManager::getInstance();
    for (const char* file : {Level2_3::kHeartFile, Level2_3::kBoneKnifeFile, Level2_3::kScissorsFile,
                             Level2_3::kSanderFile})
        EXPECT_FALSE(data->isFileLoaded(file)) << file;
}

TEST_F(Level2_3StepsTest, WithoutItsLayoutTheSceneIsNotMade) {
    ASSERT_NE(openScene(), nullptr);
    // The switch comes after openScene, so only the heart scene's own creation meets the bad
    // layout.
    useData("badlayout");
    EXPECT_EQ(Level2_3::create(nullptr), nullptr);
}

// In a normal run a clip used up adds 1 and the group takes 1 off, so the first three clips leave
// the count at 0 and the blue one brings it to 1. Here the lowering is shown to happen even when
// the tool is not used up.
TEST_F(Level2_3StepsTest, AGroupedToolLowersTheCountOnEveryEntryDoneOrNot) {
    ASSERT_NE(openHeartScene(), nullptr);
    QZTool* green = heartTool("greenClip");
    const Rect vessel = green->getBoneRect("clip_green");
    // A spare rectangle keeps the tool unfinished after its first touch: nothing is added, 1 is
    // still taken off, and the count goes from 0 to -1.
    green->addRect("zz_second", Rect(40, 640, 40, 40));
    useHeartTool("greenClip");
    ASSERT_NE(m_heart->getPart(0), nullptr);
    EXPECT_EQ(m_heart->getDoneToolCount(), -1);
    EXPECT_TRUE(green->isEnable());
    EXPECT_TRUE(green->isVisible());
    // Its last rectangle, where the first one was: done (+1) and lowered again (-1).
    green->removeBoneRect("zz_second");
    green->addRect("zz_second", vessel);
    step(1.0);
    useHeartTool("greenClip");
    EXPECT_EQ(green->getBoneRectCount(), 0);
    EXPECT_EQ(m_heart->getDoneToolCount(), -1);
    EXPECT_FALSE(green->isVisible());
}

TEST_F(Level2_3StepsTest, PipesBeforeTheGreenOneChangeNoMonitor) {
    ASSERT_NE(openHeartScene(), nullptr);
    for (const char* pipe : {"yellowPipe", "bluePipe"}) {
        reach(pipe);
        useHeartTool(pipe);
        EXPECT_EQ(m_heart->getMonitor(), nullptr) << pipe;
        // Parts are numbered in bar order: clips 0 to 3, pipes 4 to 7, tubes 8 to 11. The yellow
        // pipe is therefore part 5 and the blue one part 7.
        EXPECT_NE(m_heart->getPart(pipe[0] == 'y' ? 5 : 7), nullptr) << pipe;
    }
    reach("greenPipe");
    useHeartTool("greenPipe");
    ASSERT_NE(m_heart->getMonitor(), nullptr);
    EXPECT_EQ(find("Level2_3_monitor"), m_heart->getMonitor());
}

TEST_F(Level2_3StepsTest, ASecondCutBuildsNewScissorsAndKeepsThePlate) {
    ASSERT_NE(openHeartScene(), nullptr);
    reach("scissors");
    QZTool* scissors = heartTool("scissors");
    const Rect cut = scissors->getBoneRect("cut");
    // The new rectangle spans from 60 to 20 below the first one's lower edge, so the two never
    // overlap and one touch cannot serve both.
    scissors->addRect("cut_again", Rect(cut.getMinX(), cut.getMinY() - 60, cut.size.width, 40));

    useHeartTool("scissors");
    engine::Armature* first = m_heart->getScissors();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), m_heart->getToolsLayer());
    // The expected place is worked out in world coordinates, 85 right of the cut's middle and 60
    // below it, then converted because the scissors' parent is the tools layer.
    EXPECT_EQ(first->getPosition(), m_heart->getToolsLayer()->convertToNodeSpace(
                                        Vec2(cut.getMidX() + 85, cut.getMidY() - 60)));
    EXPECT_EQ(first->getAnimation()->getCurrentMovementID(), "Animation1");
    step(1.1);
    EXPECT_EQ(m_heart->getScissors(), nullptr);
    engine::Sprite* plate = m_heart->getPlate();
    ASSERT_NE(plate, nullptr);
    // One of two rectangles is left, so the tool is not done and the count stays 0 although the
    // plate is already out.
    EXPECT_EQ(scissors->getBoneRectCount(), 1);
    EXPECT_EQ(m_heart->getDoneToolCount(), 0);

    useHeartTool("scissors");
    ASSERT_NE(m_heart->getScissors(), nullptr);
    step(1.1);
    EXPECT_EQ(m_heart->getScissors(), nullptr);
    // Comparing pointers shows that the second cut reuses the plate instead of building another.
    EXPECT_EQ(m_heart->getPlate(), plate);
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    EXPECT_FALSE(scissors->isVisible());
    // The plate's trip runs once: one old heart on it.
    step(4.0);
    EXPECT_EQ(logCount("Plate move end"), 1);
    int hearts = 0;
    for (engine::Node* child : plate->getChildren()) hearts += child->getName() == "Level2_3_old_heart";
    EXPECT_EQ(hearts, 1);
}

TEST_F(Level2_3StepsTest, WithoutTheScissorsSkeletonTheCutEndsAtOnce) {
    ASSERT_NE(openHeartScene(), nullptr);
    // The skeleton is dropped after the scene has opened, since opening loads it, and before the
    // touch that would build the scissors from it.
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(Level2_3::kScissorsFile);
    reach("scissors");
    useHeartTool("scissors");
    // No time is stepped after the touch: with no animation to wait for, the rectangle, the count
    // and the plate are settled already.
    EXPECT_EQ(m_heart->getScissors(), nullptr);
    EXPECT_EQ(heartTool("scissors")->getBoneRectCount(), 0);
    EXPECT_EQ(m_heart->getDoneToolCount(), 1);
    EXPECT_NE(m_heart->getPlate(), nullptr);
    EXPECT_FALSE(heartTool("scissors")->isEnable());
    EXPECT_FALSE(heartTool("scissors")->isVisible());
}

TEST_F(Level2_3StepsTest, SkipHidesTheHeartAndStacksTheClosingScene) {
    ASSERT_NE(openHeartScene(), nullptr);
    // The plate is on its way when the skip comes: its trip must not reach the removed cover.
    reach("scissors");
    useHeartTool("scissors");
    // The cut ends within 1.1 s, so at 1.2 s the plate has just set out and has not yet taken the
    // cover.
    step(1.2);
    ASSERT_NE(m_heart->getPlate(), nullptr);

    m_heart->skip();
    // A skip leaves the flag false, whereas confirming the finish after full play sets it.
    EXPECT_FALSE(Level2::IsAllGameFinished);
    EXPECT_FALSE(m_heart->getHeart()->isVisible());
    EXPECT_EQ(m_heart->getHeartCover(), nullptr);
    EXPECT_EQ(find("Level2_3_cover"), nullptr);
    EXPECT_EQ(m_heart->getScissors(), nullptr);
    ASSERT_NE(closingScene(), nullptr);
    EXPECT_EQ(closingScene()->getLevel2_2(), m_second);
    step(3.0);
    // The trip reaches its end about 2 s after the cut, well inside these 3 s. The log line proves
    // that its end step still ran with the cover gone.
    EXPECT_EQ(logCount("Plate move end"), 1);
}

TEST_F(Level2_3StepsTest, SkipWithTheViewZoomedWaitsForItToComeBack) {
    ASSERT_NE(openHeartScene(), nullptr);
    engine::Node* background = m_heart->getHeartCover()->getParent();
    background->setScale(2.f);
    m_heart->skip();
    EXPECT_EQ(background->getOpacity(), 0);
    EXPECT_EQ(closingScene(), nullptr);
    // The two steps bracket the return to scale 1: nothing is stacked at 0.9 s, and the closing
    // scene is there by 1.1 s.
    step(0.9);
    EXPECT_EQ(closingScene(), nullptr);
    step(0.2);
    EXPECT_FLOAT_EQ(background->getScale(), 1.f);
    EXPECT_NE(closingScene(), nullptr);
}

}  // namespace
}  // namespace level2_test
