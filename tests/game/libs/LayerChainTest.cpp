/*
 * Drives the layer classes through a running scene: the sub-layers of CFLayer, the back key's walk
 * over layers on stage, layout events on a widget layer, and pausing of a game layer. Small
 * subclasses expose protected members and record callbacks as strings, so most tests act with a
 * key or a tap and then compare the recorded order. Layers take part in the back key walk while
 * they are on stage, which is why the order in which they enter the scene matters throughout.
 */
#include <gmock/gmock.h>

#include "engine/actions/ActionTransform.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/ui/Button.h"
#include "libs/AdapterScreen.h"
#include "libs/BaseGameLayer.h"
#include "libs/CFLayer.h"
#include "libs/KeypadDispatchCenter.h"
#include "libs/QZWidgetLayer.h"
#include "tests/support/EngineTest.h"

using engine::Node;
using engine::RefPtr;
using engine::Vec2;
using engine::ui::CheckBox;
using engine::ui::Widget;
using testing::ElementsAre;

namespace {

// The tests depend on names in this layout: root_btn is its root, and btn_play, btn_deep, cb_sound
// and text_coin are looked up below it.
const std::string kLayout = std::string(CLINIC_TEST_DATA_DIR) + "/data/layer_chain.ExportJson";

// A CFLayer whose back function records its name and answers a fixed result.
class BackLayer : public CFLayer {
public:
    // The answer has three meanings: 1 makes the back function return true, 0 makes it return
    // false, and a negative value sets no function at all. The function keeps the log pointer, so
    // the log must outlive the layer's last key event.
    static BackLayer* make(std::vector<std::string>* log, const std::string& name, int answer) {
        auto* l = engine::createWithInit<BackLayer>();
        l->setName(name);
        if (answer >= 0)
            l->setBackFunc([log, name, answer] {
                log->push_back(name);
                return answer == 1;
            });
        return l;
    }
    engine::Layer* content() const { return m_pContentLayer; }
    engine::Layer* bg() const { return m_pBgLayer; }
    engine::Layer* ui() const { return m_pUILayer; }
};

// Turns each callback into a short string such as "btn_play:0", or "cb_sound:cb0" for a check box,
// so that one list shows sender, event type and order together.
class Screen : public namespaceQZ::QZWidgetLayer {
public:
    std::vector<std::string> events;
    void uiButtonCallback(engine::Ref* sender, Widget::TouchEventType type) override {
        events.push_back(static_cast<Widget*>(sender)->getName() + ":" + std::to_string(static_cast<int>(type)));
    }
    void uiCheckboxCallback(engine::Ref* sender, CheckBox::EventType type) override {
        events.push_back(static_cast<Widget*>(sender)->getName() + ":cb" + std::to_string(static_cast<int>(type)));
    }
    Widget* root() const { return m_pRootWidget; }
    engine::Sprite* background() const { return m_pBackground; }
    engine::Layer* bg() const { return m_pBgLayer; }
};

// Fills in the callbacks and level results with fixed answers and counts timer calls. The base
// timeUpdate still runs, because a test looks for the line it logs.
class Game : public namespaceQZ::BaseGameLayer {
public:
    int ticks = 0;
    void uiButtonCallback(engine::Ref*, Widget::TouchEventType) override {}
    void uiCheckboxCallback(engine::Ref*, CheckBox::EventType) override {}
    int getLevelScore() override { return 0; }
    int getLevelEvaluation() override { return 0; }
    bool isGameSuccess() override { return false; }
    void timeUpdate(float dt) override {
        ++ticks;
        BaseGameLayer::timeUpdate(dt);
    }
    bool paused() const { return m_bPaused; }
};

class LayerChainTest : public clinic::test::EngineTest {
protected:
    std::vector<std::string> asked;
    engine::Scene* scene = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        // Sets the 640 x 960 screen before any layer is made; the background is later expected at
        // its middle, (320, 480).
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        scene = runEmptyScene();
    }
    // Writes a small picture and answers its absolute path.
    std::string picture(const std::string& name) {
        engine::Image image;
        // 4 x 4 pixels with 4 bytes each.
        std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
        image.initWithRawData(rgba, 4, 4);
        // The path depends on the name alone, so two pictures needed at the same time must have
        // different names.
        const std::string path = "/tmp/clinic-layer-chain-" + name + ".png";
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }
};

