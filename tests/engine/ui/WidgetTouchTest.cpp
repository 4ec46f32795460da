#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::ui;
using Type = Widget::TouchEventType;

namespace {

// A scene with a claiming, swallowing listener at the bottom (what the content layers below a
// UI layer are) and a full-screen layout root above it with one 100 x 100 button at (200, 200).
class WidgetTouchTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene* scene = Scene::create();
        Layer* below = Layer::create();
        scene->addChild(below, 0);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this](Touch*, Event*) {
            ++belowBegan;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, below);

        root = Layout::create();
        root->setName("root");
        root->setContentSize(Size(640, 960));
        scene->addChild(root, 1);
        button = makeButton("btn", Vec2(200, 200), root);
        runScene(scene);
    }

    Button* makeButton(const std::string& name, const Vec2& lowerLeft, Node* parent) {
        Button* b = Button::create();
        b->setName(name);
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(Size(100, 100));
        b->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        b->setPosition(lowerLeft);
        b->addTouchEventListener([this, name](Ref*, Type t) { events.push_back(name + ":" + std::to_string(int(t))); });
        parent->addChild(b);
        return b;
    }

    std::vector<std::string> events;
    int belowBegan = 0;
    Layout* root = nullptr;
    Button* button = nullptr;
    const Vec2 inside{250, 250};
    const Vec2 outside{450, 450};
};

TEST_F(WidgetTouchTest, EndedWhenReleasedInsideCancelledWhenOutside) {
    touchDown(inside);
    touchMove(inside + Vec2(5, 5));
    touchUp(inside + Vec2(5, 5));
    EXPECT_EQ(events, (std::vector<std::string>{"btn:0", "btn:1", "btn:2"}));

    events.clear();
    touchDown(inside);
    touchMove(outside);
    touchUp(outside);
    EXPECT_EQ(events, (std::vector<std::string>{"btn:0", "btn:1", "btn:3"}));
    EXPECT_FALSE(button->isHighlighted());

    // Out and back in again before lifting still counts as a press.
    events.clear();
    touchDown(inside);
    touchMove(outside);
    touchMove(inside);
    touchUp(inside);
    EXPECT_EQ(events.back(), "btn:2");
    EXPECT_EQ(belowBegan, 0);  // every touch began on the button, which swallows
}

TEST_F(WidgetTouchTest, ButtonsSwallowHitsAndPanelsLetTouchesThrough) {
    tap(outside);  // on the root panel only: it has no listener
    EXPECT_EQ(belowBegan, 1);
    tap(inside);
    EXPECT_EQ(belowBegan, 1);
    EXPECT_EQ(events.back(), "btn:2");

    // A touch-enabled panel claims and swallows too; one with swallowing off lets it on.
    root->setTouchEnabled(true);
    tap(outside);
    EXPECT_EQ(belowBegan, 1);
    root->setSwallowTouches(false);
    tap(outside);
    EXPECT_EQ(belowBegan, 2);
}

// A widget takes no touch while it, or any ancestor, is hidden, or it or a widget ancestor is
// disabled; the touch then goes on to the listener below.
TEST_F(WidgetTouchTest, HiddenOrDisabledWidgetsAndAncestorsTakeNoTouch) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(640, 960));
    root->addChild(panel);
    Button* nested = makeButton("nested", Vec2(200, 500), panel);

    struct Case {
        const char* what;
        std::function<void(bool)> set;  // true: the blocking state
    };
    const Case cases[] = {
        {"hidden button", [&](bool on) { nested->setVisible(!on); }},
        {"disabled button", [&](bool on) { nested->setEnabled(!on); }},
        {"hidden panel", [&](bool on) { panel->setVisible(!on); }},
        {"disabled panel", [&](bool on) { panel->setEnabled(!on); }},
        {"disabled root", [&](bool on) { root->setEnabled(!on); }},
        {"hidden scene child", [&](bool on) { root->setVisible(!on); }},
    };
    const Vec2 p(250, 550);
    for (const Case& c : cases) {
        events.clear();
        belowBegan = 0;
        c.set(true);
        tap(p);
        EXPECT_TRUE(events.empty()) << c.what;
        EXPECT_EQ(belowBegan, 1) << c.what;
        c.set(false);
        tap(p);
        EXPECT_EQ(events, (std::vector<std::string>{"nested:0", "nested:2"})) << c.what;
        EXPECT_EQ(belowBegan, 1) << c.what;
    }
}

