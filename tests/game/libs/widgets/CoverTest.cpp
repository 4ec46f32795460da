#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Scene.h"
#include "libs/BackStack.h"
#include "libs/CFLayer.h"
#include "libs/CoverLayer.h"
#include "tests/support/EngineTest.h"

using engine::RefPtr;
using engine::Vec2;
using namespaceQZ::BackStack;
using namespaceQZ::CoverLayer;
using testing::ElementsAre;

namespace {

class CoverTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
    }
    void TearDown() override {
        BackStack::destroy();
        EngineTest::TearDown();
    }

    // A cover on the running scene whose close callback records its name and whether it was
    // still on stage then.
    CoverLayer* open(const std::string& name) {
        CoverLayer* cover = CoverLayer::create();
        EXPECT_TRUE(cover);
        cover->setName(name);
        cover->setCloseCallback([this, name](CoverLayer* c) {
            closed.push_back(name + (c->isRunning() && c->getParent() ? "" : " (off stage)"));
        });
        scene->addChild(cover);
        return cover;
    }
    BackStack* stack() const { return BackStack::getInstance(); }

    engine::Scene* scene = nullptr;
    std::vector<std::string> closed;
};

TEST_F(CoverTest, CoversCloseLastInFirstOut) {
    RefPtr<CoverLayer> a = open("a");
    RefPtr<CoverLayer> b = open("b");
    RefPtr<CoverLayer> c = open("c");
    stepFrames(1);
    ASSERT_THAT(stack()->getLayers(), ElementsAre(a.get(), b.get(), c.get()));

    // Not the top: nothing at all, neither callback nor removal.
    a->closeCoverLayer(a.get());
    b->closeCoverLayer();
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(a->getParent(), scene);
    EXPECT_EQ(b->getParent(), scene);

    c->closeCoverLayer();
    b->closeCoverLayer();
    a->closeCoverLayer();
    // Each callback ran while its cover was still on stage.
    EXPECT_THAT(closed, ElementsAre("c", "b", "a"));
    EXPECT_EQ(stack()->size(), 0u);
    for (CoverLayer* cover : {a.get(), b.get(), c.get()}) EXPECT_EQ(cover->getParent(), nullptr);

    // A second close of a closed cover does nothing.
    c->closeCoverLayer();
    EXPECT_EQ(closed.size(), 3u);
}

