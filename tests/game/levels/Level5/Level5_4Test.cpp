// The analysis scene over the finished blood draw, played by touches: the plaster box, the straw
// tapped drop by drop, the glass, the microscope game steered with its joystick, the finish and
// the skip.
#include <cmath>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/ui/Button.h"
#include "levels/Level5/Level5.h"
#include "levels/Level5/Level5_3.h"
#include "levels/Level5/Level5_4.h"
#include "levels/Level5/Level5_4_FindBlood.h"
#include "levels/Level5/Level5_5.h"
#include "libs/QZArmature.h"
#include "libs/QZFilter.h"
#include "libs/QZTouchableSprite.h"
#include "tests/game/levels/Level5/BloodScenesFixture.h"

namespace blood_test {
namespace {

// Holds both layers, because the analysis is drawn over the arm of the blood draw: the tests read
// positions from m_draw and play in m_scene4.
class Level5_4Test : public BloodScenesFixture {
protected:
    // The blood draw left through its skip, which stacks this scene on it.
    Level5_4* open() {
        // Made without a group entry. The hand-over is called directly and needs the frames after
        // it before the new layer is looked up; if none was stacked, the result is nullptr and the
        // caller's ASSERT ends the test.
        m_draw = Level5_3::create(nullptr);
        if (!m_draw) return nullptr;
        runningScene()->addChild(m_draw);
        stepFrames(1);
        m_draw->goTo1_4();
        stepFrames(2);
        m_scene4 = stackedLayer<Level5_4>();
        m_layer = m_scene4;
        return m_scene4;
    }
    engine::ui::Button* item(int i) const { return findAs<engine::ui::Button>("items_" + std::to_string(i)); }
    Vec2 straw() const { return center(level5Straw()); }
    // The straw's box in world coordinates: the display node's lower left corner is converted and
    // the content size is taken as it is. Without a display for the bone the box is empty.
    Rect level5Straw() const {
        engine::Node* display = boneDisplay(m_scene4->getRack(), "straw_1");
        return display ? Rect(display->convertToWorldSpace(Vec2::ZERO), display->getContentSize()) : Rect();
    }

    // Also the way to get the rack into place: the two parts take 1.3 s, so the 1.5 s wait leaves
    // the straw ready to be used.
    void choosePlaster(int n) {
        tapAt(grip(tool("paste")));
        tapAt(worldCenter(item(n)));
        // The plaster is done 0.5 s later; the rack slides in for 0.8 s.
        step(1.5);
    }
    // The straw to the rack, three taps down "Draw_blood", the move over the glass and the last tap.
    void drawBlood() {
        // Needs the plaster done first, since the straw goes to the rack that slides in after it.
        useTool("straw");
        // The straw's position is read anew for each tap because the animation moves it. The pause
        // after a tap lets the animation reach its next waiting point; a tap before that is
        // ignored.
        for (int i = 0; i < 3; ++i) {
            tapAt(straw());
            step(0.5);
        }
        step(1.0);
        tapAt(straw());
        // "Extruding", then the microscope slides in.
        step(1.8);
    }
    // Finds the microscope game among the scene's direct children. The tests also use the nullptr
    // result, as the sign that the game has been closed.
    Level5_4_FindBlood* game() const {
        for (engine::Node* child : m_scene4->getChildren())
            if (auto* g = dynamic_cast<Level5_4_FindBlood*>(child)) return g;
        return nullptr;
    }
    // Holds the joystick towards the cell until the lens finds it (or 10 s pass).
    void steerTo(Level5_4_FindBlood* g, int cell) {
        namespaceQZ::QZFilter* lens = g->getFilter();
        engine::Sprite* target = g->getCell(cell);
        const Vec2 joystick = worldCenter(g->getJoystick());
        // The loop ends as soon as the number of found cells changes, whichever cell it was, so
        // the caller must check whether its own cell is among them.
        const int before = lens->getCheckCount();
        touchDown(joystick);
        stepFrames(1);
        for (int frame = 0; frame < 600 && lens->getCheckCount() == before; ++frame) {
            // The lens moves with every frame, so the direction is worked out again from its
            // present box.
            const Rect box = lens->getStencilWorldBox();
            Vec2 d = worldCenter(target) - center(box);
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // The finger goes no further than 60 from the joystick's centre. With the cell 300 to
            // the right and 400 up the length is 500, so the offset is (36, 48); with the cell
            // only 30 away the finger moves 30, which gives a gentler approach.
            const float reach = std::fmin(length, 60.f);
            // The check on the length avoids dividing by zero when the lens is exactly on the
            // cell.
            if (length > 0) d = Vec2(d.x / length * reach, d.y / length * reach);
            touchMove(joystick + d);
            stepFrames(1);
        }
        touchUp(joystick);
        stepFrames(1);
    }
    // The lens may pass over another cell on its way: it goes on until every cell is found.
    void findAll(Level5_4_FindBlood* g) {
        // One round is not always enough. If the lens finds cell 0 on its way to cell 2, the hold
        // ends there, cell 0 is passed over, cell 1 is steered to, and cell 2 gets its turn in the
        // second round. The limit of three rounds ends the search even if a cell is never found,
        // and the callers' checks then fail.
        for (int round = 0; round < 3 && !g->getFilter()->isCheckListEmpty(); ++round)
            for (int cell : {2, 0, 1})
                if (!g->isFound(cell)) steerTo(g, cell);
    }

