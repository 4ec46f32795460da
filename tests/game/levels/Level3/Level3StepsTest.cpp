// The first scene's steps one by one: the x-ray's timing and its sound, the ice pack's rubbing,
// the scalpel's one-way cut, and skips at awkward moments.
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/AnimationFrame.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "libs/ClipLayer.h"
#include "libs/QZTouchableSprite.h"
#include "tests/game/levels/Level3/Level3Fixture.h"

namespace level3_test {
namespace {

// Plays the first scene by touches up to a chosen tool, then checks one step closely: its timing,
// its numbers and what a skip leaves behind. playUpTo finishes the tools in front of the one under
// test, so the done count and the bar's page are known when the test takes over. From there the
// tests read the scene's state through m_level and look up pictures and sound loops by name.
// openScene has to succeed first, because the helpers work on the layer it stores.
class Level3StepsTest : public Level3Fixture {
protected:
    // The id of the last looping effect of that file, or 0.
    unsigned loopId(const std::string& file) const {
        // 0 doubles as "not found", so callers assert a non-zero id before they ask the audio
        // engine about it. The scan runs to the end, which lets a later loop of the same file
        // replace an earlier one.
        unsigned id = 0;
        for (const engine::AudioCall& call : audioCalls())
            if (call.op == "playEffect" && call.file == file && call.loop) id = call.id;
        return id;
    }
    engine::Sprite* xRayPicture() const { return findAs<engine::Sprite>("Level3_x_ray"); }
    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
    // Plays the bar up to (not including) the tool at `index`, by touches.
    void playUpTo(std::size_t index) {
        // "scissors2" is left out because using it ends the scene; playUpTo(4) therefore stops
        // with that tool next in the bar.
        const std::vector<std::string> order = {"x_ray", "icepack", "knife", "scissors1"};
        for (std::size_t i = 0; i < index && i < order.size(); ++i) {
            if (order[i] == "x_ray") {
                useTool("x_ray");
                // Five frames of 0.4 s and the hold of 1.1 s make 3.1 s, so 3.2 s lies just past
                // the end.
                step(3.2);
            } else if (order[i] == "icepack") {
                // One pass clears one swelling, since 50 rubs exceed the 43 moves it takes. Its
                // rectangle is then gone, so the same call, once the tool is back in the bar, aims
                // at the other swelling.
                useTool("icepack", 50);
                step(1.2);
                useTool("icepack", 50);
            } else if (order[i] == "knife") {
                useTool("knife");
                // The stroke must be longer than the incision picture is high, or the knife stays
                // unfinished.
                stroke(worldCenter(m_level->getScalpel()), Vec2(0, -200), 30);
            } else {
                useTool(order[i]);
            }
            settle();
        }
    }
};

TEST_F(Level3StepsTest, XRayShowsItsFiveFramesThenIsDoneAfterTheHoldAndOnlyThenItsLoopStops) {
    ASSERT_NE(openScene(), nullptr);
    engine::Animation* animation =
        engine::AnimationCache::getInstance()->getAnimation(Level3::kXRayAnimation);
    ASSERT_NE(animation, nullptr);
    const std::vector<const char*> frames = {"x_2.png", "x_3.png", "x_2.png", "x_3.png", "x_4.png"};
    ASSERT_EQ(animation->getFrames().size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(animation->getFrames().at(i)->getSpriteFrame(), frame(frames[i])) << i;
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.4f);

    useTool("x_ray");
    engine::Sprite* picture = xRayPicture();
    ASSERT_NE(picture, nullptr);
    const unsigned id = loopId("Sounds/Level3/xray.mp3");
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(tool("x_ray")->isVisible());
    // Frames change every 0.4 s; the last one holds for 1.1 s more.
    step(1.0);
    // 1.0 s falls into the third frame, shown from 0.8 s to 1.2 s.
    EXPECT_EQ(picture->getSpriteFrame(), frame("x_2.png"));
    step(1.0);
    // The fifth frame starts at 4 * 0.4 = 1.6 s, so it is up at 2.0 s.
    EXPECT_EQ(picture->getSpriteFrame(), frame("x_4.png"));
    step(1.0);
    // At 3.0 s the hold has 0.1 s left: picture, loop and count must still be unchanged. The next
    // 0.2 s crosses the end.
    ASSERT_NE(xRayPicture(), nullptr);
    EXPECT_TRUE(engine::AudioEngine::isEffectPlaying(id));
    EXPECT_EQ(m_level->getDoneToolCount(), 0);
    step(0.2);
    EXPECT_EQ(xRayPicture(), nullptr);
    EXPECT_FALSE(engine::AudioEngine::isEffectPlaying(id));
    EXPECT_EQ(m_level->getDoneToolCount(), 1);
    EXPECT_TRUE(tool("icepack")->isEnable());
}

TEST_F(Level3StepsTest, ARubbedSwellingGoesOnItsFortyThirdMoveInside) {
    ASSERT_NE(openScene(), nullptr);
    playUpTo(1);
    QZTool* ice = tool("icepack");
    // Kept as a copy, because the swelling's rectangle is removed before the last touches that
    // still need its centre.
    const Rect r = ice->getBoneRect("swelling_1");
    // The final false leaves the finger down, so the moves below continue the same touch.
    dragTool(ice, center(r), 0, false);
    engine::Node* swelling = bodyDisplay("swelling_1");
    // The moves of the approach that already lay inside.
    const int done = (255 - swelling->getOpacity()) / 6;
    // A move inside takes 6 off the opacity: 42 moves leave 255 - 252 = 3 and the 43rd reaches 0.
    // The approach must not have used up those 42 already.
    ASSERT_LT(done, 42);
    for (int i = done; i < 42; ++i) {
        // Swinging 2 points to either side of the centre makes each step a real move that stays
        // inside the rectangle.
        touchMove(center(r) + Vec2(i % 2 ? 2.f : -2.f, 0));
        stepFrames(1);
    }
    EXPECT_EQ(swelling->getOpacity(), 3);
    EXPECT_EQ(ice->getBoneRectCount(), 2);
    touchMove(center(r));
    stepFrames(1);
    EXPECT_EQ(swelling->getOpacity(), 0);
    EXPECT_EQ(ice->getBoneRectCount(), 1);
    // One rectangle is left: the tool is not done yet.
    EXPECT_TRUE(ice->isEnable());
    touchUp(center(r));
    stepFrames(1);
}

struct CutCase {
    const char* name;
    Vec2 delta;       // the finger's whole move, in 20 steps
    float expectCut;  // summed downward distance afterwards
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class Level3CutTest : public Level3StepsTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(Level3CutTest, OnlyDownwardStepsCutAndTheScalpelFollowsVertically) {
    const CutCase& c = GetParam();
    ASSERT_NE(openScene(), nullptr);
    // Finishes the x-ray and the ice pack, which is why the done count must still be 2 after the
    // stroke.
    playUpTo(2);
    useTool("knife");
    auto* scalpel = m_level->getScalpel();
    ASSERT_NE(scalpel, nullptr);
    const Vec2 start = scalpel->getPosition();
    clearAudio();
    stroke(worldCenter(scalpel), c.delta, 20);
    // A completed cut takes the scalpel away, so finding the same sprite shows that the stroke
    // stayed short of the full incision.
    ASSERT_EQ(m_level->getScalpel(), scalpel);
    EXPECT_NEAR(m_level->getCutDistance(), c.expectCut, 0.01f);
    EXPECT_NEAR(scalpel->getPositionX(), start.x, 0.01f);
    EXPECT_NEAR(scalpel->getPositionY(), start.y - c.expectCut, 0.01f);
    const float height = m_level->getIncision()->getContentSize().height;
    // The incision grows in proportion to the cut: scale 0 before the first step, 1 once the cut
    // equals the picture's height.
    EXPECT_NEAR(m_level->getIncision()->getScale(), c.expectCut / height, 0.001f);
    EXPECT_EQ(m_level->getDoneToolCount(), 2);
    // Expected for the strokes that cut nothing as well: taking hold of the scalpel is enough to
    // make the body wince.
    EXPECT_EQ(bodyMovement(), "hurt");
}

// "DownAndRight" moves (2, -2.5) in each of 20 steps, so 20 * 2.5 = 50 is cut and the sideways
// part is dropped. "Up" expects 0, not -80: upward steps are ignored, not subtracted.
INSTANTIATE_TEST_SUITE_P(
    Strokes, Level3CutTest,
    ::testing::Values(CutCase{"Down", Vec2(0, -60), 60.f}, CutCase{"Up", Vec2(0, 80), 0.f},
                      CutCase{"Sideways", Vec2(90, 0), 0.f}, CutCase{"DownAndRight", Vec2(40, -50), 50.f}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST_F(Level3StepsTest, ATouchBesideTheScalpelNeitherHurtsNorCuts) {
    ASSERT_NE(openScene(), nullptr);
    playUpTo(2);
    useTool("knife");
    auto* scalpel = m_level->getScalpel();
    ASSERT_NE(scalpel, nullptr);
    EXPECT_EQ(bodyMovement(), "default");
    // The same path begun on the scalpel would count as a downward cut; here the touch starts 150
    // to its right.
    stroke(worldCenter(scalpel) + Vec2(150, 0), Vec2(0, -100), 20);
    EXPECT_EQ(bodyMovement(), "default");
    EXPECT_FLOAT_EQ(m_level->getCutDistance(), 0.f);
    EXPECT_FLOAT_EQ(m_level->getIncision()->getScale(), 0.f);
}

TEST_F(Level3StepsTest, TheGuideLineVanishesFromTheTopAsTheCutGoesDown) {
    ASSERT_NE(openScene(), nullptr);
    playUpTo(2);
    useTool("knife");
    ClipLayer* clip = m_level->getGuideClip();
    ASSERT_NE(clip, nullptr);
    // A copy of the window before the stroke, as the clip's own rectangle moves with the cut.
    const Rect window = clip->getScissorRect();
    EXPECT_FLOAT_EQ(window.size.height, 154.f);
    stroke(worldCenter(m_level->getScalpel()), Vec2(0, -50), 10);
    EXPECT_NEAR(clip->getScissorRect().origin.y, window.origin.y - 50, 0.01f);
    EXPECT_NEAR(clip->getScissorRect().origin.x, window.origin.x, 0.01f);
}

TEST_F(Level3StepsTest, SkippingWhileTheIncisionOpensHandsOverAClosedCutOnce) {
    ASSERT_NE(openScene(), nullptr);
    playUpTo(4);
    useTool("scissors2");
    // Well inside the 0.9 s the opening takes, so its finish is still pending when the skip comes.
    step(0.3);
    // The finish pop-up's confirmation comes while the blades still part.
    m_level->skip();
    stepFrames(2);
    // Long enough for the pending finish to show itself if the skip had not cancelled it.
    step(2.0);
    ASSERT_NE(stacked<Level3_2>(), nullptr);
    engine::Sprite* incision = m_level->getIncision();
    EXPECT_EQ(incision->getSpriteFrame(), frame("needle0.png"));
    EXPECT_FLOAT_EQ(incision->getScaleX(), 1.f);
    // No finish of this scene came after the hand-over.
    EXPECT_EQ(finishPopup(), nullptr);
    int boneScenes = 0;
    for (engine::Node* child : runningScene()->getChildren())
        if (dynamic_cast<Level3_2*>(child)) ++boneScenes;
    EXPECT_EQ(boneScenes, 1);
}

TEST_F(Level3StepsTest, SkipButtonMidCutOpensTheBoneSceneWithTheIncisionResetAndClearsTheFlag) {
    ASSERT_NE(openScene(), nullptr);
    playUpTo(2);
    useTool("knife");
    stroke(worldCenter(m_level->getScalpel()), Vec2(0, -40), 10);
    // Without a started cut the reset checks below would prove little.
    ASSERT_GT(m_level->getCutDistance(), 0.f);
    skipByButton();
    ASSERT_NE(stacked<Level3_2>(), nullptr);
    EXPECT_FALSE(Level3::IsAllGameFinished);
    EXPECT_EQ(find("Level3_scalpel"), nullptr);
    // Mid-cut the scale was 40 divided by the picture's height; the skip has to bring the whole
    // closed cut line back, because the closing scene works on this same sprite.
    EXPECT_FLOAT_EQ(m_level->getIncision()->getScale(), 1.f);
    EXPECT_EQ(m_level->getIncision()->getOpacity(), 255);
    EXPECT_FALSE(m_level->getGuideClip()->isVisible());
}

TEST_F(Level3StepsTest, SkippingDuringTheXRayStopsItsLoop) {
    ASSERT_NE(openScene(), nullptr);
    useTool("x_ray");
    const unsigned id = loopId("Sounds/Level3/xray.mp3");
    ASSERT_NE(id, 0u);
    // Far short of the 3.1 s the x-ray lasts, so the skip must be what stops the loop, not the
    // normal end.
    step(0.5);
    m_level->skip();
    stepFrames(2);
    EXPECT_FALSE(engine::AudioEngine::isEffectPlaying(id));
    EXPECT_EQ(xRayPicture(), nullptr);
}

}  // namespace
}  // namespace level3_test