TEST_F(CoverTest, CoverMadeWithLayoutOrColourHasTintAndStack) {
    CoverLayer* plain = CoverLayer::create(engine::Color4B(10, 20, 30, 40));
    ASSERT_TRUE(plain);
    CoverLayer* laid = CoverLayer::create(std::string(CLINIC_TEST_DATA_DIR) + "/data/one_button.ExportJson");
    ASSERT_TRUE(laid);
    EXPECT_THAT(stack()->getLayers(), ElementsAre(plain, laid));
    EXPECT_TRUE(laid->findUIChildByName("btn_ok"));

    // The tint lies over the whole window in the background sub-layer, z 0, tag 0.
    auto tintOf = [](CoverLayer* cover) -> engine::LayerColor* {
        engine::Node* bg = cover->getChildren().front();
        return dynamic_cast<engine::LayerColor*>(bg->getChildByTag(0));
    };
    engine::LayerColor* tint = tintOf(plain);
    ASSERT_TRUE(tint);
    EXPECT_EQ(tint->getLocalZOrder(), 0);
    EXPECT_EQ(tint->getContentSize().width, 640.f);
    EXPECT_EQ(tint->getContentSize().height, 960.f);
    EXPECT_EQ(tint->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(tint->getOpacity(), 40);
    // The default tint: black at alpha 204.
    ASSERT_TRUE(tintOf(laid));
    EXPECT_EQ(tintOf(laid)->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(tintOf(laid)->getOpacity(), 204);
}

TEST_F(CoverTest, LayoutThatDoesNotLoadGivesNullAndLeavesStackAlone) {
    RefPtr<CoverLayer> a = open("a");
    EXPECT_EQ(CoverLayer::create("UI/no_such_layout.ExportJson"), nullptr);
    EXPECT_EQ(CoverLayer::create("UI/no_such_layout.ExportJson", engine::Color4B(0, 0, 0, 255)), nullptr);
    stepFrames(1);
    EXPECT_THAT(stack()->getLayers(), ElementsAre(a.get()));
    a->closeCoverLayer();
    EXPECT_THAT(closed, ElementsAre("a"));
}

// The covers below a cover that left without closing can still close: the cover takes its entry
// with it when it is destroyed.
TEST_F(CoverTest, DestroyedCoverLeavesStack) {
    RefPtr<CoverLayer> a = open("a");
    {
        CoverLayer* b = open("b");
        stepFrames(1);
        b->removeFromParent();
    }
    stepFrames(1);  // b is freed with the pool
    EXPECT_THAT(stack()->getLayers(), ElementsAre(a.get()));
    a->closeCoverLayer();
    EXPECT_THAT(closed, ElementsAre("a"));
}

TEST_F(CoverTest, ReplacedSceneTakesItsCoversOffStack) {
    open("a");
    open("b");
    stepFrames(1);
    runScene(engine::Scene::create());
    stepFrames(1);
    EXPECT_EQ(stack()->size(), 0u);
    // A cover of the new scene is the top, and closes.
    scene = runningScene();
    RefPtr<CoverLayer> c = open("c");
    c->closeCoverLayer();
    EXPECT_THAT(closed, ElementsAre("c"));
}

TEST_F(CoverTest, BackStackOperations) {
    RefPtr<CoverLayer> a = CoverLayer::create();
    RefPtr<CoverLayer> b = CoverLayer::create();
    BackStack::destroy();
    BackStack* s = stack();
    EXPECT_EQ(s->popBackLayer(), nullptr);
    EXPECT_EQ(s->getTopBackLayer(), nullptr);

    s->pushBackLayer(a.get());
    s->pushBackLayer(a.get());  // already the top: nothing added
    EXPECT_EQ(s->size(), 1u);
    s->pushBackLayer(b.get());
    s->pushBackLayer(a.get());  // not the top: added again
    EXPECT_THAT(s->getLayers(), ElementsAre(a.get(), b.get(), a.get()));
    EXPECT_EQ(s->getTopBackLayer(), a.get());
    EXPECT_EQ(s->popBackLayer(), a.get());
    EXPECT_EQ(s->popBackLayer(), b.get());
    EXPECT_EQ(s->getTopBackLayer(), a.get());

    BackStack::destroy();
    EXPECT_EQ(BackStack::peekInstance(), nullptr);
    EXPECT_EQ(stack()->size(), 0u);
}

// A listener below the cover, bound to a node of the scene.
class Recorder {
public:
    explicit Recorder(engine::Node* owner) {
        listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    }
    int began = 0;
    engine::EventListenerTouchOneByOne* listener;
};

TEST_F(CoverTest, VisibleCoverSwallowsEveryTouchAndHiddenOneLetsThrough) {
    engine::Layer* below = engine::Layer::create();
    scene->addChild(below);
    Recorder recorder(below);
    CoverLayer* cover = open("cover");
    stepFrames(1);

    tap(Vec2(20, 20));
    tap(Vec2(620, 940));
    EXPECT_EQ(recorder.began, 0);

    cover->setVisible(false);
    tap(Vec2(320, 480));
    EXPECT_EQ(recorder.began, 1);

    cover->setVisible(true);
    tap(Vec2(320, 480));
    EXPECT_EQ(recorder.began, 1);

    // Only the cover's own flag counts: a hidden parent does not open it.
    below->setVisible(false);
    tap(Vec2(320, 480));
    EXPECT_EQ(recorder.began, 1);
}

TEST_F(CoverTest, CoverIsAskedForTheBackKeyBeforeOlderLayers) {
    std::vector<std::string> asked;
    CFLayer* screen = engine::createWithInit<CFLayer>();
    screen->setBackFunc([&asked] {
        asked.push_back("screen");
        return true;
    });
    scene->addChild(screen);
    RefPtr<CoverLayer> a = open("a");
    RefPtr<CoverLayer> b = open("b");
    for (CoverLayer* cover : {a.get(), b.get()}) {
        cover->setBackFunc([&asked, cover] {
            asked.push_back(cover->getName());
            cover->closeCoverLayer();
            return true;
        });
    }
    stepFrames(1);

    // Key down closes the top cover; key up finds it gone and closes the next.
    backKey();
    EXPECT_THAT(asked, ElementsAre("b", "a"));
    EXPECT_THAT(closed, ElementsAre("b", "a"));
    backKey();
    EXPECT_THAT(asked, ElementsAre("b", "a", "screen", "screen"));
}

TEST_F(CoverTest, CoverWithoutBackFunctionPassesTheKeyOn) {
    std::vector<std::string> asked;
    CFLayer* screen = engine::createWithInit<CFLayer>();
    screen->setBackFunc([&asked] {
        asked.push_back("screen");
        return true;
    });
    scene->addChild(screen);
    open("plain");
    stepFrames(1);
    backKey();
    EXPECT_THAT(asked, ElementsAre("screen", "screen"));
    EXPECT_TRUE(closed.empty());
}

}  // namespace
