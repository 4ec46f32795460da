/*
 * Times the change from one scene to another and hands over their life-cycle calls. onEnter starts
 * the incoming scene, update adds up the time and reports to the director, and finish does the
 * actual hand-over. Event dispatch is off from onEnter until finish, so each way out has to pass
 * through finish.
 */
#include "engine/scene/TransitionScene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* t = new (std::nothrow) TransitionScene();
    if (t && t->initWithDuration(duration, scene)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        log("transition: the incoming scene is null");
        return false;
    }
    if (!Scene::init()) return false;
    // Zero, negative and NaN durations all become 0: progress is then 1 and the first update
    // reports the end.
    m_duration = duration > 0.f ? duration : 0.f;
    m_inScene = scene;
    return true;
}

float TransitionScene::getProgress() const {
    if (m_finished || m_duration <= 0.f) return 1.f;
    return std::min(1.f, m_elapsed / m_duration);
}

void TransitionScene::setOutScene(Scene* scene, bool cleanupOutScene) {
    // A transition into the scene that is already running has nothing to take out.
    m_outScene = scene == m_inScene.get() ? nullptr : scene;
    m_cleanupOutScene = cleanupOutScene;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    getEventDispatcher()->setEnabled(false);
    if (m_outScene) m_outScene->onExitTransitionDidStart();
    // It may be running already, as when a transition leads into the current scene; entering twice
    // is avoided.
    if (!m_inScene->isRunning()) m_inScene->onEnter();
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (m_finished || m_reported) return;
    m_elapsed += dt;
    // Same slack as the scheduler: n frames of 1/60 s make n/60 s.
    if (m_elapsed + 1e-5f >= m_duration) {
        // Set before the call, so later updates cannot report again while finish is still to come.
        m_reported = true;
        Director::getInstance()->transitionDidFinish(this);
    }
}

void TransitionScene::finish() {
    if (m_finished) return;
    // Set before any callback runs, so a nested call to finish returns at once.
    m_finished = true;
    unscheduleUpdate();
    // Keeps this object alive if a callback below drops the last other reference.
    RefPtr<TransitionScene> self(this);
    if (m_outScene) {
        if (m_outScene->isRunning()) m_outScene->onExit();
        if (m_cleanupOutScene) m_outScene->cleanup();
    }
    m_inScene->onEnterTransitionDidFinish();
    getEventDispatcher()->setEnabled(true);
    // The outgoing scene is released here, so a replaced scene goes when the fade ends.
    m_outScene = nullptr;
}

void TransitionScene::onExit() {
    // An interrupted transition still completes its hand-over here; after a normal end this does
    // nothing.
    finish();
    Scene::onExit();
}

void TransitionScene::visit(Canvas* canvas, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    if (m_outScene) m_outScene->visit(canvas, parentTransform);
    m_inScene->visit(canvas, parentTransform);
    Scene::visit(canvas, parentTransform);
}

}  // namespace engine
