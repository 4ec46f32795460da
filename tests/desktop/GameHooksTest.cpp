/*
 * Checks the desktop hooks that open a treatment and work out how to use a tool, against the real
 * level layer. Each test starts from an empty scene, opens level 1 and steps frames until the
 * layer has tools, because the layer is not complete when the opener returns.
 */
#include <string>

#include "screens/LevelScene.h"
#include "desktop/GameHooks.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "levels/CustomLevelLayer.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vec2;

class HostGameHooksTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base set-up and before a level is opened, so that it covers the level's
        // texture loads.
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
    }
    CustomLevelLayer* openedLayer() const {
        engine::Scene* scene = runningScene();
        if (!scene) return nullptr;
        // Looks at direct children of the running scene only; the first level layer found is
        // returned.
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<CustomLevelLayer*>(child)) return layer;
        return nullptr;
    }
};

TEST_F(HostGameHooksTest, OpensATreatmentAsTheClinicRoomDoes) {
    runEmptyScene();
    // Indices past either end are refused, before anything is opened.
    EXPECT_FALSE(desktop::openLevel(6));
    EXPECT_TRUE(logContains("host: no treatment with level index 6"));
    EXPECT_FALSE(desktop::openLevel(-1));

    ASSERT_TRUE(desktop::openLevel(1));
    EXPECT_EQ(CustomLevelLayer::getCurrentLevelIndex(), 1);
    EXPECT_EQ(CustomLevelLayer::getCurrentModelIndex(), LevelScene::LEVEL_MODEL_LIST[1]);
    stepFrames(1);
    CustomLevelLayer* layer = openedLayer();
    ASSERT_NE(layer, nullptr);
    // Its loads were started by the opener: the layer builds itself once they end.
    for (int i = 0; i < 120 && layer->getToolCount() == 0; ++i) stepFrames(1);
    EXPECT_GT(layer->getToolCount(), 0u);
}

TEST_F(HostGameHooksTest, ToolUseAimsTheResponsePointAtTheFirstTarget) {
    runEmptyScene();
    ASSERT_TRUE(desktop::openLevel(1));
    CustomLevelLayer* layer = nullptr;
    // The layer is looked up again after each frame, since it may not be there at first; 120
    // frames bound the wait, so a failed load fails the test instead of hanging it.
    for (int i = 0; i < 120 && !(layer && layer->getToolCount() > 0); ++i) {
        stepFrames(1);
        layer = openedLayer();
    }
    ASSERT_NE(layer, nullptr);
    QZTool* hat = layer->getToolByName("hat");
    ASSERT_NE(hat, nullptr);
    ASSERT_GT(hat->getBoneRectCount(), 0);

    Vec2 grab;
    engine::Rect target;
    std::string reason;
    ASSERT_TRUE(desktop::findToolUse("hat", grab, target, reason)) << reason;
    // In the middle of the box the tool is hit-tested with.
    engine::Sprite* normal = hat->m_pNormalSprite;
    EXPECT_TRUE(hat->isInNode(normal, grab));
    // Half the size is added without a transform, so this expects a sprite that is neither scaled
    // nor rotated in world space.
    Vec2 corner = normal->convertToWorldSpace(Vec2::ZERO);
    EXPECT_TRUE(grab.fuzzyEquals(corner + Vec2(normal->getContentSize().width, normal->getContentSize().height) * 0.5f,
                                 0.01f));
    // With the finger at the target's centre the response point is at the rectangle's centre.
    engine::Rect first = hat->getBoneRects().begin()->second;
    Vec2 finger(target.getMidX(), target.getMidY());
    // How far the response point lies from the use sprite's anchor. If it is (0, 30) and the first
    // rectangle's centre is (200, 300), the target's centre must be (200, 270).
    Vec2 offset = hat->getResponseWorldPos() -
                  hat->m_pUseSprite->convertToWorldSpace(hat->m_pUseSprite->getAnchorPointInPoints());
    EXPECT_TRUE((finger + offset).fuzzyEquals(Vec2(first.getMidX(), first.getMidY()), 0.01f));
    // The target is the first rectangle shifted, not resized.
    EXPECT_EQ(target.size, first.size);

    EXPECT_FALSE(desktop::findToolUse("scalpel", grab, target, reason));
    EXPECT_EQ(reason, "no tool \"scalpel\" in the bar");
}

}  // namespace