    Level5_3* m_draw = nullptr;
    Level5_4* m_scene4 = nullptr;
};

TEST_F(Level5_4Test, BuildsOverTheBloodDraw) {
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(m_scene4->getToolCount(), 3u);
    EXPECT_EQ(m_scene4->getToolAt(0)->getName(), "paste");
    EXPECT_EQ(m_scene4->getToolAt(2)->getName(), "straw");
    EXPECT_FALSE(m_scene4->getPlasterBox()->isVisible());
    EXPECT_EQ(m_scene4->getPlasterButtons().size(), 5u);
    // The layout also carries the items 6 to 10, but the scene offers five plasters, so these must
    // be hidden.
    for (int i = 6; i <= 10; ++i) EXPECT_FALSE(item(i)->isVisible()) << i;
    EXPECT_FALSE(m_scene4->getRack()->isVisible());
    // The hidden rack already stands in the movement it will need, so it shows the right pose from
    // the moment it slides in.
    EXPECT_EQ(m_scene4->getRack()->getAnimation()->getCurrentMovementID(), "put_in");
    EXPECT_TRUE(m_draw->getArmOverlay()->isVisible());
}

TEST_F(Level5_4Test, TheLayoutsListFramesComeFromTheBloodDrawSheet) {
    ASSERT_NE(open(), nullptr);
    expectPickerFramesFromTheSheetOf("l54_paste.png");
}

TEST_F(Level5_4Test, PlaysByTouchesThroughTheMicroscopeToItsFinish) {
    Level5::IsAllGameFinished = true;
    ASSERT_NE(open(), nullptr);
    tapAt(grip(tool("paste")));
    EXPECT_TRUE(m_scene4->getPlasterBox()->isVisible());
    EXPECT_FALSE(tool("paste")->isVisible());
    tapAt(worldCenter(item(3)));
    EXPECT_FALSE(m_scene4->getPlasterBox()->isVisible());
    auto* plaster = findAs<engine::Sprite>("Level5_4_plaster");
    ASSERT_NE(plaster, nullptr);
    // The plaster belongs to this scene and the vein to the one below, so they are compared in
    // world coordinates. The plaster's centre sits 5 to the right of the vein's.
    const Vec2 vein = worldCenter(m_draw->getVein()) + Vec2(5, 0);
    EXPECT_NEAR(worldCenter(plaster).x, vein.x, 1.f);
    EXPECT_NEAR(worldCenter(plaster).y, vein.y, 1.f);
    EXPECT_TRUE(logContains("show paste"));
    step(1.5);
    EXPECT_EQ(m_scene4->getDoneToolCount(), 1);
    EXPECT_EQ(tool("straw")->getBoneRectCount(), 1);
    EXPECT_FALSE(tool("glass")->isEnable()) << "passed over until the blood is on it";

    drawBlood();
    EXPECT_EQ(m_scene4->getRack(), nullptr);
    // One squirt for each of the three taps down the animation and one for the last tap over the
    // glass.
    EXPECT_EQ(plays("Sounds/Level1/Blood Squirt.mp3"), 4);
    EXPECT_TRUE(tool("glass")->isEnable());
    ASSERT_NE(m_scene4->getMicroscope(), nullptr);
    screenshot("level5_4_screenshot.png");
    useTool("glass");
    EXPECT_NE(find("Level5_4_small_glass"), nullptr);
    step(0.6);
    Level5_4_FindBlood* g = game();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getLocalZOrder(), CustomLevelLayer::NEW_SCENE_Z);

