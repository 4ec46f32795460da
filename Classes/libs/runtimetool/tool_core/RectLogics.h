#pragma once

#include <map>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/skeleton/Armature.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"

// Rectangles of the bones of the patient's armature (the ToolBean's m_pTarget) whose names
// contain the ToolBean's m_boneName, taken at dataRefresh from each bone's display. The
// subclasses change the opacity of the bone a move passes over.
class OperateLogic_rect : public OperateLogic {
    RUNTIME_DECLARE(OperateLogic_rect)

public:
    static constexpr const char* NO_RECT = "no_rect";

    bool init() override;
    void dataRefresh() override;

    // The first rectangle, by ascending name, that holds the point (edges included); "no_rect".
    std::string isInRect(const engine::Vec2& point) const;

    engine::Armature* getTarget() const { return m_target.get(); }
    const std::map<std::string, engine::Rect>& getRects() const { return m_rects; }

protected:
    // The display of the target's bone of that name; null without a target, bone or display.
    // With `hasBone` it tells whether the bone itself exists.
    engine::Node* boneDisplay(const std::string& name, bool* hasBone) const;

    // Retained, so a scene that drops its patient while the tool lives leaves nothing dangling.
    engine::RefPtr<engine::Armature> m_target;
    std::map<std::string, engine::Rect> m_rects;
};

// Reveals a bone once: the first move into its rectangle makes its display opaque, sends
// "logic_done" with the bone's name and drops the rectangle.
class Logic_5 : public OperateLogic_rect {
    RUNTIME_DECLARE(Logic_5)

public:
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
};

// Hides a bone: every move inside its rectangle makes its display transparent and sends
// "logic_done" again.
class Logic_6 : public OperateLogic_rect {
    RUNTIME_DECLARE(Logic_6)

public:
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
};

// Fades a bone in steps: every 42nd move inside a rectangle lowers the display's opacity by 51
// (while it is above 50), with "logic_done" and a burst of the tool's particle.
class Logic_8 : public OperateLogic_rect {
    RUNTIME_DECLARE(Logic_8)

public:
    // A step is taken when the counter was above this before the move's increment.
    static constexpr int COUNTER_LIMIT = 40;
    static constexpr int OPACITY_STEP = 51;
    static constexpr int MIN_OPACITY_TO_FADE = 50;

    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override;
    int getStep() const { return m_iStep; }

private:
    int m_iStep = 0;
};
