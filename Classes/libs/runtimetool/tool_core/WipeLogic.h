#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"

// Wipes bubbles: the scene hands it bubble nodes (addNode); while the tool is in use it checks
// every 0.3 s which held bubbles the response point has passed over since the last check,
// shrinks them away (0.3 s) and drops them, at most 10 per check.
class Logic_4 : public OperateLogic {
    RUNTIME_DECLARE(Logic_4)

public:
    static constexpr float CHECK_INTERVAL = 0.3f;
    static constexpr int MAX_WIPED_PER_CHECK = 10;
    static constexpr int SAMPLES = 20;

    Logic_4() = default;
    ~Logic_4() override;

    void dataRefresh() override;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    void touchEnd(const engine::Vec2& point) override;
    // As the painters: each held bubble fades out and removes itself; the list is emptied.
    void clearResults() override;

    // Takes every node of the list that is not held yet, in order, then empties the list.
    void addNode(engine::Vector<engine::Node*>& nodes);
    // The repeating check.
    void checkBubbles(float elapsed);
    // Whether the path from the previous check's point to `point` passes over the node's box on
    // screen (20 samples, the last one `point` itself; edges included).
    bool isCrossRect(engine::Node* node, const engine::Vec2& point) const;

    const engine::Vec2& getLastPoint() const { return m_lastPoint; }

private:
    engine::Vec2 m_lastPoint;
    // Where the previous check looked (the down point before the first check).
    engine::Vec2 m_checkedPoint;
};