TEST_F(LayerChainTest, SubLayersAndHelpers) {
    BackLayer* layer = BackLayer::make(&asked, "l", -1);
    ASSERT_NE(layer, nullptr);
    const auto& children = layer->getChildren();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], layer->bg());
    EXPECT_EQ(children[1], layer->content());
    EXPECT_EQ(children[2], layer->ui());
    EXPECT_EQ(layer->bg()->getLocalZOrder(), 0);
    // The gaps between 0, 50 and 100 fix the drawing order: background, content, then UI.
    EXPECT_EQ(layer->content()->getLocalZOrder(), 50);
    EXPECT_EQ(layer->ui()->getLocalZOrder(), 100);
    EXPECT_EQ(layer->ui()->getPosition(), Vec2(0, 0));

    Node* n = Node::create();
    layer->addToContentLayer(n, 7, 42);
    EXPECT_EQ(layer->content()->getChildByTag(42), n);
    EXPECT_EQ(n->getLocalZOrder(), 7);
    EXPECT_FALSE(layer->onBackKeyDown()) << "no back function";

    EXPECT_TRUE(layer->isNodeVisiable(n));
    layer->content()->setVisible(false);
    // The node itself is still visible; its hidden parent layer is enough to make the answer
    // false.
    EXPECT_FALSE(layer->isNodeVisiable(n));
    EXPECT_FALSE(layer->isNodeVisiable(nullptr));
}

TEST_F(LayerChainTest, BackKeyAsksNewestFirstOnPressAndOnRelease) {
    BackLayer* older = BackLayer::make(&asked, "older", 1);
    BackLayer* silent = BackLayer::make(&asked, "silent", -1);  // no back function
    BackLayer* declining = BackLayer::make(&asked, "declining", 0);
    scene->addChild(older);
    scene->addChild(silent);
    scene->addChild(declining);
    backKey();
    // Press and release each walk the layers from the newest to the oldest, which gives two
    // rounds. The layer that answers false passes the key on, and the silent one leaves no entry.
    EXPECT_THAT(asked, ElementsAre("declining", "older", "declining", "older"));
    EXPECT_TRUE(logContains("operator() 6 onKeyPressed"));
    EXPECT_TRUE(logContains("operator() 6 onKeyReleased"));

    // Other keys are only logged.
    asked.clear();
    keyDown(engine::EventKeyboard::KeyCode::KEY_MENU);
    EXPECT_TRUE(asked.empty());
    // The number in the log line is the key: 15 for the menu key, against 6 for the back key
    // above.
    EXPECT_TRUE(logContains("operator() 15 onKeyPressed"));

    // A layer leaves the walk when it leaves the stage.
    older->removeFromParent();
    backKey();
    // One entry for the press and one for the release; the removed layer is no longer asked.
    EXPECT_THAT(asked, ElementsAre("declining", "declining"));
}

