/*
 * Advances the engine frame by frame and switches scenes after timers and actions have run but
 * before drawing. Stack calls change `stack` at once and note the target in `next`;
 * applyNextScene() later moves it to `running` and sends the exit and enter callbacks. A
 * transition can stand in for its incoming scene in both `stack` and `running`, so code reading
 * either must allow for that. Ending is split the same way: end() sets flags and mainLoop() does
 * the teardown through purge().
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/HandOffQueue.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

struct Director::Impl {
    RefPtr<Scheduler> scheduler;
    RefPtr<ActionManager> actionManager;
    RefPtr<EventDispatcher> eventDispatcher;
    RefPtr<GLView> view;

    // The top is the scene that runs (or the transition towards it).
    std::vector<RefPtr<Scene>> stack;
    RefPtr<Scene> running;
    RefPtr<Scene> next;
    bool cleanupRunning = false;  // whether the running scene is cleaned up when `next` replaces it

    double interval = 1.0 / 60.0;
    bool animating = true;
    bool restarted = false;  // the next frame gets `interval` as its delta
    bool endRequested = false;
    bool ended = false;
    DrawHook drawHook;
    double totalTime = 0.0;
    unsigned long totalFrames = 0;

    void createServices() {
        // Each service starts with the reference it was created with; the RefPtr adopts it.
        scheduler = RefPtr<Scheduler>(new Scheduler);
        scheduler->release();
        actionManager = RefPtr<ActionManager>(new ActionManager);
        actionManager->release();
        eventDispatcher = RefPtr<EventDispatcher>(new EventDispatcher);
        eventDispatcher->release();
    }

    // A later call before the change is applied overwrites both values, so the last request
    // decides the scene and the cleanup flag together.
    void setNext(Scene* scene, bool cleanup) {
        next = scene;
        cleanupRunning = cleanup;
    }

    // Makes `next` the running scene: the old one exits (or a transition takes it out), the new
    // one enters.
    void applyNextScene() {
        // `next` is emptied before the callbacks run, so a change requested from onEnter or onExit
        // is kept and applied in the next frame.
        RefPtr<Scene> incoming = next;
        next = nullptr;
        const bool cleanupOld = cleanupRunning;
        RefPtr<Scene> old = running;

        if (auto* fading = dynamic_cast<TransitionScene*>(old.get())) {
            // A fade ends here, whether its time is up or another change interrupts it.
            RefPtr<TransitionScene> transition(fading);
            transition->finish();
            transition->onExitTransitionDidStart();
            transition->onExit();
            transition->cleanup();
            old = transition->getInScene();
            // The stack must name the real scene once the fade is gone. With [A, T] where T fades
            // to B, pushing C gives [A, T, C], which becomes [A, B, C] here, so popping C returns
            // to B.
            for (auto& s : stack)
                if (s.get() == transition.get()) s = old;
            running = old;
            // The usual end of a fade: transitionDidFinish() asked for the scene that the
            // transition was bringing in. It is now in `running`, so it must not get a second
            // round of enter callbacks.
            if (incoming == old) return;
        }

        auto* incomingTransition = dynamic_cast<TransitionScene*>(incoming.get());
        // Both can be the same scene: with A running, a push of B and a pop before the next frame
        // leave `next` = A. A then gets no callbacks and no cleanup, although the flag is true.
        if (old && old != incoming) {
            if (incomingTransition) {
                // A transition takes over the old scene together with the cleanup decision, so no
                // exit callbacks are sent to that scene here.
                incomingTransition->setOutScene(old.get(), cleanupOld);
            } else {
                old->onExitTransitionDidStart();
                old->onExit();
                if (cleanupOld) old->cleanup();
            }
        }
        running = incoming;
        if (!incoming || old == incoming) return;
        incoming->onEnter();
        if (!incomingTransition) incoming->onEnterTransitionDidFinish();
    }

    void exitRunning() {
        if (!running) return;
        RefPtr<Scene> scene = running;
        if (auto* fading = dynamic_cast<TransitionScene*>(scene.get())) {
            fading->finish();
            fading->onExitTransitionDidStart();
            fading->onExit();
            fading->cleanup();
            scene = fading->getInScene();
        }
        // The exit pair goes out only if the scene is still on stage; cleanup follows either way.
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        running = nullptr;
    }

    void purge() {
        exitRunning();
        next = nullptr;
        stack.clear();
        // Cleared so that the next mainLoop() does not purge again; `ended` and `animating` then
        // hold the loop still until runWithScene() or reset().
        endRequested = false;
        ended = true;
        animating = false;
    }
};

Director* Director::getInstance() {
    // Never destroyed: nodes may still reach it while static objects are torn down.
    static Director* instance = new Director();
    return instance;
}

// Runs while the static in getInstance() is still being initialised, so the constructors of the
// services must not call getInstance() themselves.
Director::Director() : m_impl(new Impl) { m_impl->createServices(); }

void Director::mainLoop() { mainLoop(static_cast<float>(m_impl->interval)); }

void Director::mainLoop(float dt) {
    Impl& d = *m_impl;
    // Tested before `ended`, because end() sets both flags and the purge would otherwise be
    // skipped. It also comes before `animating`, so a stopped director can still be torn down.
    if (d.endRequested) {
        d.purge();
        return;
    }
    if (d.ended || !d.animating) return;
    if (d.restarted) {
        dt = static_cast<float>(d.interval);
        d.restarted = false;
    }
    // Written as a negation so that NaN, like a negative delta, becomes 0 and cannot spoil
    // totalTime.
    if (!(dt >= 0.f)) dt = 0.f;
    d.totalTime += dt;
    ++d.totalFrames;

    HandOffQueue::getInstance()->drain();
    // Services are held for the frame: a callback may call reset().
    RefPtr<Scheduler> scheduler = d.scheduler;
    RefPtr<ActionManager> actions = d.actionManager;
    scheduler->update(dt);
    // The time scale is read after the scheduler has ticked, so a callback that changes it affects
    // this frame's actions: a delta of 0.02 at scale 0.5 gives them 0.01.
    actions->update(dt * scheduler->getTimeScale());
    if (d.next) d.applyNextScene();
    // Handles an end() made by a callback or by the scene change above. The purge empties
    // `running`, so nothing is drawn below.
    if (d.endRequested) d.purge();
    if (d.drawHook) {
        if (Node* root = getDrawRoot()) {
            RefPtr<Node> keep(root);
            d.drawHook(root);
        }
    }
    AutoreleasePool::getInstance()->clear();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene with a null scene is refused");
        return;
    }
    if (m_impl->running || !m_impl->stack.empty()) {
        log("Director: runWithScene while a scene runs; replacing it");
        replaceScene(scene);
        return;
    }
    // Lets a director that has already been purged start again; startAnimation() below then turns
    // the loop back on.
    m_impl->ended = false;
    m_impl->endRequested = false;
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene with a null scene is refused");
        return;
    }
    if (m_impl->stack.empty()) {
        runWithScene(scene);
        return;
    }
    // Only the top changes: [A, B] replaced by C becomes [A, C]. B is still held by `running` if
    // it was on stage, and is cleaned up since it will not come back.
    m_impl->stack.back() = scene;
    m_impl->setNext(scene, true);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director: pushScene with a null scene is refused");
        return;
    }
    m_impl->stack.emplace_back(scene);
    // No cleanup, because the covered scene stays on the stack and needs its timers and actions
    // when it is uncovered.
    m_impl->setNext(scene, false);
}

void Director::popScene() {
    if (m_impl->stack.empty()) {
        log("Director: popScene with no scene is ignored");
        return;
    }
    m_impl->stack.pop_back();
    if (m_impl->stack.empty()) {
        end();
        return;
    }
    // The popped scene is gone from the stack, so it is cleaned up when the one below takes over.
    m_impl->setNext(m_impl->stack.back().get(), true);
}

Scene* Director::getRunningScene() const {
    Scene* s = m_impl->running.get();
    if (auto* t = dynamic_cast<TransitionScene*>(s)) return t->getInScene();
    return s;
}

bool Director::isInTransition() const { return dynamic_cast<TransitionScene*>(m_impl->running.get()) != nullptr; }

Node* Director::getDrawRoot() const { return m_impl->running.get(); }

void Director::transitionDidFinish(TransitionScene* transition) {
    // Ignores a transition that is no longer running. A change that is already pending wins, and
    // applyNextScene() ends the fade on its way to it.
    if (!transition || m_impl->running.get() != transition || m_impl->next) return;
    Scene* in = transition->getInScene();
    for (auto& s : m_impl->stack)
        if (s.get() == transition) s = in;
    m_impl->setNext(in, true);
}

// Only raises flags, so a callback may call it in the middle of a frame without the scene being
// torn down beneath it.
void Director::end() {
    if (m_impl->ended) return;
    m_impl->endRequested = true;
    m_impl->ended = true;
}

bool Director::hasEnded() const { return m_impl->ended; }

void Director::setAnimationInterval(double interval) {
    if (!(interval > 0.0)) {
        log("Director: animation interval %f is invalid, ignored", interval);
        return;
    }
    m_impl->interval = interval;
}

double Director::getAnimationInterval() const { return m_impl->interval; }

void Director::stopAnimation() { m_impl->animating = false; }

void Director::startAnimation() {
    // Calling this while animating must not set `restarted`, or a normal frame would lose its real
    // delta.
    if (m_impl->animating) return;
    m_impl->animating = true;
    m_impl->restarted = true;
}

bool Director::isAnimating() const { return m_impl->animating; }

GLView* Director::getOpenGLView() const { return m_impl->view.get(); }

void Director::setOpenGLView(GLView* view) { m_impl->view = view; }

Size Director::getWinSize() const {
    if (m_impl->view) return m_impl->view->getDesignResolutionSize();
    return Size(640.f, 960.f);
}

Size Director::getVisibleSize() const {
    if (m_impl->view) return m_impl->view->getVisibleSize();
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    if (m_impl->view) return m_impl->view->getVisibleOrigin();
    return Vec2::ZERO;
}

Scheduler* Director::getScheduler() const { return m_impl->scheduler.get(); }
ActionManager* Director::getActionManager() const { return m_impl->actionManager.get(); }
EventDispatcher* Director::getEventDispatcher() const { return m_impl->eventDispatcher.get(); }

void Director::setDrawHook(DrawHook hook) { m_impl->drawHook = std::move(hook); }

double Director::getTotalTime() const { return m_impl->totalTime; }
unsigned long Director::getTotalFrames() const { return m_impl->totalFrames; }

void Director::reset() {
    Impl& d = *m_impl;
    // The scene exits first, while the services it unregisters from are still in place.
    d.exitRunning();
    d.next = nullptr;
    d.stack.clear();
    d.drawHook = nullptr;
    HandOffQueue::getInstance()->clear();
    // Objects created so far go while the old services can still unregister them.
    AutoreleasePool::getInstance()->clear();
    d.view = nullptr;
    d.createServices();
    d.cleanupRunning = false;
    d.interval = 1.0 / 60.0;
    d.animating = true;
    d.restarted = false;
    d.endRequested = false;
    d.ended = false;
    d.totalTime = 0.0;
    d.totalFrames = 0;
}

}  // namespace engine
