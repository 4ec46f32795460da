/*
 * Builds a ToolPageControl from CSV tables, puts it in a running scene and drives it with scripted
 * touches and stepped time. Three records are compared: calls() lists what the tools went through,
 * pageCalls the numbers given to the page callback, and touchesBelow the touches that got past the
 * bar. A jump to a page takes effect in the layout of the next frame, so a test steps one frame
 * before it reads positions. With the first of three pages open they stand at x 0, 640 and 1280;
 * opening another shifts the whole row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Image.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/game/libs/runtimetool/tool_core/ToolTestSupport.h"

namespace tool_test {
namespace {

using Calls = std::vector<std::string>;

// The bar of the fixture file: its lower edge 170 above the bottom, tools from (100, 100) with
// 10 points between them. Pages: [scalpel], [forceps, tweezers], [gauze].
class ToolPageControlTest : public ToolTest {
protected:
    static constexpr float kWidth = 640.f;
    // The tool sits at (105, 107) on its page. The bar's left edge is at 320 - 640 / 2 = 0 and its
    // lower edge at 170, which gives (105, 277).
    const engine::Vec2 kScalpel{105.f, 277.f};   // world centre of the first tool
    const engine::Vec2 kEmptyBar{500.f, 220.f};  // inside the bar, on no tool
    const engine::Vec2 kBelowBar{320.f, 100.f};

    void SetUp() override {
        ToolTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(std::string(CLINIC_TEST_DATA_DIR) + "/data");
        // A layer under the bar that records the touches that reach it.
        below = engine::Layer::create();
        // At z -1 the layer is offered a touch after the bar, so it counts those the bar did not
        // claim.
        runningScene()->addChild(below, -1);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    }

    ToolPageControl* makeBar(const std::string& file) {
        ToolPageControl* b = ToolPageControl::create(file, 200.f, {100.f, 100.f}, 10.f);
        if (!b) return nullptr;
        b->setAnchorPoint({0.5f, 0.f});
        b->setPosition(320.f, 170.f);
        layer->addChild(b, 100);
        return b;
    }
    void buildBar() {
        bar = makeBar("tools.csv");
        ASSERT_NE(bar, nullptr);
        // The frame lets the layout run. The records are cleared and attached after it, so a test
        // sees nothing left over from building.
        stepFrames(1);  // laid out
        calls().clear();
        bar->setPageCallback([this](int page) { pageCalls.push_back(page); });
    }
    std::vector<float> pageXs() const {
        std::vector<float> xs;
        for (engine::Layer* page : bar->getPages()) xs.push_back(page->getPositionX());
        return xs;
    }
    void expectPageXs(const std::vector<float>& expected) const {
        const std::vector<float> xs = pageXs();
        ASSERT_EQ(xs.size(), expected.size());
        for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 0.01f) << "page " << i;
    }
    // Down at `from`, then one move per step.
    void gesture(const engine::Vec2& from, const std::vector<engine::Vec2>& steps) {
        // The steps are relative, and the last point stays in finger so that a test can move on
        // from it or lift there. An empty list is a bare press.
        finger = from;
        touchDown(finger);
        for (const engine::Vec2& s : steps) {
            finger += s;
            touchMove(finger);
        }
    }

    ToolPageControl* bar = nullptr;
    engine::Layer* below = nullptr;
    int touchesBelow = 0;
    // Page numbers counted from 1, although getCurPageIndex and the bool form of scrollToPage
    // count from 0.
    std::vector<int> pageCalls;
    engine::Vec2 finger;
};

TEST_F(ToolPageControlTest, RowsBecomeToolsOnPages) {
    buildBar();
    ASSERT_EQ(bar->getPageCount(), 3);
    std::vector<std::string> names;
    for (Tool* t : bar->m_tools) names.push_back(t->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"scalpel", "forceps", "tweezers", "gauze"}));
    EXPECT_EQ(logCount("normal image shold not be nullptr!"), 1);  // the row without a picture

    // Both numbers count from 1. Zero and anything past the end give nullptr instead of a
    // neighbouring tool.
    const struct {
        int page, index;
        const char* name;
    } lookups[] = {{1, 1, "scalpel"}, {2, 1, "forceps"}, {2, 2, "tweezers"}, {3, 1, "gauze"},
                   {0, 1, nullptr},   {1, 0, nullptr},   {2, 3, nullptr},    {4, 1, nullptr}};
    for (const auto& l : lookups) {
        Tool* t = bar->getTool(l.page, l.index);
        SCOPED_TRACE(testing::Message() << l.page << ", " << l.index);
        if (l.name) {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->getName(), l.name);
        } else {
            EXPECT_EQ(t, nullptr);
        }
    }

    // Registered with the manager (DEFAULT run), only the first row enabled.
    EXPECT_EQ(manager()->getTools().size(), 4u);
    for (Tool* t : bar->m_tools) {
        EXPECT_EQ(t->isEnable(), t->getName() == "scalpel") << t->getName();
        ASSERT_NE(t->getParent(), nullptr);
        EXPECT_EQ(t->getParent()->getParent(), static_cast<engine::Node*>(bar)) << t->getName();
    }
    EXPECT_TRUE(bar->getCanDrag());  // more than one page
}

TEST_F(ToolPageControlTest, EveryToolKeepsItsOwnOffset) {
    buildBar();
    // An offset shifts its own tool and not the running position: tweezers stand at 100 + 60 + 10
    // + 3 = 173, where carrying on the 4 of forceps would give 177.
    const struct {
        int page, index;
        engine::Vec2 position;
    } cases[] = {
        {1, 1, {105.f, 107.f}},  // start + offset (5, 7)
        {2, 1, {104.f, 106.f}},  // offset (4, 6), kept after its neighbour was added
        {2, 2, {173.f, 98.f}},   // start + 60 + 10, offset (3, -2)
        {3, 1, {100.f, 100.f}},  // no offset cell
    };
    for (const auto& c : cases) EXPECT_EQ(bar->getTool(c.page, c.index)->getPosition(), c.position);
    EXPECT_EQ(logCount("===>tool scalpel position: 105, 107"), 1);
    EXPECT_EQ(logCount("===>tool tweezers position: 173, 98"), 1);
}

// A page number is a request, not an address. Both rows marked 3 open a page of their own, the
// second and the third, since one and then two pages exist when they are read; the row with the
// empty cell goes to the first page.
TEST_F(ToolPageControlTest, PageNumbersOpenPagesInFileOrder) {
    ToolPageControl* b = makeBar("pages.csv");  // pages 0, 3, 3 and an empty cell
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getPageCount(), 3);
    EXPECT_EQ(b->getTool(1, 1)->getName(), "one");
    EXPECT_EQ(b->getTool(1, 2)->getName(), "four");
    EXPECT_EQ(b->getTool(2, 1)->getName(), "two");
    EXPECT_EQ(b->getTool(3, 1)->getName(), "three");
    // No offset column: exactly the laid-out positions.
    EXPECT_EQ(b->getTool(1, 1)->getPosition(), engine::Vec2(100.f, 100.f));
    EXPECT_EQ(b->getTool(1, 2)->getPosition(), engine::Vec2(170.f, 100.f));
    // No effect columns: the empty name is logged when its phase comes.
    EXPECT_EQ(logCount("没有找到名为的效果"), 4);
}

// A failed read still gives a usable bar that claims its touches. With no pages, a drag has
// nothing to move and the index stays 0.
TEST_F(ToolPageControlTest, MissingFileGivesAnEmptyBar) {
    ToolPageControl* b = makeBar("no_such_tools.csv");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPageCount(), 0);
    EXPECT_TRUE(b->m_tools.empty());
    EXPECT_TRUE(logContains("no_such_tools.csv"));
    stepFrames(1);
    touchDown(kEmptyBar);  // still the bar's touch
    touchMove(kEmptyBar + engine::Vec2(-50.f, 0.f));
    touchUp(kEmptyBar + engine::Vec2(-50.f, 0.f));
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_EQ(b->getCurPageIndex(), 0);
}

// The fixture's table with line feeds alone, a short first row and a bad row in the middle.
TEST_F(ToolPageControlTest, ShortRowsAreLoggedAndSkipped) {
    const std::string table =
        engine::FileUtils::getInstance()->getStringFromFile(std::string(CLINIC_TEST_DATA_DIR) + "/data/tools.csv");
    std::vector<std::string> lines;
    // Cuts at the carriage return and line feed and steps over both. The ASSERT inside matters:
    // npos + 2 wraps round to 1, so a last line without its ending would send the loop back to the
    // top for ever.
    for (std::size_t start = 0, end; start < table.size(); start = end + 2) {
        end = table.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(table.substr(start, end - start));
    }
    ASSERT_EQ(lines.size(), 6u);
    clinic_test::TempDir dir;
    const std::string file = dir.path() + "short.csv";
    // Data rows are numbered from 1 and skipped rows count: the short row is 1, scalpel 2, forceps
    // 3 and x 4. lines[4] is left out, being the row without a picture.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
        lines[0] + "\n,n.png,s.png\n" + lines[1] + "\n" + lines[2] + "\nx\n" + lines[3] + "\n" + lines[5] + "\n",
        file));

    bar = makeBar(file);
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> names;
    for (Tool* t : bar->m_tools) names.push_back(t->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"scalpel", "forceps", "tweezers", "gauze"}));
    // Being enabled goes to the first tool made, not to row 1, which was skipped.
    for (Tool* t : bar->m_tools) EXPECT_EQ(t->isEnable(), t->getName() == "scalpel") << t->getName();
    EXPECT_EQ(logCount("ToolPageControl: tools file " + file +
                       " row 1 has 3 of 26 columns (missing useImg, page, isTool, defaultEffect, beforeEffect, "
                       "usingEffect, afterEffect, clickEffect, logic, clickLogicDown, particle, boneName, "
                       "boneCount, soundClickEnd, soundClick, toolName, anchorPoint, dragPoint, responsePoint, "
                       "actionPoint, offset, targetPath, brushPath); row skipped"),
              1);
    EXPECT_TRUE(logContains("tools file " + file + " row 4 has 1 of 26 columns (missing defaultImg, selectImg,"));

    // A header alone gives an empty bar, and says so.
    const std::string headerOnly = dir.path() + "header.csv";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(lines[0] + "\n", headerOnly));
    ToolPageControl* empty = makeBar(headerOnly);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->m_tools.empty());
    EXPECT_EQ(logCount("ToolPageControl: tools file " + headerOnly + " has no tool rows; the bar has no tools"), 1);
}

TEST_F(ToolPageControlTest, LoadToolConfigEmptiesTheListAndReadsListsOfLists) {
    buildBar();
    const std::size_t barTools = bar->m_tools.size();
    // A copy, so that emptying it leaves the bar's own list untouched, as checked below.
    engine::Vector<Tool*> tools(bar->m_tools);
    ASSERT_FALSE(tools.empty());
    const engine::ValueVector rows = bar->loadToolConfig("tool_config.plist", tools);
    EXPECT_TRUE(tools.empty());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].asValueVectorRef().at(0).asString(), "scalpel");
    EXPECT_EQ(rows[0].asValueVectorRef().at(1).asInt(), 1);
    EXPECT_EQ(rows[1].asValueVectorRef().at(0).asString(), "gauze");
    EXPECT_TRUE(logContains("ToolPageControl: entry 1 of tool_config.plist is not a list; left out"));
    // Nothing is made or added.
    EXPECT_EQ(bar->m_tools.size(), barTools);
    EXPECT_EQ(bar->getPageCount(), 3);

    // Filled again, because an empty list would not show that a failed load clears it too.
    tools.pushBack(bar->m_tools.at(0));
    EXPECT_TRUE(bar->loadToolConfig("no_such_config.plist", tools).empty());
    EXPECT_TRUE(tools.empty());
    EXPECT_TRUE(logContains("FileUtils: no value file no_such_config.plist"));
}

// setPage counts from 1, and the new positions appear with the next frame: page i goes to (i -
// index) x 640, so page 3, index 2, gives -1280, -640 and 0.
TEST_F(ToolPageControlTest, LayoutWaitsForTheNextFrame) {
    bar = makeBar("tools.csv");
    EXPECT_TRUE(bar->isLayoutDirty());
    bar->setPage(3);
    stepFrames(1);
    EXPECT_FALSE(bar->isLayoutDirty());
    expectPageXs({-2 * kWidth, -kWidth, 0.f});
    EXPECT_EQ(bar->getCurPageIndex(), 2);
    EXPECT_FLOAT_EQ(bar->getPositionXByIndex(0), -2 * kWidth);
    bar->setPage(7);  // brought into range
    stepFrames(1);
    EXPECT_EQ(bar->getCurPageIndex(), 2);
    for (engine::Layer* page : bar->getPages()) EXPECT_EQ(page->getContentSize(), bar->getContentSize());
}

// Two overloads meet here. The one with a bool counts from 0 and tells the page callback; the one
// with a duration counts from 1 and reports to the callback passed in, which is why pageCalls
// stays {2} to the end.
TEST_F(ToolPageControlTest, PageTurns) {
    buildBar();
    bar->scrollToPage(1, true);  // zero-based, 0.2 s, notifies at once
    EXPECT_EQ(pageCalls, std::vector<int>{2});
    EXPECT_TRUE(bar->isAutoScrolling());
    step(0.1);
    EXPECT_LT(pageXs()[1], kWidth - 1.f);
    EXPECT_GT(pageXs()[1], 1.f);
    step(0.15);
    EXPECT_FALSE(bar->isAutoScrolling());
    expectPageXs({-kWidth, 0.f, kWidth});
    EXPECT_EQ(bar->getCurPageIndex(), 1);

    std::vector<int> done;
    auto record = [&done](int page) { done.push_back(page); };
    bar->scrollToPage(3, 0.f, record);  // a jump, called back at once
    EXPECT_EQ(done, std::vector<int>{3});
    // The callback has already run, but the pages take their places with this frame.
    stepFrames(1);
    expectPageXs({-2 * kWidth, -kWidth, 0.f});

    bar->scrollToPage(1, 0.5f, record);
    step(0.45);
    EXPECT_EQ(done, std::vector<int>{3});
    step(0.1);
    EXPECT_EQ(done, (std::vector<int>{3, 1}));
    expectPageXs({0.f, kWidth, 2 * kWidth});

    // A jump during a turn ends the turn: the pages stay where the jump put them.
    bar->scrollToPage(3, 0.4f, nullptr);
    step(0.2);
    bar->scrollToPage(1, 0.f, record);
    // The broken-off turn had 0.2 s left, so 0.4 s is long enough to show it if it were still
    // moving the pages.
    step(0.4);
    expectPageXs({0.f, kWidth, 2 * kWidth});
    EXPECT_EQ(done, (std::vector<int>{3, 1, 1}));
    done.pop_back();

    // These are out of range by their overload's own count, or have a negative duration: the
    // request is dropped without callback or movement. The 0.6 s wait outlasts the 0.5 s asked
    // for, so a turn that had started would be seen.
    for (int page : {0, 4}) bar->scrollToPage(page, 0.5f, record);
    bar->scrollToPage(2, -1.f, record);
    bar->scrollToPage(-1, true);
    bar->scrollToPage(3, true);
    step(0.6);
    EXPECT_EQ(done, (std::vector<int>{3, 1}));
    EXPECT_EQ(pageCalls, std::vector<int>{2});
    expectPageXs({0.f, kWidth, 2 * kWidth});
}

// A tenth of 640 is 64. A release at -60 snaps back and one at -64 turns the page, so the limit
// itself belongs to the turn. The waits of 0.3 s let the pages come to rest before they are read.
TEST_F(ToolPageControlTest, DraggingPagesWithoutATool) {
    buildBar();
    // Released less than a tenth of the width to the left: back to the page.
    gesture(kEmptyBar, {{-30.f, 0.f}, {-30.f, 0.f}});
    expectPageXs({-60.f, kWidth - 60.f, 2 * kWidth - 60.f});
    touchUp(finger);
    step(0.3);
    expectPageXs({0.f, kWidth, 2 * kWidth});
    EXPECT_TRUE(pageCalls.empty());

    // Exactly a tenth: the next page.
    gesture(kEmptyBar, {{-32.f, 0.f}, {-32.f, 0.f}});
    touchUp(finger);
    step(0.3);
    EXPECT_EQ(bar->getCurPageIndex(), 1);
    EXPECT_EQ(pageCalls, std::vector<int>{2});
    expectPageXs({-kWidth, 0.f, kWidth});

    // Back to the first page, then pulled right: it stops half the width along.
    gesture(kEmptyBar, {{40.f, 0.f}, {40.f, 0.f}});
    touchUp(finger);
    step(0.3);
    EXPECT_EQ(bar->getCurPageIndex(), 0);
    // 400 points of finger travel move the page 320. That is far past the limit of 64, but with no
    // page before it the release still ends on index 0.
    gesture({20.f, 200.f}, {{200.f, 0.f}, {200.f, 0.f}});
    EXPECT_NEAR(pageXs()[0], kWidth / 2.f, 0.01f);
    touchUp(finger);
    step(0.3);
    EXPECT_EQ(bar->getCurPageIndex(), 0);  // no page before the first
    EXPECT_NEAR(pageXs()[0], 0.f, 0.01f);
    EXPECT_EQ(calls(), Calls{});  // no tool was involved
    EXPECT_EQ(touchesBelow, 0);
}

// The first move settles who owns the gesture. Steeper than 45 degrees, after a long enough hold,
// or with page dragging off, it goes to the tool; otherwise to the pages. Exactly 45 belongs to
// the pages, and (-10, -10.356) is about 46.
TEST_F(ToolPageControlTest, FirstMovementDecidesBetweenToolAndPages) {
    buildBar();
    const struct {
        const char* name;
        bool holdFirst;
        bool onePage;
        engine::Vec2 first;
        bool takesTool;
    } cases[] = {
        {"45 degrees", false, false, {-10.f, -10.f}, false},
        {"46 degrees", false, false, {-10.f, -10.356f}, true},
        {"vertical", false, false, {0.f, -12.f}, true},
        {"flat after the hold time", true, false, {-12.f, 0.f}, true},
        {"flat with page dragging off", false, true, {-12.f, 0.f}, true},
        {"flat", false, false, {-12.f, 0.f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bar->setDragEnable(!c.onePage);
        calls().clear();
        gesture(kScalpel, {});
        if (c.holdFirst) step(0.35);
        finger += c.first;
        touchMove(finger);
        const Calls afterDecision = calls();
        finger += engine::Vec2(-20.f, 0.f);
        touchMove(finger);
        if (c.takesTool) {
            EXPECT_EQ(afterDecision, (Calls{"BEFORE scalpel", "down scalpel", "USING scalpel"}));
            EXPECT_EQ(calls().back(), "move scalpel");
            EXPECT_NEAR(pageXs()[0], 0.f, 0.01f);
        } else {
            // The tool's use ends at once; the pages follow from the next move.
            EXPECT_EQ(afterDecision, (Calls{"BEFORE scalpel", "AFTER scalpel"}));
            EXPECT_EQ(calls(), afterDecision);
            // The deciding move of 10 or 12 points is not passed on to the pages, just the 20 that
            // follow. Released there, short of 64, the pages return and the bar is ready for the
            // next case.
            EXPECT_NEAR(pageXs()[0], -20.f, 0.01f);
        }
        touchUp(finger);
        step(0.3);
        EXPECT_NEAR(pageXs()[0], 0.f, 0.01f);
        EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    }
    EXPECT_EQ(touchesBelow, 0);
}

// Sideways movement wins the gesture for the pages, then climbing takes it from them: 24 points up
// still leave the drag alive, 36 end it.
TEST_F(ToolPageControlTest, PullingUpEndsThePageDrag) {
    buildBar();
    gesture(kScalpel, {{-12.f, 0.f}, {-10.f, 12.f}, {-10.f, 12.f}});
    EXPECT_NEAR(pageXs()[0], -20.f, 0.01f);
    finger += engine::Vec2(-10.f, 12.f);  // 36 points up in all: the pages go back
    touchMove(finger);
    // Another 90 points to the left would be enough for a page turn, but the drag has ended and
    // further moves of this touch change nothing.
    for (int i = 0; i < 3; ++i) {
        finger += engine::Vec2(-30.f, 0.f);
        touchMove(finger);
    }
    step(0.3);
    expectPageXs({0.f, kWidth, 2 * kWidth});
    touchUp(finger);
    step(0.3);
    EXPECT_EQ(bar->getCurPageIndex(), 0);
    EXPECT_EQ(calls(), (Calls{"BEFORE scalpel", "AFTER scalpel"}));  // the tool does not come back
}

// touchesBelow is not reset between the steps, so its count rises by one for each touch the bar
// lets through: below its edge, while disabled, and while hidden.
TEST_F(ToolPageControlTest, TouchesInsideTheBarGoToTheManagerOnly) {
    buildBar();
    tap(kScalpel);
    EXPECT_EQ(calls(), (Calls{"BEFORE scalpel", "click scalpel", "CLICK scalpel"}));
    tap(kEmptyBar);
    EXPECT_EQ(touchesBelow, 0);
    tap(kBelowBar);
    EXPECT_EQ(touchesBelow, 1);

    // Disabled, the bar lets touches through; enabled twice, it has one listener.
    bar->setEnabled(false);
    tap(kEmptyBar);
    EXPECT_EQ(touchesBelow, 2);
    bar->setEnabled(true);
    bar->setEnabled(true);
    calls().clear();
    tap(kScalpel);
    EXPECT_EQ(calls(), (Calls{"BEFORE scalpel", "click scalpel", "CLICK scalpel"}));
    EXPECT_EQ(touchesBelow, 2);

    // A hidden bar claims nothing.
    bar->setVisible(false);
    tap(kEmptyBar);
    EXPECT_EQ(touchesBelow, 3);
}

// The finger does not move, so an ordinary release would count as a click. Cancelling gives "up"
// and AFTER instead, lets go of the current tool and leaves its z order at 0.
TEST_F(ToolPageControlTest, CancelledTouchIsNeverATap) {
    buildBar();
    touchDown(kScalpel);
    touchCancel(kScalpel);
    EXPECT_EQ(calls(), (Calls{"BEFORE scalpel", "up scalpel", "AFTER scalpel"}));
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    EXPECT_EQ(bar->getTool(1, 1)->getLocalZOrder(), 0);
}

TEST_F(ToolPageControlTest, Indicator) {
    buildBar();
    bar->setIndicate("missing_dot.png", "missing_mark.png");
    EXPECT_EQ(logCount("not found img:missing_dot.png"), 1);
    EXPECT_TRUE(bar->getDots().empty());

    const std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    for (const char* name : {"dot.png", "mark.png"}) {
        std::vector<std::uint8_t> rgba(10 * 10 * 4, 255);
        engine::Image image;
        ASSERT_TRUE(image.initWithRawData(rgba, 10, 10));
        ASSERT_TRUE(image.saveToFile(dir + name));
    }
    bar->setIndicate(dir + "dot.png", dir + "mark.png");
    ASSERT_EQ(bar->getDots().size(), 3u);
    stepFrames(1);
    // Three 10-point dots with 20 between them, centred: the first from 285, so at 290.
    for (std::size_t k = 0; k < 3; ++k) {
        engine::Sprite* dot = bar->getDots().at(k);
        // The row is 3 x 10 + 2 x 20 = 70 wide and starts at 320 - 35 = 285, so the centres are
        // 290, 320 and 350; y 5 is half a dot.
        EXPECT_EQ(dot->getPosition(), engine::Vec2(290.f + 30.f * static_cast<float>(k), 5.f));
        // The child tagged 1001 is the mark, shown on the dot of the current page.
        EXPECT_EQ(dot->getChildByTag(1001)->isVisible(), k == 0);
    }
    bar->scrollToPage(2, true);
    step(0.3);
    EXPECT_TRUE(bar->getDots().at(2)->getChildByTag(1001)->isVisible());
    EXPECT_FALSE(bar->getDots().at(0)->getChildByTag(1001)->isVisible());
    // Three again and not six, because the old dots leave the list first.
    bar->setIndicate(dir + "dot.png", dir + "mark.png");  // again: the dots are made afresh
    EXPECT_EQ(bar->getDots().size(), 3u);
}

}  // namespace
}  // namespace tool_test
