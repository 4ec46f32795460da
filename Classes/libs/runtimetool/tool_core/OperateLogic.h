#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "libs/runtimetool/tool_core/CreateDynamic.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class Tool;
class ToolBean;

// Base of the named logics: acts on one tool's touch positions for the tool's whole life (the
// tool holds it). Points are world positions of the tool's response point.
//
// The base shows the tool's particle (the ToolBean's m_particle) at the tool's action point
// between touchDown and touchEnd. Subclasses call the base step first.
class OperateLogic : public engine::Ref {
    RUNTIME_DECLARE(OperateLogic)

public:
    OperateLogic() = default;
    ~OperateLogic() override;

    virtual bool init();
    // node: the layer ToolManager is registered under (the level layer); both borrowed.
    virtual void setToolAndNode(Tool* tool, engine::Node* node);
    // Runs after setData: rebuilds the particle from the ToolBean.
    virtual void dataRefresh();
    virtual void touchDown(const engine::Vec2& point);
    virtual void touchMove(const engine::Vec2& previous, const engine::Vec2& current);
    virtual void touchEnd(const engine::Vec2& point);
    virtual void touchClick(const engine::Vec2& point);
    virtual void clearResults();

    // Retains the new bean, releases the old one, then dataRefresh.
    void setData(ToolBean* data);
    ToolBean* getData() const { return m_pData; }
    // Appends unless already held.
    void addResult(engine::Node* node);
    const engine::Vector<engine::Node*>& getResults() const { return m_results; }

    Tool* getTool() const { return m_pTool; }
    engine::Node* getNode() const { return m_pNode; }
    engine::ParticleSystem* getParticle() const { return m_pParticle; }
    // Hides the particle and parks it off screen (as touchEnd does), without a touch step;
    // used when the scene ends a use while the finger is still down.
    void hideParticle();

protected:
    engine::Vector<engine::Node*> m_results;
    ToolBean* m_pData = nullptr;      // retained
    Tool* m_pTool = nullptr;          // borrowed: the tool holds this logic
    engine::Node* m_pNode = nullptr;  // borrowed: the level layer
    // A child of m_pNode; also retained here, so a layer that drops it never leaves it dangling.
    engine::ParticleSystem* m_pParticle = nullptr;
};
