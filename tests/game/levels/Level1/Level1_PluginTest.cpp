// The electrode overlay over a running scene: five electrodes dragged one by one into their own
// sockets, the lights, the close button and the self-closing after the fifth.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "levels/Level1/Level1_Plugin.h"
#include "tests/support/EngineTest.h"

namespace level1_test {
namespace {

using engine::Vec2;

class Level1PluginTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        runEmptyScene();
        // The arrow comes with the levels' shared sheet, which every owner has loaded.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Levels/levels_images.plist");
        m_overlay = Level1_Plugin::create();
        ASSERT_NE(m_overlay, nullptr);
        m_overlay->retain();  // read after it has closed
        m_overlay->setCloseCallback([this](bool done) { m_closes.push_back(done); });
        runningScene()->addChild(m_overlay);
        stepFrames(2);
    }

    void TearDown() override {
        if (m_overlay) m_overlay->release();
        EngineTest::TearDown();
    }

    SpaTool* electrode(int n) const {
        return m_overlay->getElectrodes()[static_cast<std::size_t>(n - 1)].get();
    }
    Vec2 socketCenter(int n) const { return worldCenter(m_overlay->getSocket(n - 1)); }
    // The finger that holds an electrode sits below its plug: the plug is the top of the dragged
    // picture, which the finger holds at 0.8 of its height.
    Vec2 fingerFor(SpaTool* tool, const Vec2& plug) const {
        return plug - Vec2(0, 0.2f * tool->m_pUseSprite->getContentSize().height);
    }
    // Takes electrode `n` and drags its plug to `plug` in 20 moves, then lets go.
    void dragElectrode(int n, const Vec2& plug) {
        SpaTool* tool = electrode(n);
        const Vec2 from = worldCenter(tool->m_pNormalSprite);
        const Vec2 to = fingerFor(tool, plug);
        touchDown(from);
        stepFrames(1);
        for (int i = 1; i <= 20; ++i) {
            touchMove(from + (to - from) * (i / 20.f));
            stepFrames(1);
        }
        touchUp(to);
        stepFrames(1);
    }
    void plug(int n) { dragElectrode(n, socketCenter(n)); }
    bool showsFrame(engine::Sprite* sprite, const std::string& frame) const {
        engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame);
        return sprite && f && sprite->isFrameDisplayed(f);
    }
    bool onStage() const { return m_overlay->getParent() != nullptr; }
    int arrows() const { return static_cast<int>(m_overlay->getIndicatorLayer()->getChildrenCount()); }

    Level1_Plugin* m_overlay = nullptr;
    std::vector<bool> m_closes;
};

TEST_F(Level1PluginTest, FiveElectrodesInOrderFinishAndTheOverlayClosesItselfASecondLater) {
    ASSERT_EQ(m_overlay->getElectrodes().size(), 5u);
    EXPECT_EQ(arrows(), 1);
    EXPECT_TRUE(showsFrame(m_overlay->getRedLight(), "redlight.png"));
    EXPECT_TRUE(showsFrame(m_overlay->getGreenLight(), "greenlight_1.png"));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(electrode(n)->isEnable()) << n;
        plug(n);
        EXPECT_FALSE(electrode(n)->isVisible()) << n;
        EXPECT_EQ(electrode(n)->getBoneRectCount(), 0) << n;
        EXPECT_NE(m_overlay->getMonitor()->getChildByName("Level1_Plugin_plugged" + std::to_string(n)),
                  nullptr)
            << n;
    }
    EXPECT_TRUE(m_overlay->isFinished());
    EXPECT_TRUE(showsFrame(m_overlay->getRedLight(), "redlight_1.png"));
    EXPECT_TRUE(showsFrame(m_overlay->getGreenLight(), "greenlight.png"));
    const auto played = audioFiles("playEffect");
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sounds/Level1/electric.mp3"), 5);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sounds/Level1/linesuccess.mp3"), 1);

    // After the fifth plug the close button no longer answers.
    tap(worldCenter(m_overlay->getCloseButton()));
    stepFrames(1);
    EXPECT_TRUE(m_closes.empty());
    EXPECT_TRUE(onStage());
    step(0.8);
    EXPECT_TRUE(onStage());
    step(0.3);
    EXPECT_FALSE(onStage());
    EXPECT_EQ(m_closes, std::vector<bool>{true});
}

TEST_F(Level1PluginTest, OnlyTheActiveElectrodeAnswersAndEachFitsOnlyItsOwnSocket) {
    // Electrode 3 before 2 is plugged: disabled, nothing moves.
    dragElectrode(3, socketCenter(3));
    EXPECT_TRUE(electrode(3)->isVisible());
    EXPECT_EQ(electrode(3)->getBoneRectCount(), 1);
    // Electrode 1 into the socket of electrode 2: not plugged.
    dragElectrode(1, socketCenter(2));
    EXPECT_TRUE(electrode(1)->isVisible());
    EXPECT_EQ(electrode(1)->getBoneRectCount(), 1);
    EXPECT_EQ(m_overlay->getCurrentElectrode(), 0);
    plug(1);
    EXPECT_EQ(m_overlay->getCurrentElectrode(), 1);
    EXPECT_TRUE(electrode(2)->isEnable());
    EXPECT_FALSE(electrode(3)->isEnable());
}

TEST_F(Level1PluginTest, ReleasedOutsideItsSocketTheElectrodeReturnsAndTheArrowsGo) {
    SpaTool* first = electrode(1);
    const Vec2 from = worldCenter(first->m_pNormalSprite);
    touchDown(from);
    stepFrames(1);
    // Down: one arrow above its socket.
    EXPECT_EQ(arrows(), 1);
    EXPECT_FALSE(first->m_pNormalSprite->isVisible());
    EXPECT_TRUE(first->m_pUseSprite->isVisible());
    touchMove(from + Vec2(150, 40));
    stepFrames(1);
    touchUp(from + Vec2(150, 40));
    stepFrames(1);
    EXPECT_TRUE(first->m_pNormalSprite->isVisible());
    EXPECT_FALSE(first->m_pUseSprite->isVisible());
    EXPECT_EQ(arrows(), 0);
    EXPECT_EQ(first->getBoneRectCount(), 1);
}

TEST_F(Level1PluginTest, TheCloseButtonClosesWithFalseAndTheOverlaySwallowsOtherTouches) {
    bool below = false;
    auto* under = engine::Layer::create();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) { return below = true; };
    under->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
    runningScene()->addChild(under, -1);
    tap(Vec2(20, 20));
    stepFrames(1);
    EXPECT_FALSE(below);

    tap(worldCenter(m_overlay->getCloseButton()));
    stepFrames(1);
    EXPECT_EQ(m_closes, std::vector<bool>{false});
    EXPECT_EQ(m_overlay->getParent(), nullptr);
    const auto played = audioFiles("playEffect");
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sounds/Public/button.mp3"), 1);
}

}  // namespace
}  // namespace level1_test
