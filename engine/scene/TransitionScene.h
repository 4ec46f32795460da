#pragma once

#include "engine/scene/Scene.h"

namespace engine {

// A scene that stands between the outgoing and the incoming scene for `duration` seconds.
// When it starts, the incoming scene enters and touches are switched off; when it ends, the
// outgoing scene exits (and is cleaned up unless it was pushed over), the incoming scene gets
// onEnterTransitionDidFinish, touches come back and the director runs the incoming scene.
// Both scenes are retained but are not children: their nodes' getScene() is their own scene.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return m_inScene.get(); }
    // Null until the director starts the transition.
    Scene* getOutScene() const { return m_outScene.get(); }
    float getDuration() const { return m_duration; }
    // 0 at the start, 1 at the end.
    float getProgress() const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // Draws the outgoing scene, then the incoming scene on top.
    void visit(Canvas* canvas, const AffineTransform& parentTransform) override;

    // Called by the director when the transition takes effect: the scene it replaces, and
    // whether that scene is cleaned up at the end (false when it was pushed over).
    void setOutScene(Scene* scene, bool cleanupOutScene);
    // Ends the transition now (its time is up, or another scene change interrupts it). Runs once.
    void finish();
    bool isFinished() const { return m_finished; }

protected:
    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration = 0.f;  // seconds
    float m_elapsed = 0.f;   // seconds
    bool m_cleanupOutScene = true;
    bool m_finished = false;
    bool m_reported = false;
};

}  // namespace engine
