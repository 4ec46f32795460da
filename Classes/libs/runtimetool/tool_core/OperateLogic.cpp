/*
 * Moves one particle through a tool's touch steps and holds the bean and the result nodes for
 * subclasses. setToolAndNode has to come before setData, because dataRefresh attaches the new
 * particle to m_pNode at that moment only. After that, touchDown shows the particle, touchMove
 * keeps it on the tool's action point and touchEnd parks it.
 */
#include "libs/runtimetool/tool_core/OperateLogic.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "libs/runtimetool/tool_core/Tool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"

namespace {
// Where a hidden particle waits, off screen.
const engine::Vec2 kParkedPosition(-100.f, -100.f);
const int kParticleZ = 50;

// World positions are placed in the particle's parent space (the level layer sits at the origin,
// so this changes nothing there).
void placeAtWorld(engine::Node* node, const engine::Vec2& world) {
    engine::Node* parent = node->getParent();
    node->setPosition(parent ? parent->convertToNodeSpace(world) : world);
}
}  // namespace

RUNTIME_IMPLEMENT(OperateLogic)

OperateLogic::~OperateLogic() {
    engine::safeRelease(m_pData);
    engine::safeRelease(m_pParticle);
}

bool OperateLogic::init() {
    return true;
}

void OperateLogic::setToolAndNode(Tool* tool, engine::Node* node) {
    m_pTool = tool;
    m_pNode = node;
}

void OperateLogic::setData(ToolBean* data) {
    if (data != m_pData) {
        engine::safeRetain(data);
        engine::safeRelease(m_pData);
        m_pData = data;
    }
    // Runs even when the same bean is set again, so changed fields in it are picked up.
    dataRefresh();
}

void OperateLogic::addResult(engine::Node* node) {
    if (node && !m_results.contains(node)) m_results.pushBack(node);
}

void OperateLogic::dataRefresh() {
    if (!m_pData || m_pData->m_particle.empty()) return;
    if (m_pParticle) {
        m_pParticle->removeFromParent();
        m_pParticle->release();
        // Cleared before the new one is created: if that fails, the touch steps find null and skip
        // the particle.
        m_pParticle = nullptr;
    }
    engine::ParticleSystem* particle = engine::ParticleSystemQuad::create(m_pData->m_particle);
    if (!particle) return;  // the engine logged the missing file
    particle->retain();
    m_pParticle = particle;
    m_pParticle->setVisible(false);
    m_pParticle->setPosition(kParkedPosition);
    if (m_pNode) m_pNode->addChild(m_pParticle, kParticleZ);
}

void OperateLogic::touchDown(const engine::Vec2& /*point*/) {
    if (!m_pParticle) return;
    m_pParticle->setVisible(true);
    // The reported point belongs to the response point, so the particle asks the tool for its
    // action point instead.
    if (m_pTool) placeAtWorld(m_pParticle, m_pTool->getActionPos());
}

void OperateLogic::touchMove(const engine::Vec2& /*previous*/, const engine::Vec2& /*current*/) {
    if (m_pParticle && m_pTool) placeAtWorld(m_pParticle, m_pTool->getActionPos());
}

void OperateLogic::touchEnd(const engine::Vec2& /*point*/) {
    hideParticle();
}

void OperateLogic::touchClick(const engine::Vec2& /*point*/) {}

// The base keeps its results; a logic that makes nodes overrides this to remove them.
void OperateLogic::clearResults() {}

void OperateLogic::hideParticle() {
    if (!m_pParticle) return;
    m_pParticle->setVisible(false);
    m_pParticle->setPosition(kParkedPosition);
}
