#include "levels/Level4/Level4Common.h"

#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/MovementEventType.h"
#include "levels/CustomLevelLayer.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"

namespace level4 {

using engine::Vec2;

ToolPageControl* makeToolBar(CustomLevelLayer* layer, const std::string& csvFile, const char* owner) {
    return layer->makeToolBar(csvFile, owner, 0.f);
}

void shiftBarTool(ToolPageControl* bar, Tool* tool, const Vec2& delta) {
    if (!bar || !tool) return;
    // The bar keeps only the offset, and lays the page out again whenever it changes: find the
    // offset from the laid-out positions with and without it.
    const Vec2 laidOut = tool->getPosition();
    bar->setToolOffset(tool, Vec2::ZERO);
    const Vec2 bare = tool->getPosition();
    bar->setToolOffset(tool, laidOut - bare + delta);
}

Vec2 toNodeSpace(engine::Node* node, const Vec2& world) {
    return node ? node->convertToNodeSpace(world) : world;
}

Vec2 worldCenterOf(engine::Node* node) {
    if (!node) return Vec2::ZERO;
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
}

engine::Node* boneDisplay(engine::Armature* armature, const std::string& bone) {
    engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
    return b ? b->getDisplayRenderNode() : nullptr;
}

bool boneDisplayCenter(engine::Armature* armature, const std::string& bone, Vec2& out) {
    engine::Node* display = boneDisplay(armature, bone);
    if (!display) return false;
    out = worldCenterOf(display);
    return true;
}

bool isMovementEnd(int type) {
    return type == static_cast<int>(engine::MovementEventType::COMPLETE) ||
           type == static_cast<int>(engine::MovementEventType::LOOP_COMPLETE);
}

}  // namespace level4
