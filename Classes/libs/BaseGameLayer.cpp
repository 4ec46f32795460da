/*
 * Runs the one-second tick and the pause state of a game screen. initWithUI loads the widgets and
 * starts the tick when asked; pauseGame and resumeGame flip m_bPaused, then stop or restart the
 * tick, the scheduler target and the event listeners together.
 */
#include "libs/BaseGameLayer.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scheduler/Scheduler.h"

namespace namespaceQZ {

const char* const BaseGameLayer::kTimeUpdateKey = "BaseGameLayer::timeUpdate";

void BaseGameLayer::onEnter() {
    QZWidgetLayer::onEnter();
    // Entering resumed everything; a layer that was paused pauses itself again.
    if (m_bPaused) {
        // pauseGame returns at once while the flag is set, so it is cleared first to let the pause
        // take effect again.
        m_bPaused = false;
        pauseGame();
    }
}

bool BaseGameLayer::initWithFile(const std::string&) { return false; }

bool BaseGameLayer::initWithUI(const std::string& file, bool timeUpdate) {
    const bool ok = file.empty() ? QZWidgetLayer::init() : QZWidgetLayer::initWithFile(file);
    if (!ok) return false;
    m_bTimeUpdate = timeUpdate;
    if (m_bTimeUpdate) scheduleTick();
    return true;
}

void BaseGameLayer::scheduleTick() {
    schedule([this](float dt) { timeUpdate(dt); }, 1.0f, kTimeUpdateKey);
}

void BaseGameLayer::setTimeUpdateEnable(bool enable) {
    if (enable) {
        if (!isScheduled(kTimeUpdateKey)) scheduleTick();
    } else {
        unschedule(kTimeUpdateKey);
    }
}

bool BaseGameLayer::pauseGame() {
    if (m_bPaused) return false;
    m_bPaused = true;
    // The tick is removed here, not just paused with the target, which is why resumeGame has to
    // schedule it anew.
    if (m_bTimeUpdate) unschedule(kTimeUpdateKey);
    getScheduler()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this, false);
    return true;
}

bool BaseGameLayer::resumeGame() {
    if (!m_bPaused) return false;
    m_bPaused = false;
    if (m_bTimeUpdate && !isScheduled(kTimeUpdateKey)) scheduleTick();
    getScheduler()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this, false);
    return true;
}

void BaseGameLayer::timeUpdate(float dt) { engine::log("BaseGameLayer::timeUpdate ··· %f", dt); }

}  // namespace namespaceQZ
