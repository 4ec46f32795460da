// The knee surgery's closing scene: four stitches on the entry layer's incision, three one-way
// gauze drags, the implant chosen from the list (and chosen again) and tapped twice, and the
// group end signal after the confirmation.
#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "libs/ClipLayer.h"
#include "libs/QZTouchableSprite.h"
#include "tests/game/levels/Level3/Level3Fixture.h"

namespace level3_test {
namespace {

// Plays the closing scene by touches: stitches on the entry layer's incision, gauze drags, then an
// implant picked from a list and tapped in. sew and wrap bring the scene to a later tool, so they
// have to run in that order before the implant list is opened. The tests read progress from the
// scene through third() and find stitches, list items and bandages by node name. The incision
// belongs to the entry layer, so m_level must stay alive beside m_layer. The last tests follow the
// hand-over: the end signal and the flag that says whether the whole group was finished.
class Level3_3Test : public Level3Fixture {
protected:
    // The cast is unchecked: it holds only while m_layer is the closing scene, that is after
    // openClosingScene has returned non-null.
    Level3_3* third() const { return static_cast<Level3_3*>(m_layer); }
    // Item names count from 1 while the scene's implant index counts from 0, so item(3) gives
    // index 2.
    engine::ui::Button* item(int i) const { return findAs<engine::ui::Button>("items_" + std::to_string(i)); }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
    static engine::Texture2D* texture(const std::string& file) {
        // Tests compare this pointer with a sprite's texture, which relies on the cache returning
        // the same texture for the same file.
        return engine::TextureCache::getInstance()->addImage(file);
    }
    int bandages() const {
        int n = 0;
        // Walks the whole running scene with an explicit stack, so a bandage is counted wherever
        // it hangs in the tree.
        std::vector<engine::Node*> stack = {runningScene()};
        while (!stack.empty()) {
            engine::Node* node = stack.back();
            stack.pop_back();
            if (node->getName() == "Level3_3_gauze_clip") ++n;
            for (engine::Node* child : node->getChildren()) stack.push_back(child);
        }
        return n;
    }
    void sew() {
        // Four stitches are needed; the limit of 8 tries ends the loop even if some attempts do
        // not count.
        for (int i = 0; i < 8 && third()->getStitchCount() < 4; ++i) {
            useTool("stitches");
            // Covers the stitch itself and the needle's way back to the bar, 0.6 s each in the
            // step-by-step test below.
            step(1.2);
        }
        settle();
    }
    // One gauze phase: a drag the way the arrow points, a little longer than the bandage.
    void wrapPhase() {
        auto* gauze = third()->getGauze();
        // A failed ASSERT leaves only this helper; the calling test goes on, so callers check the
        // phase or the gauze themselves.
        ASSERT_NE(gauze, nullptr);
        engine::Node* bandage = third()->getGauzeClip()->getChildByName("ClipGauze");
        const float w = bandage->getContentSize().width;
        const float sign = third()->getGauzeDirection() == CustomLevelLayer::DIRECTION_RIGHT ? 1.f : -1.f;
        // The extra 12 carries the drag past the bandage's end: for a width of 200 it would be
        // +212 to the right or -212 to the left, in 20 steps.
        stroke(worldCenter(gauze), Vec2(sign * (w + 12), 0), 20);
    }
    void wrap() {
        useTool("binder");
        // The gauze is null once the third phase is complete, which also ends the loop.
        for (int phase = 0; phase < 3 && third()->getGauze(); ++phase) wrapPhase();
        settle();
    }
    // The list opens on a tap on the tool, not on a drag. Nothing is asserted here, so a test can
    // also use it to show that the list stays shut.
    void openImplantBox() { tapAt(grip(tool("knee"))); }
};

TEST_F(Level3_3Test, TheLayoutsListFramesComeFromTheKneeSheet) {
    ASSERT_NE(openClosingScene(), nullptr);
    expectPickerFramesFromTheSheetOf("tool1/items_1.png");
}

TEST_F(Level3_3Test, StitchesGauzeAndImplantByTouchesThenTheGroupEndIsAnnounced) {
    ASSERT_NE(openClosingScene(), nullptr);
    const std::vector<std::string> order = {"stitches", "binder", "knee"};
    ASSERT_EQ(m_layer->getToolCount(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(m_layer->getToolAt(i)->getName(), order[i]);
    engine::Sprite* incision = m_level->getIncision();
    // The tools work on the entry layer's incision; the knee tool shows its own picture.
    EXPECT_EQ(tool("stitches")->getBoneRects().begin()->second, tool("knee")->getBoneRects().begin()->second);
    EXPECT_EQ(tool("knee")->m_pNormalSprite->getTexture(), texture(Level3_3::kKneeToolImage));
    ASSERT_NE(third()->getImplantBox(), nullptr);
    // The list is built together with the scene and stays hidden until the knee tool is tapped.
    EXPECT_FALSE(third()->getImplantBox()->isVisible());
    // The layout has more items than there are implants: 9 and 10 stay hidden, matching the eight
    // buttons checked further down.
    EXPECT_FALSE(item(9)->isVisible());
    EXPECT_FALSE(item(10)->isVisible());

    // Four stitches, each 40 lower; the incision shows each one.
    std::vector<float> heights;
    for (int i = 1; i <= 4; ++i) {
        useTool("stitches");
        engine::Node* stitch = find("Level3_3_stitch");
        ASSERT_NE(stitch, nullptr) << i;
        // Read while the stitch is on stage; its node is gone 0.6 s later.
        heights.push_back(stitch->getPositionY());
        EXPECT_FALSE(tool("stitches")->isVisible());
        step(0.6);
        EXPECT_EQ(find("Level3_3_stitch"), nullptr);
        EXPECT_EQ(third()->getStitchCount(), i);
        EXPECT_EQ(incision->getSpriteFrame(), frame("needle1_" + std::to_string(i) + ".png"));
        // The needle is back in the bar before it is taken again.
        step(0.6);
    }
    // Y grows upward, so earlier minus later is positive when the stitches go down; from the first
    // to the fourth that makes 3 * 40 = 120.
    for (std::size_t i = 1; i < heights.size(); ++i) EXPECT_NEAR(heights[i - 1] - heights[i], 40.f, 0.01f);
    // Four uses count as one finished tool, because the rectangle goes with the last stitch.
    expectDone("stitches", 1);
    settle();

    // The gauze: right, left, right; each phase leaves its bandage.
    useTool("binder");
    EXPECT_FALSE(tool("binder")->isVisible());
    const CustomLevelLayer::Direction expected[] = {CustomLevelLayer::DIRECTION_RIGHT,
                                                    CustomLevelLayer::DIRECTION_LEFT,
                                                    CustomLevelLayer::DIRECTION_RIGHT};
    for (int phase = 0; phase < 3; ++phase) {
        // Phase and direction are checked before the drag because wrapPhase follows whatever
        // direction the scene reports and would hide a wrong one.
        ASSERT_EQ(third()->getGauzePhase(), phase);
        EXPECT_EQ(third()->getGauzeDirection(), expected[phase]) << phase;
        wrapPhase();
    }
    EXPECT_EQ(third()->getGauze(), nullptr);
    EXPECT_EQ(bandages(), 3);
    expectDone("binder", 2);
    ASSERT_EQ(third()->getImplantButtons().size(), 8u);
    settle();

    // The knee tool opens the implant list; a choice shows the implant.
    openImplantBox();
    EXPECT_TRUE(third()->getImplantBox()->isVisible());
    // The tool is disabled while the list is open and enabled again by the choice, so that another
    // implant can be picked.
    EXPECT_FALSE(tool("knee")->isEnable());
    tapAt(worldCenter(item(3)));
    auto* implant = third()->getImplant();
    ASSERT_NE(implant, nullptr);
    EXPECT_EQ(third()->getImplantIndex(), 2);
    // The file number is the index plus one: index 2 shows knee_3, and level_1 is its state before
    // the first tap.
    EXPECT_EQ(implant->getTexture(), texture("Levels/Level3/knee_3_level_1.png"));
    EXPECT_FALSE(third()->getImplantBox()->isVisible());
    // Showing the implant takes one of the three bandages away.
    EXPECT_EQ(bandages(), 2);
    EXPECT_TRUE(tool("knee")->isEnable());

    // Two taps: the implant goes in; the finish pop-up follows.
    tapAt(worldCenter(implant));
    // The first tap moves the picture to level_2 and locks the choice by disabling the tool; the
    // second reaches level_3 and counts the third tool, which finishes the scene.
    EXPECT_EQ(implant->getTexture(), texture("Levels/Level3/knee_3_level_2.png"));
    EXPECT_FALSE(tool("knee")->isEnable());
    tapAt(worldCenter(implant));
    EXPECT_EQ(implant->getTexture(), texture("Levels/Level3/knee_3_level_3.png"));
    EXPECT_EQ(m_layer->getDoneToolCount(), 3);
    EXPECT_TRUE(m_layer->isGameFinish());
    // A further tap is ignored: the tap count stays at 2.
    tapAt(worldCenter(implant));
    EXPECT_EQ(third()->getImplantTaps(), 2);

    // The confirmation announces the end 0.5 s later.
    int ends = 0;
    // The RefPtr keeps the observer node alive while it is registered. The callback refers to the
    // local counter, so it has to be removed before the test returns.
    engine::RefPtr<engine::Node> observer(engine::Node::create());
    engine::NotificationCenter::getInstance()->addObserver(
        observer.get(), [&ends](engine::Ref*) { ++ends; }, Level3::kAllGameEnd);
    // Opening this scene skipped the two before it, which cleared the flag. It is set here to show
    // that a last scene finished through its tools leaves it true.
    Level3::IsAllGameFinished = true;
    clearLog();
    confirmFinish();
    EXPECT_TRUE(Level3::IsAllGameFinished);
    EXPECT_EQ(ends, 0);
    step(0.6);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(logContains("------->>>>>>15"));
    engine::NotificationCenter::getInstance()->removeObserver(observer.get(), Level3::kAllGameEnd);
}

TEST_F(Level3_3Test, GauzeMovesOnlyTheWayOfItsPhaseAndNeverVertically) {
    ASSERT_NE(openClosingScene(), nullptr);
    sew();
    useTool("binder");
    auto* gauze = third()->getGauze();
    ASSERT_NE(gauze, nullptr);
    ClipLayer* clip = third()->getGauzeClip();
    // Position and clip window are copied, so the later checks compare with the state before the
    // first stroke.
    const Vec2 start = gauze->getPosition();
    const Vec2 window = clip->getCutOrigin();
    // Phase 0 goes right: left and vertical moves do nothing.
    stroke(worldCenter(gauze), Vec2(-60, 0), 10);
    stroke(worldCenter(gauze), Vec2(0, 60), 10);
    EXPECT_EQ(gauze->getPosition(), start);
    EXPECT_EQ(clip->getCutOrigin(), window);
    EXPECT_FLOAT_EQ(third()->getGauzeDrag(), 0.f);
    // Of the diagonal (40, 30) only the 40 along the phase's direction counts; gauze, clip window
    // and drag sum all move by that amount.
    stroke(worldCenter(gauze), Vec2(40, 30), 10);
    EXPECT_NEAR(gauze->getPositionX(), start.x + 40, 0.01f);
    EXPECT_NEAR(gauze->getPositionY(), start.y, 0.01f);
    EXPECT_NEAR(clip->getCutOrigin().x, window.x + 40, 0.01f);
    EXPECT_NEAR(third()->getGauzeDrag(), 40.f, 0.01f);
    // Starts from a gauze already 40 along, so the full-length drag surely completes phase 0.
    wrapPhase();
    // Phase 1 goes left: a rightward drag does nothing.
    ASSERT_EQ(third()->getGauzePhase(), 1);
    const Vec2 second = gauze->getPosition();
    stroke(worldCenter(gauze), Vec2(60, 0), 10);
    EXPECT_EQ(gauze->getPosition(), second);
    // Touching beside the gauze takes nothing.
    stroke(worldCenter(gauze) + Vec2(0, 200), Vec2(-60, 0), 10);
    EXPECT_EQ(gauze->getPosition(), second);
}

TEST_F(Level3_3Test, AnotherImplantMayBeChosenUntilTheFirstTap) {
    ASSERT_NE(openClosingScene(), nullptr);
    sew();
    wrap();
    openImplantBox();
    tapAt(worldCenter(item(1)));
    auto* implant = third()->getImplant();
    ASSERT_NE(implant, nullptr);
    const Vec2 at = implant->getPosition();
    openImplantBox();
    EXPECT_TRUE(third()->getImplantBox()->isVisible());
    tapAt(worldCenter(item(5)));
    // A second choice reuses the sprite: pointer and position stay, and only the texture changes
    // from implant 1 to implant 5.
    EXPECT_EQ(third()->getImplant(), implant);
    EXPECT_EQ(implant->getPosition(), at);
    EXPECT_EQ(implant->getTexture(), texture("Levels/Level3/knee_5_level_1.png"));
    tapAt(worldCenter(implant));
    tapAt(worldCenter(implant));
    EXPECT_EQ(implant->getTexture(), texture("Levels/Level3/knee_5_level_3.png"));
    // After the taps the list stays shut.
    openImplantBox();
    EXPECT_FALSE(third()->getImplantBox()->isVisible());
}

struct VerdictCase {
    const char* name;
    bool groupFlag;  // Level3::IsAllGameFinished when the scene ends
    bool byTools;    // the scene finished through its tools (else by the skip button)
    bool expected;
};

// Adds the case parameter to the closing scene's helpers, so each verdict runs on a freshly opened
// scene.
class Level3_3VerdictTest : public Level3_3Test, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Level3_3VerdictTest, TheLastSceneDecidesWhetherTheWholeGroupWasFinished) {
    const VerdictCase& c = GetParam();
    ASSERT_NE(openClosingScene(), nullptr);
    // Must come after openClosingScene, whose skips clear the flag on the way.
    Level3::IsAllGameFinished = c.groupFlag;
    if (c.byTools) {
        // Marks the scene as finished without playing its tools, so the skip that follows acts as
        // the confirmation and not as a give-up.
        m_layer->setGameFinish(false, 0.f);
        stepFrames(1);
        m_layer->skip();
    } else {
        skipByButton();
    }
    EXPECT_EQ(Level3::IsAllGameFinished, c.expected);
}

// The flag survives only if it was set before and this scene was finished: true and true stay
// true, and a single false on either side gives false.
INSTANTIATE_TEST_SUITE_P(Cases, Level3_3VerdictTest,
                         ::testing::Values(VerdictCase{"AllFinished", true, true, true},
                                           VerdictCase{"EarlierSceneSkipped", false, true, false},
                                           VerdictCase{"ThisSceneSkipped", true, false, false}),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace level3_test
