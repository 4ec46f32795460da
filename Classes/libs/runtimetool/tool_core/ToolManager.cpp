/*
 * Routes touches to the registered tools and runs their logic steps and named effects around them.
 * toolTouchBegin picks the current tool and starts a hold timer; the use begins when that timer
 * fires or the finger's path passes MOVE_THRESHOLD, whichever is first. m_bUsingStarted records
 * this, and toolTouchEnd reads it to choose between the up and after steps and the click steps.
 * Tools refer to effects and logics by index into name lists, so the names are added before a tool
 * that uses them is registered, and registerManager comes before registerTool.
 */
#include "libs/runtimetool/tool_core/ToolManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "libs/runtimetool/tool_core/Effect.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"
#include "libs/runtimetool/tool_core/RuntimeFactory.h"

namespace {
ToolManager* s_instance = nullptr;  // holds one reference
const char* const kUseTimerKey = "executeMoveEffect";
const char* const kNotRegistered = "ToolManager 未注册...";

int indexOf(std::vector<std::string>& list, const std::string& name) {
    // A known name gives back its old index, so names stay unique: in a list of "none" and "A",
    // "A" gives 1 and a new "B" gives 2.
    int index = ToolManager::isContain(list, name);
    if (index >= 0) return index;
    list.push_back(name);
    return static_cast<int>(list.size()) - 1;
}
}  // namespace

ToolManager* ToolManager::getInstance() {
    if (!s_instance) {
        s_instance = new ToolManager();
        // A failed init is only logged; the instance is returned all the same.
        if (!s_instance->initManager()) engine::log("ToolManager init failed");
    }
    return s_instance;
}

void ToolManager::releaseManager() {
    if (!s_instance) return;
    ToolManager* manager = s_instance;
    // Cleared while s_instance is still set, so code reached from here that asks for the manager
    // gets this one and not a new one. Without a parent this is skipped, and the destructor
    // removes a remaining listener.
    if (manager->getParent()) manager->clear(true);
    s_instance = nullptr;
    manager->release();
}

ToolManager::ToolManager() = default;

ToolManager::~ToolManager() {
    // The listener's callbacks hold a plain pointer to this object, so it must not outlive the
    // manager.
    if (m_pListener) {
        if (engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher())
            dispatcher->removeEventListener(m_pListener);
        m_pListener->release();
        m_pListener = nullptr;
    }
}

bool ToolManager::initManager() {
    if (!Node::init()) return false;
    setContentSize(engine::Director::getInstance()->getWinSize());
    return true;
}

