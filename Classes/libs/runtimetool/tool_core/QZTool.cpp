/*
 * Builds a tool's named world rectangles from bones, nodes or ready-made rectangles. bindArmature
 * and bindNode take the name from m_pToolBean, so the bean has to be set before them. Bones and
 * nodes both pass through addNodeRect, which converts to world space, and then addRect, which
 * stores the result. Binding again replaces the old set, which is how the rectangles catch up with
 * a target that has moved.
 */
#include "libs/runtimetool/tool_core/QZTool.h"

#include "engine/base/Log.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "libs/runtimetool/tool_core/ToolBean.h"

namespace {
// "<base>_<k>": the names of a series of rectangles.
std::string seriesName(const std::string& base, int k) {
    return base + "_" + std::to_string(k);
}
}  // namespace

QZTool* QZTool::create(const std::string& normal, const std::string& select, const std::string& use) {
    QZTool* tool = new (std::nothrow) QZTool();
    if (tool && tool->init() && tool->initTool(normal, select, use)) {
        tool->autorelease();
        return tool;
    }
    // Not yet in the autorelease pool at this point, so a tool that failed to set up is deleted
    // directly.
    delete tool;
    return nullptr;
}

void QZTool::bindArmature(engine::Armature* armature) {
    // These cases leave the present rectangles alone; the map is cleared only once there is
    // something to bind.
    if (!armature || !m_pToolBean || m_pToolBean->m_iBoneCount <= 0) return;
    m_boneRects.clear();
    const std::string base = m_pToolBean->m_boneName;
    const int count = m_pToolBean->m_iBoneCount;
    if (count == 1) {
        addBoneRect(armature, base);
        return;
    }
    addBoneRects(armature, base, count);
}

void QZTool::bindNode(engine::Node* node) {
    if (!node) return;
    m_boneRects.clear();
    if (!m_pToolBean) return;
    addNodeRect(node, m_pToolBean->m_boneName);
}

void QZTool::addBoneRect(engine::Armature* armature, const std::string& name) {
    // A null armature takes the same logged path as an unknown bone, so one missing bone in a
    // series is skipped and the others are still added.
    engine::Bone* bone = armature ? armature->getBone(name) : nullptr;
    if (!bone) {
        engine::log("没有找到对应的骨骼!");
        return;
    }
    engine::Node* display = bone->getDisplayRenderNode();
    if (!display) return;  // a bone that shows nothing has no rectangle
    addNodeRect(display, name);
}

void QZTool::addBoneRect(engine::Armature* armature, const std::vector<std::string>& names) {
    for (const std::string& name : names) addBoneRect(armature, name);
}

void QZTool::addBoneRects(engine::Armature* armature, const std::string& baseName, int count) {
    for (int k = 1; k <= count; ++k) addBoneRect(armature, seriesName(baseName, k));
}

void QZTool::addNodeRect(engine::Node* node, const std::string& name) {
    if (!node) return;
    const engine::Size& size = node->getContentSize();
    // The transform is applied to the whole rectangle, so scale and rotation count: a 100 x 50
    // node turned by 90 degrees gives a box 50 wide and 100 high.
    addRect(name, node->getNodeToWorldTransform().apply(engine::Rect(0.f, 0.f, size.width, size.height)));
}

void QZTool::addRect(const std::string& name, const engine::Rect& rect) {
    if (!m_boneRects.emplace(name, rect).second) engine::log("此骨骼下已保存一个矩形区域,重复添加失败!");
}

engine::Rect QZTool::getBoneRect(const std::string& name) const {
    // find does not insert, so asking for an unknown name leaves the count unchanged.
    auto it = m_boneRects.find(name);
    return it == m_boneRects.end() ? engine::Rect::ZERO : it->second;
}

void QZTool::updateBoneRect(const std::string& name, const engine::Rect& rect) {
    // addRect refuses a name that is present, so the old entry has to go first. An unknown name is
    // logged by the removal and then added.
    removeBoneRect(name);
    addRect(name, rect);
}

void QZTool::removeBoneRect(const std::string& name) {
    // Erase by iterator: name may be the stored key itself.
    auto it = m_boneRects.find(name);
    if (it == m_boneRects.end()) {
        engine::log("没有在%s下找到要删除的区域", name.c_str());
        return;
    }
    m_boneRects.erase(it);
}