TEST_F(WidgetTouchTest, SettingAListenerReplacesTheOldOne) {
    int second = 0;
    button->addTouchEventListener([&](Ref* sender, Type t) {
        EXPECT_EQ(sender, button);
        if (t == Type::ENDED) ++second;
    });
    tap(inside);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(second, 1);

    // A callback may replace itself while it runs.
    button->addTouchEventListener([&](Ref*, Type t) {
        if (t == Type::BEGAN) button->addTouchEventListener(nullptr);
    });
    tap(inside);
    tap(inside);
    EXPECT_EQ(second, 1);
}

TEST_F(WidgetTouchTest, DisablingOrHidingDuringATouchCancelsIt) {
    touchDown(inside);
    button->setEnabled(false);
    touchUp(inside);
    EXPECT_EQ(events, (std::vector<std::string>{"btn:0", "btn:3"}));

    button->setEnabled(true);
    events.clear();
    touchDown(inside);
    root->setVisible(false);
    touchUp(inside);
    EXPECT_EQ(events, (std::vector<std::string>{"btn:0", "btn:3"}));

    // Turning touch off mid-touch: the rest of that touch is not heard.
    root->setVisible(true);
    events.clear();
    touchDown(inside);
    button->setTouchEnabled(false);
    touchUp(inside);
    EXPECT_EQ(events, (std::vector<std::string>{"btn:0"}));
    tap(inside);
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(WidgetTouchTest, TheWidgetDrawnOnTopIsAskedFirst) {
    Button* over = makeButton("over", Vec2(250, 250), root);  // later sibling, overlapping
    (void)over;
    tap(Vec2(280, 280));
    EXPECT_EQ(events, (std::vector<std::string>{"over:0", "over:2"}));
    events.clear();
    over->setLocalZOrder(-1);
    tap(Vec2(280, 280));
    EXPECT_EQ(events, (std::vector<std::string>{"btn:0", "btn:2"}));
}

TEST_F(WidgetTouchTest, AButtonMayRemoveItselfInItsCallback) {
    button->addTouchEventListener([this](Ref*, Type t) {
        events.push_back(std::to_string(int(t)));
        if (t == Type::ENDED) button->removeFromParent();
    });
    tap(inside);
    EXPECT_EQ(events, (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(Helper::seekWidgetByName(root, "btn"), nullptr);
    tap(inside);
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(WidgetTouchTest, ClickListenerFollowsEnded) {
    int clicks = 0;
    button->addClickEventListener([&](Ref*) { ++clicks; });
    tap(inside);
    drag(inside, outside, 0.1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouchTest, CheckBoxTogglesAndReports) {
    CheckBox* box = CheckBox::create();
    box->ignoreContentAdaptWithSize(false);
    box->setContentSize(Size(50, 50));
    box->setPosition(Vec2(500, 100));
    root->addChild(box);
    std::vector<CheckBox::EventType> got;
    box->addEventListener([&](Ref* sender, CheckBox::EventType t) {
        EXPECT_EQ(sender, box);
        got.push_back(t);
    });
    EXPECT_EQ(box->getDescription(), "CheckBox");
    tap(Vec2(500, 100));
    EXPECT_TRUE(box->isSelected());
    tap(Vec2(500, 100));
    drag(Vec2(500, 100), Vec2(600, 300), 0.1);  // released outside: no toggle
    EXPECT_FALSE(box->isSelected());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(static_cast<int>(got[0]), 0);
    EXPECT_EQ(static_cast<int>(got[1]), 1);
    box->setSelected(true);  // silent
    EXPECT_EQ(got.size(), 2u);
}

// A vertical list 200 x 300 at (100, 100) over an inner container 200 x 1000.
class ScrollViewTest : public WidgetTouchTest {
protected:
    void SetUp() override {
        WidgetTouchTest::SetUp();
        view = ScrollView::create();
        view->setName("ScrollView");
        view->setContentSize(Size(200, 300));
        view->setPosition(Vec2(100, 100));
        view->setInnerContainerSize(Size(200, 1000));
        root->addChild(view);
        item = makeButton("items_1", Vec2(50, 850), view);  // inside the view at the start
        hiddenItem = makeButton("items_9", Vec2(50, 620), view);  // mostly below the view
    }
    ScrollView* view = nullptr;
    Button* item = nullptr;
    Button* hiddenItem = nullptr;
};

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainer) {
    EXPECT_EQ(item->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName("items_9"), hiddenItem);
    EXPECT_EQ(view->getChildrenCount(), 2u);
    EXPECT_EQ(Helper::seekWidgetByName(root, "items_9"), hiddenItem);
    EXPECT_EQ(Helper::seekWidgetByName(root, "root"), root);
    EXPECT_EQ(Helper::seekWidgetByName(root, "none"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "root"), nullptr);
    // The top of the content shows first.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -700));
}

TEST_F(ScrollViewTest, DraggingScrollsWithinTheContent) {
    drag(Vec2(150, 150), Vec2(150, 350), 0.2);  // up by 200 on empty space of the view
    EXPECT_NEAR(view->getInnerContainerPosition().y, -500, 0.5);
    EXPECT_EQ(view->getInnerContainerPosition().x, 0);  // vertical only
    drag(Vec2(150, 150), Vec2(150, 390), 0.2);
    drag(Vec2(150, 150), Vec2(150, 390), 0.2);
    drag(Vec2(150, 150), Vec2(150, 390), 0.2);
    EXPECT_EQ(view->getInnerContainerPosition().y, 0);  // stops at the bottom edge, no bounce
    EXPECT_EQ(belowBegan, 0);
}

TEST_F(ScrollViewTest, ADragThatStartsOnAButtonScrollsAndCancelsTheButton) {
    const Vec2 onItem = item->getWorldPosition() + Vec2(50, 50);
    tap(onItem);
    EXPECT_EQ(events, (std::vector<std::string>{"items_1:0", "items_1:2"}));
    events.clear();
    drag(onItem, onItem - Vec2(0, 100), 0.2);  // down: the content moves down
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "items_1:0");
    EXPECT_EQ(events.back(), "items_1:3");
    EXPECT_EQ(std::count(events.begin(), events.end(), "items_1:2"), 0);
    EXPECT_LT(view->getInnerContainerPosition().y, -700 + 0.5f);  // clamped at the top: no move

    events.clear();
    const Vec2 low = Vec2(250, 150);
    drag(low, low + Vec2(0, 150), 0.2);  // content moves up by about 150 (less the threshold)
    EXPECT_GT(view->getInnerContainerPosition().y, -700 + 100.f);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewTakesNoTouch) {
    const Vec2 p = hiddenItem->getWorldPosition() + Vec2(50, 50);  // below the view
    ASSERT_LT(p.y, 100.f);
    tap(p);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(belowBegan, 1);
}

TEST_F(ScrollViewTest, ShrinkingTheInnerContainerKeepsItInsideTheView) {
    view->setInnerContainerSize(Size(200, 100));
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 300));  // never smaller than the view
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->setInnerContainerSize(Size(view->getInnerContainerSize().width * 0.8f, 600));
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 600));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300));
}

}  // namespace