    screenshot("level5_4_microscope_screenshot.png");
    findAll(g);
    EXPECT_TRUE(g->getFilter()->isCheckListEmpty());
    // An icon counts as filled once it has a child node, so no empty icon may remain when the
    // check list is empty.
    for (engine::Sprite* icon : g->getIcons()) EXPECT_FALSE(icon->getChildren().empty());
    ASSERT_TRUE(g->getBackButton()->isVisible());
    tapAt(worldCenter(g->getBackButton()));
    step(0.2);
    EXPECT_EQ(game(), nullptr);
    EXPECT_EQ(m_scene4->getMicroscope(), nullptr);
    step(0.5);
    // The count reaches 4 although the bar holds three tools, so it cannot be used as an index
    // into them.
    EXPECT_EQ(m_scene4->getDoneToolCount(), 4);
    confirmFinish();
    EXPECT_TRUE(m_scene4->isGameFinish());
    EXPECT_TRUE(m_scene4->isAllSceneFinish());
    // The analysis and the blood draw are stacked on each other, so both have to be hidden for the
    // medicine scene.
    EXPECT_FALSE(m_scene4->isVisible());
    EXPECT_FALSE(m_draw->isVisible());
    EXPECT_NE(stackedLayer<Level5_5>(), nullptr);
}

TEST_F(Level5_4Test, OnlyATapOnTheStrawWhileItWaitsRunsTheDraw) {
    ASSERT_NE(open(), nullptr);
    choosePlaster(1);
    useTool("straw");
    ASSERT_TRUE(m_scene4->isStrawTapReady());
    namespaceQZ::QZArmature* rack = m_scene4->getRack();
    // The frame index shows whether the animation has moved: it must be the same after a tap 30 to
    // the left of the straw and 0.3 s of waiting.
    const int frame = rack->getAnimation()->getCurrentFrameIndex();
    const Rect box = level5Straw();
    tapAt(Vec2(box.getMinX() - 30, box.getMidY()));
    step(0.3);
    EXPECT_EQ(rack->getAnimation()->getCurrentFrameIndex(), frame);
    tapAt(straw());
    EXPECT_FALSE(m_scene4->isStrawTapReady());
    // Comes right after the first tap, while the straw is not ready. If it counted, there would be
    // a second squirt and the animation would run past frame 30.
    tapAt(straw());
    step(0.5);
    // One tap, one drop: the animation waits at its next frame event.
    EXPECT_EQ(rack->getAnimation()->getCurrentFrameIndex(), 30);
    EXPECT_EQ(plays("Sounds/Level1/Blood Squirt.mp3"), 1);
}

TEST_F(Level5_4Test, TheMicroscopeFillsItsIconsFromTheLeftAndShowsTheBackLast) {
    ASSERT_NE(open(), nullptr);
    // Opens the game directly, with no plaster, straw or glass before it, so only the microscope
    // itself is under test.
    m_scene4->gotoFindBlood();
    stepFrames(1);
    Level5_4_FindBlood* g = game();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->getFilter(), nullptr);
    EXPECT_FALSE(g->getBackButton()->isVisible());
    // The sounds are compared as one complete list further down, so it has to start empty, before
    // the first cell is found.
    clearAudio();
    // Steers to cell 2 first, yet it is icon 0 that fills: the icons follow the order of finding,
    // not the cell numbers.
    steerTo(g, 2);
    EXPECT_FALSE(g->getIcons()[0]->getChildren().empty());
    EXPECT_TRUE(g->getIcons()[1]->getChildren().empty());
    EXPECT_FALSE(g->getBackButton()->isVisible());
    // Holding still off centre keeps the lens moving; letting go stops it at once.
    const Vec2 joystick = worldCenter(g->getJoystick());
    touchDown(joystick);
    touchMove(joystick + Vec2(40, 0));
    stepFrames(3);
    // No touch is sent between the two readings, so a changed position proves that the held
    // joystick moves the lens on its own in each frame.
    const float moving = g->getFilter()->getStencilWorldBox().getMidX();
    stepFrames(3);
    EXPECT_NE(g->getFilter()->getStencilWorldBox().getMidX(), moving);
    touchUp(joystick + Vec2(40, 0));
    stepFrames(1);
    const float released = g->getFilter()->getStencilWorldBox().getMidX();
    stepFrames(5);
    EXPECT_EQ(g->getFilter()->getStencilWorldBox().getMidX(), released);

