/*
 * Finds which named bone of the target armature a moving tool passes over and changes that bone's
 * opacity. dataRefresh turns the matching bones into rectangles, and each touchMove runs the base
 * step, looks the previous point up with isInRect and fetches the bone's display with boneDisplay
 * before it sends kLogicDoneEvent. The rectangles are a snapshot: a display that moves later is
 * still tested where it stood at the last refresh.
 */
#include "libs/runtimetool/tool_core/RectLogics.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "engine/skeleton/Bone.h"
#include "libs/runtimetool/tool_core/LogicData.h"
#include "libs/runtimetool/tool_core/ToolBean.h"

RUNTIME_IMPLEMENT(OperateLogic_rect)
RUNTIME_IMPLEMENT(Logic_5)
RUNTIME_IMPLEMENT(Logic_6)
RUNTIME_IMPLEMENT(Logic_8)

bool OperateLogic_rect::init() {
    return OperateLogic::init();
}

void OperateLogic_rect::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_pData) return;
    // The cast gives null when the target is no armature; boneDisplay then reports every bone as
    // missing.
    m_target = dynamic_cast<engine::Armature*>(m_pData->m_pTarget);
    if (!m_target) return;  // the rectangles stay as they were
    m_rects.clear();
    const std::string& part = m_pData->m_boneName;
    for (const auto& entry : m_target->getBoneDic()) {
        // A substring match: "arm" takes both "arm_1" and "left_arm", and an empty name takes
        // every bone that has a display.
        if (entry.first.find(part) == std::string::npos) continue;
        engine::Node* display = entry.second ? entry.second->getDisplayRenderNode() : nullptr;
        if (!display) continue;
        m_rects.emplace(entry.first, logic_support::originRect(display, display->getContentSize()));
    }
}

std::string OperateLogic_rect::isInRect(const engine::Vec2& point) const {
    // Where rectangles overlap the smaller name wins, so Logic_5 reaches the one beneath only
    // after the first has been erased.
    for (const auto& entry : m_rects)
        if (entry.second.containsPoint(point)) return entry.first;
    return NO_RECT;
}

engine::Node* OperateLogic_rect::boneDisplay(const std::string& name, bool* hasBone) const {
    engine::Bone* bone = m_target ? m_target->getBone(name) : nullptr;
    // Tells a missing bone from one without a display: Logic_5 and Logic_6 still send their event
    // for the latter.
    if (hasBone) *hasBone = bone != nullptr;
    return bone ? bone->getDisplayRenderNode() : nullptr;
}

void Logic_5::touchMove(const engine::Vec2& previous, const engine::Vec2& current) {
    engine::RefPtr<Logic_5> self(this);  // a listener may drop the tool
    OperateLogic::touchMove(previous, current);
    const std::string name = isInRect(previous);
    if (name == NO_RECT) return;
    bool hasBone = false;
    engine::Node* display = boneDisplay(name, &hasBone);
    if (hasBone) {
        if (display) display->setOpacity(255);
        logic_support::sendLogicEvent(kLogicDoneEvent, m_pTool, name);
    }
    // Runs also when the bone is gone, so its leftover rectangle is not hit again.
    m_rects.erase(name);
}

void Logic_6::touchMove(const engine::Vec2& previous, const engine::Vec2& current) {
    engine::RefPtr<Logic_6> self(this);
    OperateLogic::touchMove(previous, current);
    const std::string name = isInRect(previous);
    if (name == NO_RECT) return;
    bool hasBone = false;
    engine::Node* display = boneDisplay(name, &hasBone);
    if (!hasBone) return;
    if (display) display->setOpacity(0);
    logic_support::sendLogicEvent(kLogicDoneEvent, m_pTool, name);
}

void Logic_8::touchMove(const engine::Vec2& previous, const engine::Vec2& current) {
    engine::RefPtr<Logic_8> self(this);
    OperateLogic::touchMove(previous, current);
    const std::string name = isInRect(previous);
    if (name == NO_RECT) return;
    bool hasBone = false;
    engine::Node* display = boneDisplay(name, &hasBone);
    if (!hasBone) return;
    // Counting from 0, 41 moves see the values 0 to 40 and return; the 42nd sees 41 and goes on.
    // One counter serves all the rectangles.
    if (m_iStep++ <= COUNTER_LIMIT) return;
    m_iStep = 0;
    // From 255 the steps give 204, 153, 102, 51 and 0; at 0 this test ends the fading and the
    // events.
    if (!display || display->getOpacity() <= MIN_OPACITY_TO_FADE) return;
    // The display is kept alive through the listeners, which may change the scene.
    engine::RefPtr<engine::Node> keep(display);
    logic_support::sendLogicEvent(kLogicDoneEvent, m_pTool, name);
    if (m_pData && m_pNode && !m_pData->m_particle.empty()) {
        if (engine::ParticleSystem* burst = engine::ParticleSystemQuad::create(m_pData->m_particle)) {
            burst->setAutoRemoveOnFinish(true);
            burst->setPosition(m_pNode->convertToNodeSpace(previous));
            m_pNode->addChild(burst);
        }
    }
    display->setOpacity(static_cast<std::uint8_t>(display->getOpacity() - OPACITY_STEP));
}