void ToolManager::registerManager(engine::Node* parent, int z) {
    if (getParent()) {
        ENGINE_ASSERT(false, "ToolManager 已注册,要重新注册请先调用clear()");
        // Where the assertion does not stop the program, a second registration changes nothing.
        return;
    }
    if (!parent) return;
    // Attached first, because the listener below takes its priority from this node's place in the
    // scene graph.
    parent->addChild(this, z);

    // After unregisterManager the old listener is still there; one listener at most.
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    if (m_pListener) {
        dispatcher->removeEventListener(m_pListener);
        m_pListener->release();
        m_pListener = nullptr;
    }
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return toolTouchBegin(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { toolTouchMove(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { toolTouchEnd(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { toolTouchCancel(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    // Balances the release calls made by hand in clear, registerManager and the destructor.
    listener->retain();
    m_pListener = listener;
}

void ToolManager::unregisterManager() {
    // Only detaches: the tools and the m_pListener reference are kept, unlike in clear.
    removeFromParent();
}

void ToolManager::clear(bool dropTools) {
    if (m_pListener) {
        getEventDispatcher()->removeEventListener(m_pListener);
        m_pListener->release();
        m_pListener = nullptr;
    }
    // The fields below are written after the parent has let go, so the object is held until the
    // end of the call.
    engine::RefPtr<ToolManager> keep(this);
    removeFromParent();  // cleanup cancels a pending use timer
    m_pActiveTool = nullptr;
    m_pCurrentTool = nullptr;
    // With false the tools stay in the list and need not be registered again after the next
    // registerManager.
    if (dropTools) m_tools.clear();
}

void ToolManager::registerTool(Tool* tool) {
    // refreshLogic hands the manager's parent to the new logic, so a tool cannot be registered
    // before there is one.
    if (!getParent()) {
        engine::log("%s", kNotRegistered);
        return;
    }
    if (!tool || m_tools.contains(tool)) return;
    m_tools.pushBack(tool);
    // The logic is made before the default effect runs, so the effect finds it in place.
    tool->refreshLogic(tool->getLogicIndex());
    executeEffect(tool, tool->getDefaultEffect(), m_defaultEffects, false);
    m_iMaxZ = std::max(m_iMaxZ, tool->getLocalZOrder());
}

int ToolManager::isContain(const std::vector<std::string>& list, const std::string& name) {
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int ToolManager::addDefaultEffect(const std::string& name) {
    return indexOf(m_defaultEffects, name);
}
int ToolManager::addBeforeEffect(const std::string& name) {
    return indexOf(m_beforeEffects, name);
}
int ToolManager::addUsingEffect(const std::string& name) {
    return indexOf(m_usingEffects, name);
}
int ToolManager::addAfterEffect(const std::string& name) {
    return indexOf(m_afterEffects, name);
}
int ToolManager::addClickEffect(const std::string& name) {
    return indexOf(m_clickEffects, name);
}
int ToolManager::addLogic(const std::string& name) {
    return indexOf(m_logics, name);
}

OperateLogic* ToolManager::getLogic(int index) {
    // On null, refreshLogic leaves the tool with its present logic.
    if (index < 0 || index >= static_cast<int>(m_logics.size())) {
        engine::log("无效的逻辑处理下标:%d", index);
        return nullptr;
    }
    // A registered class of another kind (an effect named in the logic column) is no logic.
    return dynamic_cast<OperateLogic*>(RuntimeFactory::getInstance()->getRuntimeByName(m_logics[index]));
}

void ToolManager::executeEffect(Tool* tool, int index, const std::vector<std::string>& list,
                                bool continuing) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::log("无效的效果下标:%d", index);
        return;
    }
    const std::string name = list[index];
    // "none" is an ordinary list entry, so a tool without an effect still has a valid index.
    if (name == "none") {
        engine::log("无效果");
        return;
    }
    // A locked tool gets no effects, but its logic steps are not stopped here.
    if (!tool || tool->isActionLock()) return;
    // The factory makes a new object for each run, so an effect cannot carry state in its own
    // fields from one phase to the next.
    Effect* effect = dynamic_cast<Effect*>(RuntimeFactory::getInstance()->getRuntimeByName(name));
    if (!effect) {
        engine::log("没有找到名为%s的效果", name.c_str());
        return;
    }
    // The effect may remove the tool from the scene or the list while it runs.
    engine::RefPtr<Tool> keep(tool);
    effect->execute(tool, continuing);
}

// --- phases of the current tool ---

void ToolManager::runBefore(Tool* tool) {
    // The flag tells the effect that the touch hit no tool and goes on with the sticky active one.
    if (tool) executeEffect(tool, tool->getBeforeEffect(), m_beforeEffects, m_bContinuing);
}
void ToolManager::runUsing(Tool* tool) {
    if (tool) executeEffect(tool, tool->getUsingEffect(), m_usingEffects, m_bContinuing);
}
void ToolManager::runAfter(Tool* tool) {
    if (tool) executeEffect(tool, tool->getAfterEffect(), m_afterEffects, m_bContinuing);
}
void ToolManager::runClick(Tool* tool) {
    if (tool) executeEffect(tool, tool->getClickEffect(), m_clickEffects, m_bContinuing);
}

void ToolManager::notify(const ToolCallback& callback) {
    // Stays silent once a hook has ended the use, because toolExitUse clears the current tool.
    if (callback && m_pCurrentTool) callback(m_pCurrentTool);
}

// --- touch phases ---
// A scene hook (reached through a logic step, an effect or an observer) may end the use with
// toolExitUse, so the current tool is looked up again before every later step.

bool ToolManager::toolTouchBegin(engine::Touch* touch, engine::Event* event) {
    if (!getParent()) {
        engine::log("%s", kNotRegistered);
        return false;
    }
    if (m_tools.empty()) return false;
    engine::RefPtr<ToolManager> keep(this);

    const engine::Vector<Tool*> tools(m_tools);  // a hit test may not change the walk
    for (Tool* tool : tools) {
        // The walk follows the order of registration, so where tools overlap the first registered
        // one takes the touch, whatever the z order.
        if (tool->toolTouchBegin(touch, event)) {
            m_pCurrentTool = tool;
            break;
        }
    }
    m_bContinuing = false;
    m_bUsingStarted = false;
    if (m_pCurrentTool && m_pActiveTool && m_pCurrentTool != m_pActiveTool) {
        // The old active tool gets this touch before it is let go, so its after effect has a
        // current position to work with.
        m_pActiveTool->setTouch(touch);
        exitActive();
    }
    if (!m_pCurrentTool && m_pActiveTool) {
        m_bContinuing = true;
        // A touch that hits no tool still drives the sticky one, from wherever the finger is.
        m_pCurrentTool = m_pActiveTool;
    }
    if (m_pCurrentTool && m_pCurrentTool->getClickLogicDown()) {
        // Taken now, so that a toolExitUse from the down hook restores the tool's own z order.
        m_iSavedZ = m_pCurrentTool->getLocalZOrder();
        engine::RefPtr<Tool> tool(m_pCurrentTool);
        tool->executeLogicDown();
    }
    // Also reached when the down hook has ended the use. Returning false then leaves the touch to
    // other listeners, since only a claimed touch is swallowed.
    if (!m_pCurrentTool) return false;

    Tool* tool = m_pCurrentTool;
    m_fMoveSum = 0.f;
    m_bInUse = true;
    // Read again because the down hook may have changed the z order.
    m_iSavedZ = tool->getLocalZOrder();
    // With m_iMaxZ at 5 the tool goes to 6, above the other registered tools, until the touch
    // ends.
    tool->setLocalZOrder(m_iMaxZ + 1);
    tool->setTouch(touch);
    runBefore(m_pCurrentTool);
    // Started last, so the before effect has been launched when the hold time begins.
    delayToExecuteMoveEffect();
    return true;
}

void ToolManager::executeMoveEffect(float /*elapsed*/) {
    // The use may have ended during the hold time; toolExitUse clears the current tool but leaves
    // the timer scheduled.
    if (!m_pCurrentTool) return;
    engine::RefPtr<Tool> tool(m_pCurrentTool);
    m_bUsingStarted = true;
    // A tool with this flag had its down step in toolTouchBegin, and a second one would repeat it.
    if (!tool->getClickLogicDown()) tool->executeLogicDown();
    runUsing(m_pCurrentTool);
    notify(m_onUseStart);
}

void ToolManager::toolTouchMove(engine::Touch* touch, engine::Event* event) {
    if (!m_pCurrentTool || !m_bInUse || !touch) return;
    engine::RefPtr<Tool> tool(m_pCurrentTool);
    // The move that crosses the threshold only starts the use; the tool follows the finger from
    // the next move on. After a start by the hold timer it also waits for the crossing.
    if (m_fMoveSum > MOVE_THRESHOLD) {
        tool->toolTouchMove(touch, event);
        tool->executeLogicMove(touch);
        notify(m_onUseMove);
        return;
    }
    // Sums the path and not the distance: 3 points out and 3 back count as 6.
    m_fMoveSum += touch->getDelta().length();
    if (m_fMoveSum > MOVE_THRESHOLD) startUse();
}

// The crossing of the path threshold. The use starts once per touch: when the hold timer has
// started it already, the crossing only stops the timer.
void ToolManager::startUse() {
    // Must be read first, because stopExecuteMoveEffect sets the flag to true.
    const bool alreadyStarted = m_bUsingStarted;
    stopExecuteMoveEffect();
    if (alreadyStarted || !m_pCurrentTool) return;
    engine::RefPtr<Tool> tool(m_pCurrentTool);
    if (!tool->getClickLogicDown()) tool->executeLogicDown();
    notify(m_onUseStart);
    runUsing(m_pCurrentTool);
}

void ToolManager::toolTouchEnd(engine::Touch* touch, engine::Event* event) {
    m_fMoveSum = 0.f;
    if (!m_pCurrentTool || !m_bInUse) return;
    engine::RefPtr<ToolManager> keep(this);
    engine::RefPtr<Tool> tool(m_pCurrentTool);
    // Restored before the logic and effects run, so a z order they set is not overwritten.
    tool->setLocalZOrder(m_iSavedZ);
    tool->toolTouchEnd(touch, event);
    if (m_bUsingStarted) {
        tool->executeLogicUp();
        // If the up step ended the use, the current tool is null and both calls do nothing;
        // toolExitUse has already run the after effect.
        runAfter(m_pCurrentTool);
        notify(m_onUseEnd);
    } else {
        // A quick tap: released within the hold time after a short path.
        stopExecuteMoveEffect();
        tool->executeLogicClick();
        notify(m_onClick);
        runClick(m_pCurrentTool);
    }
    m_pCurrentTool = nullptr;
}

void ToolManager::toolTouchCancel(engine::Touch* touch, engine::Event* event) {
    m_fMoveSum = 0.f;
    if (!m_pCurrentTool || !m_bInUse) return;
    engine::RefPtr<ToolManager> keep(this);
    engine::RefPtr<Tool> tool(m_pCurrentTool);
    // A cancelled touch does not count as a tap: the up step runs whether or not the use had
    // started.
    tool->executeLogicUp();
    // If the up step ended the use, toolExitUse has already restored the z order and run the after
    // effect.
    if (m_pCurrentTool) {
        m_pCurrentTool->setLocalZOrder(m_iSavedZ);
        m_pCurrentTool->toolTouchEnd(touch, event);
        runAfter(m_pCurrentTool);
        notify(m_onUseEnd);
    }
    m_pCurrentTool = nullptr;
}

void ToolManager::delayToExecuteMoveEffect() {
    m_bUsingStarted = false;
    // The key lets stopExecuteMoveEffect cancel this timer alone.
    scheduleOnce([this](float elapsed) { executeMoveEffect(elapsed); }, USE_DELAY, kUseTimerKey);
}

void ToolManager::stopExecuteMoveEffect() {
    unschedule(kUseTimerKey);
    // Marks the use as started, so a later toolTouchEnd takes the up branch. The tap branch calls
    // this only after it has made its choice.
    m_bUsingStarted = true;
}

void ToolManager::toolEnterUse() {
    m_bInUse = true;
}

void ToolManager::toolExitUse() {
    // Makes the remaining moves and the end of this touch return early, until a new touch or
    // toolEnterUse sets the flag again.
    m_bInUse = false;
    if (!m_pCurrentTool) return;
    engine::RefPtr<Tool> tool(m_pCurrentTool);
    tool->setLocalZOrder(m_iSavedZ);
    runAfter(tool.get());
    // Unlocked after runAfter, so a tool that is still locked at that point skips its after
    // effect.
    tool->setActionLock(false);
    // The logic gets no up step; a particle shown at its down step must not stay on screen.
    if (OperateLogic* logic = tool->getLogic()) logic->hideParticle();
    m_pCurrentTool = nullptr;
}

// --- the sticky active tool ---

void ToolManager::enterActive(Tool* tool) {
    // A tool that was active before gets no up step or after effect here; those come from
    // exitActive.
    m_pActiveTool = tool;
}

void ToolManager::exitActive() {
    if (m_pActiveTool && m_pCurrentTool == m_pActiveTool) {
        // The touch lets go of the tool; it goes back to its own z order.
        m_pCurrentTool->setLocalZOrder(m_iSavedZ);
        m_pCurrentTool = nullptr;
    }
    Tool* old = m_pActiveTool;
    // Cleared before the up step, so a hook that calls exitActive again does not repeat it, and a
    // tool that a hook makes active is not overwritten.
    m_pActiveTool = nullptr;
    if (!old) return;
    engine::RefPtr<Tool> tool(old);
    tool->executeLogicUp();
    // The tool is passed directly, because the current tool is by now null or another one.
    executeEffect(tool.get(), tool->getAfterEffect(), m_afterEffects, m_bContinuing);
}
