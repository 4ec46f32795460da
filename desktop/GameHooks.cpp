/*
 * Lets the desktop host reach into the game: one function replaces the running scene with a
 * treatment, the other works out where a scripted finger must take a tool and where it must bring
 * it. Neither keeps state of its own; they ask the director and the tool manager at each call.
 * Both return false on failure, the first with a log line, the second with a reason for its
 * caller.
 */
#include "desktop/GameHooks.h"

#include "screens/LevelScene.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "levels/CustomLevelLayer.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"

namespace desktop {

bool openLevel(int level) {
    // Must come before the model list is indexed with level below.
    if (level < 0 || level >= LevelScene::LEVEL_COUNT) {
        engine::log("host: no treatment with level index %d", level);
        return false;
    }
    CustomLevelLayer* layer = CustomLevelLayer::getLevelLayer(level, LevelScene::LEVEL_MODEL_LIST[level]);
    if (!layer) {
        engine::log("host: treatment %d has no first scene", level);
        return false;
    }
    layer->loadResourcesAsync();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    engine::Director::getInstance()->replaceScene(scene);
    return true;
}

bool findToolUse(const std::string& toolName, engine::Vec2& grab, engine::Rect& fingerTarget, std::string& reason) {
    QZTool* tool = nullptr;
    for (Tool* candidate : ToolManager::getInstance()->getTools()) {
        if (candidate && candidate->getName() == toolName) {
            // A tool with the right name but another type does not end the search; a later one may
            // still match.
            tool = dynamic_cast<QZTool*>(candidate);
            if (tool) break;
        }
    }
    if (!tool) {
        reason = "no tool \"" + toolName + "\" in the bar";
        return false;
    }
    if (tool->getBoneRects().empty()) {
        reason = "tool \"" + toolName + "\" has no target rectangle left";
        return false;
    }
    engine::Node* handle = tool->m_pNormalSprite ? static_cast<engine::Node*>(tool->m_pNormalSprite) : tool;
    const engine::Size& size = handle->getContentSize();
    grab = handle->convertToWorldSpace(engine::Vec2::ZERO) + engine::Vec2(size.width * 0.5f, size.height * 0.5f);

    // The finger holds the use picture by its anchor; the logic tests the response point.
    engine::Vec2 offset;
    if (engine::Sprite* use = tool->m_pUseSprite)
        offset = tool->getResponseWorldPos() - use->convertToWorldSpace(use->getAnchorPointInPoints());
    fingerTarget = tool->getBoneRects().begin()->second;
    // With the response point at (130, 90) and the finger at (100, 50), the offset is (30, 40). A
    // target at (200, 300) then becomes (170, 260), and a finger there puts the response point on
    // (200, 300).
    fingerTarget.origin -= offset;
    return true;
}

}  // namespace desktop