    findAll(g);
    // The voice alternates between two recordings, so the third find uses find1 again, each
    // followed by the done sound. The whole list is compared, so a cell reported twice would fail
    // here.
    EXPECT_EQ(audioFiles("playEffect"),
              (std::vector<std::string>{"Levels/VoiceOver/find1.mp3", "Sounds/Public/done.mp3",
                                        "Levels/VoiceOver/find2.mp3", "Sounds/Public/done.mp3",
                                        "Levels/VoiceOver/find1.mp3", "Sounds/Public/done.mp3"}));
    EXPECT_TRUE(g->getBackButton()->isVisible());
    // Pressing plays the button sound; only the release leaves.
    touchDown(worldCenter(g->getBackButton()));
    step(0.3);
    EXPECT_EQ(plays("Sounds/Public/button.mp3"), 1);
    EXPECT_NE(game(), nullptr);
    touchUp(worldCenter(g->getBackButton()));
    step(0.2);
    EXPECT_EQ(game(), nullptr);
}

TEST_F(Level5_4Test, SkippingShowsNothingOfTheAnalysisAndLeaves) {
    ASSERT_NE(open(), nullptr);
    // Set after open(), so that the false below can come only from leaving this scene by its skip.
    Level5::IsAllGameFinished = true;
    choosePlaster(2);
    skipByButton();
    EXPECT_FALSE(m_scene4->isGameFinish());
    EXPECT_FALSE(Level5::IsAllGameFinished);
    EXPECT_NE(stackedLayer<Level5_5>(), nullptr);
    EXPECT_FALSE(m_scene4->isVisible());
    EXPECT_FALSE(m_draw->isVisible());
}

// The analysis between the blood draw and the medicine, with the group entry under both.
class Level5_3ChainTest : public BloodScenesFixture {
protected:
    // The group entry through the creator table, loaded and built.
    Level5* openEntry() {
        // The cast gives nullptr when the table's entry is missing or of another class.
        auto* entry = dynamic_cast<Level5*>(CustomLevelLayer::getLevelLayer(4, 3));
        if (!entry) return nullptr;
        entry->loadResourcesAsync();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(entry);
        runScene(scene);
        // The body appears only once the loading has completed. After 120 frames the entry is
        // returned even without one, so the caller has to check getBody() itself.
        for (int i = 0; i < 120 && entry->getBody() == nullptr; ++i) stepFrames(1);
        stepFrames(2);
        return entry;
    }
};

TEST_F(Level5_3ChainTest, TheBodyHidesForTheArmAndReturnsForTheMedicine) {
    Level5* entry = openEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->getBody(), nullptr);
    const Vec2 home = entry->getBody()->getPosition();
    // Moved away by 40 in both directions on purpose: without this, the check on the position at
    // the end would pass even if nothing put the body back.
    entry->getBody()->setPosition(home + Vec2(40, 40));

    // Made with the real entry, unlike in the tests above, because hiding and showing the body is
    // done on that entry.
    Level5_3* draw = Level5_3::create(entry);
    m_layer = draw;
    stack(draw);
    EXPECT_FALSE(entry->getBody()->isVisible());
    skipByButton();
    auto* analysis = stackedLayer<Level5_4>();
    ASSERT_NE(analysis, nullptr);
    EXPECT_FALSE(entry->getBody()->isVisible());

    // The analysis becomes the played layer before the second skip, while the blood draw is still
    // stacked below it.
    m_layer = analysis;
    skipByButton();
    EXPECT_TRUE(entry->isVisible());
    EXPECT_TRUE(entry->getBody()->isVisible());
    EXPECT_EQ(entry->getBody()->getPosition(), home);
    EXPECT_FALSE(draw->isVisible());
    EXPECT_FALSE(analysis->isVisible());
    EXPECT_NE(stackedLayer<Level5_5>(), nullptr);
    EXPECT_FALSE(Level5::IsAllGameFinished);
}

}  // namespace
}  // namespace blood_test
