/*
 * Checks how a level layer turns the pages of its tool bar and passes play from one drag tool to
 * the next. PageLevel builds a bar from a three-page file and registers its tools from it, while
 * the drag test puts tools on a ProbeLevel by hand and sends touches to their positions. Time
 * moves only when a test steps it, so the checks between steps fix when a turn, a slide or a
 * callback takes place. The last test reads the picker's layout and the reward table without
 * playing anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "libs/runtimetool/SpaTool.h"
#include "tests/game/levels/LevelFixture.h"

using engine::Vec2;
using level_test::LevelFixture;
using level_test::ProbeLevel;

namespace {

// A level whose bar comes from a file of three pages: scalpel, tray (not a tool), suturing nail.
// Its tools are registered through the page form.
class PageLevel : public ProbeLevel {
public:
    // withBar has to be stored before init() runs, because init() reads it to decide whether to
    // build the bar. A layer whose init() fails is deleted here and null returned; otherwise it is
    // autoreleased, and the caller does not own it.
    static PageLevel* create(bool withBar) {
        auto* layer = new PageLevel();
        layer->m_withBar = withBar;
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    // The layout comes first, and a failure there or in loading the bar fails the whole level.
    // Without a bar the method succeeds early, leaving a level that has its layout but no page
    // control.
    bool init() override {
        if (!initWithUI(m_options.layout)) return false;
        if (!m_withBar) return true;
        // The manager is a singleton that outlives each test, so what an earlier level registered
        // is cleared before this one signs up.
        ToolManager::getInstance()->clear(true);
        ToolManager::getInstance()->registerManager(this, 1);
        ToolPageControl* bar =
            ToolPageControl::create(level_test::dataPath("pages_tools.csv"), 200.f, Vec2(320.f, 0.f), 10.f);
        if (!bar) return false;
        bar->setAnchorPoint(Vec2(0.5f, 0.f));
        bar->setPosition(320.f, 170.f);
        addToContentLayer(bar, 100, -1);
        m_pToolPageControl = bar;
        // Has to come after the bar is stored in m_pToolPageControl: on a level without a bar this
        // call registers no tools.
        initPageTools();
        return true;
    }
    std::size_t dragToolCount() const { return m_spaTools.size(); }

    bool m_withBar = true;
};

class LevelDragToolsTest : public LevelFixture {
protected:
    // Looks for the pulse by its action tag, so other actions running on the node do not count.
    static bool pulsing(engine::Node* node) {
        return node->getActionByTag(CustomLevelLayer::PULSE_ACTION_TAG) != nullptr;
    }
    // Counts every child of the indicator layer, which works as long as arrows are all that is put
    // there.
    int arrows(CustomLevelLayer* level) const {
        return static_cast<int>(level->getIndicatorLayer()->getChildrenCount());
    }
    SpaTool* dragTool(CustomLevelLayer* level, const Vec2& at) {
        SpaTool* tool = SpaTool::createWithSpriteFrameName("level1_1/tools_1.png", "level1_1/tools_2.png",
                                                           "level1_1/tools_3.png");
        // EXPECT and a null return stand in for ASSERT, which cannot be used in a function that
        // returns a value.
        EXPECT_NE(tool, nullptr);
        if (!tool) return nullptr;
        tool->setPosition(at);
        level->addChild(tool, 300);
        return tool;
    }
};

TEST_F(LevelDragToolsTest, PageToolsRegisterEveryBarToolAndShowOnlyTheFirstPage) {
    PageLevel* level = stage(PageLevel::create(true));
    ASSERT_NE(level, nullptr);
    stepFrames(1);
    ASSERT_EQ(level->getToolCount(), 3u) << "the tray too, though it is no tool";
    EXPECT_EQ(level->getToolAt(0)->getName(), "scalpel");
    EXPECT_EQ(level->getToolAt(1)->getName(), "tray");
    EXPECT_EQ(level->getToolAt(2)->getName(), "suturing_nail");
    // Only the current tool pulses, which at the start is the first one.
    EXPECT_TRUE(pulsing(level->getToolAt(0)));
    EXPECT_FALSE(pulsing(level->getToolAt(2)));
    ASSERT_EQ(level->bar()->getPageCount(), 3);
    EXPECT_TRUE(level->getPage(0)->isVisible());
    EXPECT_FALSE(level->getPage(1)->isVisible());
    EXPECT_FALSE(level->getPage(2)->isVisible());
    // Pages run from 0 to 2; an index past either end gives null.
    EXPECT_EQ(level->getPage(3), nullptr);
    EXPECT_EQ(level->getPage(-1), nullptr);
}

// The framework's two turns: the plain one in 0.2 s telling the page callback, the timed one
// without it; both go to the next page only.
TEST_F(LevelDragToolsTest, TheBarTurnsOnePageIn02sOrInTheSecondsGiven) {
    PageLevel* level = stage(PageLevel::create(true));
    ASSERT_NE(level, nullptr);
    stepFrames(1);
    ToolPageControl* bar = level->bar();
    std::vector<int> told;
    bar->setPageCallback([&told](int page) { told.push_back(page); });

    level->turnToolBar();
    // The index changes as soon as the turn starts, before any time has passed; only the scrolling
    // takes the 0.2 s.
    EXPECT_EQ(bar->getCurPageIndex(), 1);
    // The page callback counts from 1, so it hears 2 when the index becomes 1.
    EXPECT_EQ(told, (std::vector<int>{2}));
    step(0.15);
    EXPECT_TRUE(bar->isAutoScrolling());
    step(0.1);
    EXPECT_FALSE(bar->isAutoScrolling());

    level->turnToolBarIn(0.5f);
    EXPECT_EQ(bar->getCurPageIndex(), 2);
    // Still scrolling at 0.45 s and at rest by 0.55 s, which brackets the 0.5 s asked for. The
    // list of told pages must stay as it was.
    step(0.45);
    EXPECT_TRUE(bar->isAutoScrolling());
    step(0.1);
    EXPECT_FALSE(bar->isAutoScrolling());
    EXPECT_EQ(told, (std::vector<int>{2}));

    // On the last page neither turns.
    level->turnToolBar();
    level->turnToolBarIn(0.5f);
    EXPECT_EQ(bar->getCurPageIndex(), 2);
    EXPECT_FALSE(bar->isAutoScrolling());
    EXPECT_EQ(told, (std::vector<int>{2}));
}

TEST_F(LevelDragToolsTest, NextPageSlidesOutTurnsAndSlidesBackWithItsTwoCalls) {
    PageLevel* level = stage(PageLevel::create(true));
    ASSERT_NE(level, nullptr);
    stepFrames(1);
    ToolPageControl* bar = level->bar();
    std::vector<std::string> calls;
    auto before = [&calls](int page) { calls.push_back("before " + std::to_string(page)); };
    auto after = [&calls](int page) { calls.push_back("after " + std::to_string(page)); };
    level->showNextPage(0.2f, before, after);
    level->showNextPage(0.f, before, after);  // a slide runs: ignored
    // The 0.2 s wait plus 0.4 s of the slide. The bar has gone from 320 to 0, half of its way to
    // -320, and neither callback has run yet.
    step(0.2 + 0.4);
    EXPECT_NEAR(bar->getPositionX(), 0.f, 1.f) << "half way out";
    EXPECT_TRUE(calls.empty());
    // Now 1.01 s in all, just past the wait and a slide out of 0.8 s. The page changes here, while
    // the bar is off the screen, and the second callback waits until the bar is back at 320.
    step(0.41);
    // A single entry also shows that the second request was dropped and not queued. Both callbacks
    // get the new page's index counted from 0, unlike the page callback of the plain turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"before 1"}));
    EXPECT_EQ(bar->getCurPageIndex(), 1);
    EXPECT_FALSE(level->getPage(0)->isVisible());
    EXPECT_TRUE(level->getPage(1)->isVisible());
    EXPECT_NEAR(bar->getPositionX(), 640.f, 11.f) << "back in from the right, a frame of the slide in";
    step(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"before 1", "after 1"}));
    EXPECT_NEAR(bar->getPositionX(), 320.f, 1e-3);

    level->showNextPage(0.f, before, after);
    step(1.4);
    EXPECT_EQ(bar->getCurPageIndex(), 2);
    EXPECT_EQ(calls.back(), "after 2");
    // On the last page, and without a bar, nothing happens.
    calls.clear();
    level->showNextPage(0.f, before, after);
    // Long enough for a whole slide, as the turn before needed no more; an empty list therefore
    // means that none was started.
    step(1.4);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(bar->getCurPageIndex(), 2);
    PageLevel* bare = PageLevel::create(false);
    ASSERT_NE(bare, nullptr);
    bare->showNextPage(0.f, before, after);
    bare->initPageTools();
    EXPECT_EQ(bare->getToolCount(), 0u);
    step(1.4);
    EXPECT_TRUE(calls.empty());
}

TEST_F(LevelDragToolsTest, DragToolsPulseShowArrowsAndHandOnWhenDone) {
    ProbeLevel* level = stage(ProbeLevel::createBuilt());
    ASSERT_NE(level, nullptr);
    SpaTool* first = dragTool(level, Vec2(100.f, 100.f));
    SpaTool* second = dragTool(level, Vec2(300.f, 100.f));
    ASSERT_TRUE(first && second);
    // Must come before the tools are handed to the level, as a tool that is disabled at that point
    // gets no pulse.
    second->setEnable(false);
    level->initToolDelegate(first, 0);
    level->initToolDelegate(second, 1);
    EXPECT_TRUE(pulsing(first));
    EXPECT_FALSE(pulsing(second));
    // The rectangle's name matters, since the arrow that points to it is found under the same
    // name.
    first->addRect("wound", engine::Rect(400.f, 500.f, 40.f, 40.f));
    first->addRect("cut", engine::Rect(200.f, 500.f, 40.f, 40.f));

    // Down: the pulse stops and each rectangle gets its arrow; up: they go.
    touchDown(Vec2(100.f, 100.f));
    EXPECT_FALSE(pulsing(first));
    // The pulse changes the scale, so stopping it has to put the size back to 1, or the tool would
    // be dragged at whatever size it had reached.
    EXPECT_FLOAT_EQ(first->getScale(), 1.f);
    EXPECT_EQ(arrows(level), 2);
    EXPECT_NE(level->getIndicatorLayer()->getChildByName("wound"), nullptr);
    EXPECT_NE(level->getIndicatorLayer()->getChildByName("cut"), nullptr);
    touchUp(Vec2(100.f, 100.f));
    EXPECT_EQ(arrows(level), 0);

    // Done only without rectangles; the next one is enabled, shows its second picture and pulses.
    clearAudio();
    // With two rectangles left the call is refused: it returns false, plays no sound and leaves
    // the tool as it was.
    EXPECT_FALSE(level->setToolDoneWithoutImage(first, true));
    EXPECT_TRUE(audioFiles("playEffect").empty());
    first->removeBoneRect("wound");
    first->removeBoneRect("cut");
    EXPECT_TRUE(level->setToolDoneWithoutImage(first, true));
    EXPECT_FALSE(first->isEnable());
    EXPECT_EQ(first->getChildByName("CustomLevelLayer_ToolDone"), nullptr) << "no picture asked for";
    EXPECT_EQ(level->getCurrentToolIndex(), 1);
    EXPECT_TRUE(second->isEnable());
    EXPECT_TRUE(pulsing(second));
    EXPECT_NE(second->getChildByName("particle_animation"), nullptr);
    engine::SpriteFrame* selected =
        engine::SpriteFrameCache::getInstance()->findSpriteFrame("level1_1/tools_2.png");
    EXPECT_TRUE(second->m_pNormalSprite->isFrameDisplayed(selected));
    // One finished tool plays the sound twice. The refused call cannot have added to the list,
    // which was checked to be empty after it.
    EXPECT_EQ(audioFiles("playEffect"),
              (std::vector<std::string>{"Sounds/Public/done.mp3", "Sounds/Public/done.mp3"}));

    // A done picture is added once, at the tool's lower right corner.
    EXPECT_TRUE(level->setToolDone(second, "level1_1/tools_3.png", true));
    EXPECT_TRUE(level->setToolDone(second, "level1_1/tools_3.png", true));
    // Counted by hand, because a lookup by name returns one child and would hide a second picture.
    int pictures = 0;
    for (engine::Node* child : second->getChildren())
        pictures += child->getName() == "CustomLevelLayer_ToolDone";
    EXPECT_EQ(pictures, 1);
    engine::Node* done = second->getChildByName("CustomLevelLayer_ToolDone");
    ASSERT_NE(done, nullptr);
    // The picture's own lower right corner lies on that of the tool, so it stays inside the tool's
    // box.
    EXPECT_EQ(done->getAnchorPoint(), Vec2(1.f, 0.f));
    EXPECT_EQ(done->getPosition(), Vec2(second->getContentSize().width, 0.f));

    // Past the last one nothing more is switched; clearing takes them off the screen.
    level->switchSpaTool(true);
    // 2 equals the number of tools, so the index rests one past the last and points at none.
    EXPECT_EQ(level->getCurrentToolIndex(), 2);
    level->clearSpaTool();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    // Clearing also sets the index back, so tools added later start from the first again.
    EXPECT_EQ(level->getCurrentToolIndex(), 0);
}

}  // namespace

namespace {

// What the pack gives the scenes with the item picker.
TEST_F(LevelDragToolsTest, ThePickerLayoutAndTheInjectionsRowHoldWhatTheScenesUse) {
    ProbeLevel::Options options;
    // The layout is read while the level is being built, so it has to be set before createBuilt.
    options.layout = "UI/level_6_1.ExportJson";
    ProbeLevel* level = stage(ProbeLevel::createBuilt(options));
    ASSERT_NE(level, nullptr);
    for (const char* name : {"box_items_abs", "box_abs", "btn_done", "ScrollView", "items_1", "items_10"})
        EXPECT_NE(level->findUIChildByName(name), nullptr) << name;
    const int rewards[] = {10, 20, 20, 30, 30, 40, 40};
    // Tools count from 1 in the reward table and from 0 in the array: tool 1 gives 10 and tool 7
    // gives 40.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(CustomLevelLayer::getToolReward("level6_1", k), rewards[k - 1]) << k;
    // A tool number the row does not have yields 0 and no error, so a reward of 0 can also mean
    // that there is no such entry.
    EXPECT_EQ(CustomLevelLayer::getToolReward("level5_1", 7), 0) << "no seventh tool there";
}

}  // namespace