TEST_F(LayerChainTest, ALayerEnteringWithItsDescendantsIsAskedBeforeThem) {
    BackLayer* parent = BackLayer::make(&asked, "parent", 0);
    BackLayer* child = BackLayer::make(&asked, "child", 0);
    // The child is attached while the parent is still off stage, so both enter together when the
    // parent is added to the scene.
    parent->addToUILayer(child, 0, 0);
    scene->addChild(parent);
    keyDown(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_THAT(asked, ElementsAre("parent", "child"));
    // Added later to the running scene: asked before everything registered earlier.
    asked.clear();
    // Only this layer enters now, which makes it the newest of the three although it is the
    // deepest in the tree.
    child->addToUILayer(BackLayer::make(&asked, "late", 0), 0, 0);
    keyDown(engine::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_THAT(asked, ElementsAre("late", "parent", "child"));
}

TEST_F(LayerChainTest, ABackFunctionThatRemovesLayersEndsTheirTurn) {
    BackLayer* bottom = BackLayer::make(&asked, "bottom", 0);
    BackLayer* middle = BackLayer::make(&asked, "middle", 0);
    // Made without a back function because the one set below needs the pointers to both layers.
    BackLayer* top = BackLayer::make(&asked, "top", -1);
    scene->addChild(bottom);
    scene->addChild(middle);
    scene->addChild(top);
    // The function goes on using its captures after its own layer has left the scene, so the layer
    // and its function must stay alive until the call returns.
    top->setBackFunc([&] {
        asked.push_back("top");
        top->removeFromParent();     // itself
        middle->removeFromParent();  // and an older one
        return false;
    });
    keyDown(engine::EventKeyboard::KeyCode::KEY_BACK);
    // The middle layer was next in turn but had been removed during the walk, so it is skipped,
    // and the walk still reaches the bottom one.
    EXPECT_THAT(asked, ElementsAre("top", "bottom"));
    EXPECT_EQ(KeypadDispatchCenter::getInstance()->getDelegates().size(), 1u);
}

TEST_F(LayerChainTest, LayoutButtonsAndCheckBoxesReportToTheScreen) {
    RefPtr<Screen> screen(new Screen);
    // The new object starts with one reference and the RefPtr adds another. Releasing the first
    // leaves the RefPtr as the owner.
    screen->release();
    ASSERT_TRUE(screen->initWithFile(kLayout));
    scene->addChild(screen.get());
    ASSERT_NE(screen->root(), nullptr);
    EXPECT_EQ(screen->root()->getParent()->getLocalZOrder(), 100) << "in the UI sub-layer";
    EXPECT_EQ(screen->findUIChildByName("root_btn"), screen->root());
    EXPECT_EQ(screen->findUIChildByName("btn_deep")->getName(), "btn_deep");
    // An unknown name gives null, so a misspelt name in tapOn below would have no widget to tap.
    EXPECT_EQ(screen->findUIChildByName("nothing"), nullptr);

    const auto tapOn = [&](const std::string& name) {
        tap(worldCenter(screen->findUIChildByName(name)));
    };
    tapOn("btn_play");
    tapOn("btn_deep");
    tapOn("cb_sound");  // nested in a button
    tapOn("text_coin");  // a text: no listener of the screen
    tap(Vec2(600, 900));  // the root button itself
    // Each button reports a press (0) and a release (2), the check box a single change. The button
    // around the check box stays silent, and so do the text and the root, which was tapped
    // directly.
    EXPECT_THAT(screen->events, ElementsAre("btn_play:0", "btn_play:2", "btn_deep:0", "btn_deep:2", "cb_sound:cb0"));

    // Non-widget children are skipped with their subtree.
    Node* plain = Node::create();
    auto* hidden = engine::ui::Button::create();
    hidden->setName("under_plain");
    plain->addChild(hidden);
    screen->root()->addChild(plain);
    // Registers the tree again now that the plain node is in it. The walk stops at that node, so
    // the button below it gets no listener.
    screen->addAllUIEvents(screen->root());
    screen->events.clear();
    // The button has no picture, so it needs a size for the tap to have something to hit.
    hidden->setContentSize(engine::Size(50, 50));
    tap(worldCenter(hidden));
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(LayerChainTest, BadLayoutsFailAndBackgroundIsMadeOnce) {
    RefPtr<Screen> screen(new Screen);
    screen->release();
    EXPECT_FALSE(screen->initWidget(""));
    EXPECT_FALSE(screen->initWithFile("UI/missing.ExportJson"));
    // A failed layout leaves no root, and a lookup by name then answers null.
    EXPECT_EQ(screen->root(), nullptr);
    EXPECT_EQ(screen->findUIChildByName("root_btn"), nullptr);

    RefPtr<Screen> plain(new Screen);
    plain->release();
    // Continues with a fresh screen, as the first has been through failed setups. The assignment
    // lets go of the old one.
    screen = plain;
    // Setup succeeds here without a layout, so the background can be tested with no widgets
    // present.
    ASSERT_TRUE(screen->initAsync());
    EXPECT_EQ(screen->root(), nullptr);
    const std::string first = picture("a");
    screen->setBackground(first);
    ASSERT_NE(screen->background(), nullptr);
    engine::Sprite* sprite = screen->background();
    EXPECT_EQ(sprite->getPosition(), Vec2(320, 480));
    EXPECT_EQ(sprite->getParent(), screen->bg());
    engine::Texture2D* before = sprite->getTexture();
    screen->setBackground(picture("b"));
    // The second call keeps the sprite and gives it another texture, so the background layer still
    // has a single child.
    EXPECT_EQ(screen->background(), sprite);
    EXPECT_EQ(screen->bg()->getChildrenCount(), 1u);
    EXPECT_NE(sprite->getTexture(), before) << "re-textured";
}

TEST_F(LayerChainTest, GameLayerPauseStopsItsOwnTimersAndListenersOnly) {
    RefPtr<Game> game(new Game);
    game->release();
    // A game layer refuses this call even with the layout that a Screen accepts, yet initWithUI on
    // the same object succeeds afterwards.
    EXPECT_FALSE(game->initWithFile(kLayout));
    ASSERT_TRUE(game->initWithUI("", true));
    scene->addChild(game.get());
    step(2.0);
    // The layer's timer runs once a second with a step of 1.0, so two seconds give two ticks.
    EXPECT_EQ(game->ticks, 2);
    EXPECT_TRUE(logContains("BaseGameLayer::timeUpdate ··· 1.000000"));

    int ownTouches = 0, childTouches = 0;
    auto listen = [](Node* node, int* counter) {
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [counter](engine::Touch*, engine::Event*) {
            ++*counter;
            // Answering false leaves the touch unclaimed, so one tap can be counted by both
            // listeners.
            return false;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    };
    Node* child = Node::create();
    game->addToContentLayer(child, 0, 0);
    listen(game.get(), &ownTouches);
    listen(child, &childTouches);
    int otherTimer = 0;
    // An interval of 0 runs on every frame, so even a short gap in the pause would show in the
    // counter.
    game->schedule([&](float) { ++otherTimer; }, 0.f, "other");
    game->runAction(engine::MoveBy::create(1.f, Vec2(60, 0)));

    EXPECT_TRUE(game->pauseGame());
    // The result tells whether the state changed: pausing a paused game answers false, and
    // resuming a running one does the same below.
    EXPECT_FALSE(game->pauseGame());
    step(1.0);
    tap(Vec2(10, 10));
    EXPECT_EQ(game->ticks, 2);
    EXPECT_EQ(otherTimer, 0);
    EXPECT_EQ(ownTouches, 0);
    EXPECT_EQ(childTouches, 1) << "children's listeners keep working";
    // The one-second move runs to its end during the paused second.
    EXPECT_NEAR(game->getPositionX(), 60.f, 0.01f) << "actions go on";

    // Leaving and entering again keeps it paused.
    game->removeFromParentAndCleanup(false);
    // The layer was taken out without cleanup, so its timers survive for the resume below.
    // Entering the scene must not wake them: the tick count stays at 2.
    scene->addChild(game.get());
    EXPECT_TRUE(game->paused());
    step(1.0);
    EXPECT_EQ(game->ticks, 2);

    EXPECT_TRUE(game->resumeGame());
    EXPECT_FALSE(game->resumeGame());
    step(1.0);
    tap(Vec2(10, 10));
    // The paused seconds are not made up for; one second after the resume adds one tick.
    EXPECT_EQ(game->ticks, 3);
    EXPECT_GT(otherTimer, 0);
    EXPECT_EQ(ownTouches, 1);

    game->setTimeUpdateEnable(false);
    step(2.0);
    EXPECT_EQ(game->ticks, 3);
    game->setTimeUpdateEnable(true);
    // Enabling twice must not start a second timer, or the next second would bring the count to 5
    // instead of 4.
    game->setTimeUpdateEnable(true);
    step(1.0);
    EXPECT_EQ(game->ticks, 4);
}

}  // namespace
