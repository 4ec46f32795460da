#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"
#include "libs/runtimetool/tool_core/Tool.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class OperateLogic;

// Turns touches into tool phases. One instance for the process; a surgery scene registers it
// under its level layer (clear(true), then registerManager(layer, 1)) and registers each tool of
// its bar. Per touch that takes a tool: BEFORE; then a tap (logic click, CLICK) or a use (logic
// down and USING after 0.3 s or more than 10 points of path, logic move per move, logic up and
// AFTER at release). The tool is raised above its neighbours while the touch lasts.
//
// Touches arrive through the manager's own listener and through the tool bar, which calls the
// touch operations itself for touches that begin inside it. All on the engine thread.
class ToolManager : public engine::Node {
public:
    using ToolCallback = std::function<void(Tool*)>;

    // Seconds a still finger holds a tool before its use starts; points of path that start it.
    static constexpr float USE_DELAY = 0.3f;
    static constexpr float MOVE_THRESHOLD = 10.f;

    static ToolManager* getInstance();
    // Drops the instance (clear(true) first when it has a parent); the next getInstance makes a new one.
    static void releaseManager();

    ToolManager();
    ~ToolManager() override;
    bool initManager();

    // Adds the manager to parent at z with its swallowing touch listener. Refused (assertion
    // logged) while it already has a parent.
    void registerManager(engine::Node* parent, int z);
    // Off the parent; the tools and the listener stay.
    void unregisterManager();
    // Listener removed, off the parent (pending use timer cancelled), tools dropped when asked,
    // no active or current tool. The name lists stay.
    void clear(bool dropTools);

    // Gives the tool its logic and runs its DEFAULT effect, once per tool.
    void registerTool(Tool* tool);
    const engine::Vector<Tool*>& getTools() const { return m_tools; }

    // Index of the name in its list, appended when absent. Indexes never change.
    int addDefaultEffect(const std::string& name);
    int addBeforeEffect(const std::string& name);
    int addUsingEffect(const std::string& name);
    int addAfterEffect(const std::string& name);
    int addClickEffect(const std::string& name);
    int addLogic(const std::string& name);
    static int isContain(const std::vector<std::string>& list, const std::string& name);
    const std::vector<std::string>& getDefaultEffects() const { return m_defaultEffects; }
    const std::vector<std::string>& getBeforeEffects() const { return m_beforeEffects; }
    const std::vector<std::string>& getUsingEffects() const { return m_usingEffects; }
    const std::vector<std::string>& getAfterEffects() const { return m_afterEffects; }
    const std::vector<std::string>& getClickEffects() const { return m_clickEffects; }
    const std::vector<std::string>& getLogics() const { return m_logics; }

    // A new logic object for the index, or null (bad index logged; unknown name).
    OperateLogic* getLogic(int index);
    // Runs the effect named at index of the list once on the tool (nothing on a locked tool).
    void executeEffect(Tool* tool, int index, const std::vector<std::string>& list, bool continuing);

    // --- touch phases ---
    bool toolTouchBegin(engine::Touch* touch, engine::Event* event);
    void toolTouchMove(engine::Touch* touch, engine::Event* event);
    void toolTouchEnd(engine::Touch* touch, engine::Event* event);
    void toolTouchCancel(engine::Touch* touch, engine::Event* event);
    // Arms the one-shot use timer (USE_DELAY); m_bUsingStarted := false.
    void delayToExecuteMoveEffect();
    // Cancels the use timer; m_bUsingStarted := true.
    void stopExecuteMoveEffect();
    // The use timer's callback: starts the use of the current tool.
    void executeMoveEffect(float elapsed);
    // Lets the moves and end of a touch act again after toolExitUse.
    void toolEnterUse();
    // Ends the current use at once (AFTER, z restored, lock cleared, particle hidden); the rest
    // of the touch is ignored.
    void toolExitUse();

    // --- the sticky active tool (set by use effects) ---
    void enterActive(Tool* tool);
    // Clears it and gives the tool that was active its logic up step and AFTER effect.
    void exitActive();
    bool isActive(const Tool* tool) const { return tool && tool == m_pActiveTool; }
    Tool* getActiveTool() const { return m_pActiveTool; }

    Tool* getCurrentTool() const { return m_pCurrentTool; }
    bool isUsingStarted() const { return m_bUsingStarted; }
    bool isInUse() const { return m_bInUse; }
    bool isContinuing() const { return m_bContinuing; }
    float getMoveSum() const { return m_fMoveSum; }
    int getMaxZ() const { return m_iMaxZ; }

    // Observers, called with the current tool.
    void setOnUseStart(const ToolCallback& callback) { m_onUseStart = callback; }
    void setOnUseMove(const ToolCallback& callback) { m_onUseMove = callback; }
    void setOnUseEnd(const ToolCallback& callback) { m_onUseEnd = callback; }
    void setOnClick(const ToolCallback& callback) { m_onClick = callback; }

private:
    // Phase runners for the current tool, with m_bContinuing.
    void runBefore(Tool* tool);
    void runUsing(Tool* tool);
    void runAfter(Tool* tool);
    void runClick(Tool* tool);
    void notify(const ToolCallback& callback);
    void startUse();

    ToolCallback m_onUseStart;
    ToolCallback m_onUseMove;
    ToolCallback m_onUseEnd;
    ToolCallback m_onClick;
    float m_fMoveSum = 0.f;
    bool m_bContinuing = false;
    bool m_bUsingStarted = false;
    bool m_bInUse = true;
    engine::Vector<Tool*> m_tools;
    Tool* m_pActiveTool = nullptr;   // borrowed; held by m_tools
    Tool* m_pCurrentTool = nullptr;  // borrowed; held by m_tools
    std::vector<std::string> m_defaultEffects;
    std::vector<std::string> m_beforeEffects;
    std::vector<std::string> m_afterEffects;
    std::vector<std::string> m_usingEffects;
    std::vector<std::string> m_clickEffects;
    std::vector<std::string> m_logics;
    int m_iMaxZ = 0;
    int m_iSavedZ = 0;
    engine::EventListenerTouchOneByOne* m_pListener = nullptr;  // retained while registered
};
