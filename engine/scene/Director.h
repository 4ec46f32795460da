#pragma once

#include <functional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Scene;
class Scheduler;
class TransitionScene;

// Owns the frame loop, the scene stack and the engine's services.
// mainLoop(dt), in order: hand-offs queued from other threads run; the scheduler ticks (timers,
// updates, then actions); a pending scene change takes effect; the scene is drawn when a draw
// hook is installed; the autorelease pool drains. Nothing here reads wall time.
class Director {
public:
    static Director* getInstance();

    void mainLoop(float dt);
    // One frame of the configured interval.
    void mainLoop();

    // Scene stack. Changes take effect at the next frame; a null scene is refused (logged).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    // During a fade this is the incoming scene.
    Scene* getRunningScene() const;
    // True while a transition is running (touches are not dispatched then).
    bool isInTransition() const;
    // Ends the engine: the running scene exits and the loop stops.
    void end();
    bool hasEnded() const;

    // Frame interval in seconds (1/60 by default).
    void setAnimationInterval(double interval);
    double getAnimationInterval() const;
    // The host stops calling the loop while stopped; the first frame after a restart gets the
    // frame interval as its delta.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const;

    GLView* getOpenGLView() const;
    void setOpenGLView(GLView* view);
    // Design size after adaptation (the window size), and the visible part of it.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // What draws the node tree at the end of a frame (the software canvas or the window).
    using DrawHook = std::function<void(Node* root)>;
    void setDrawHook(DrawHook hook);

    // Total virtual time that mainLoop has advanced, in seconds.
    double getTotalTime() const;
    unsigned long getTotalFrames() const;

    // Drops the scene stack and services and starts afresh (tests, host shutdown).
    void reset();

    // Called by a running transition when its time is up: its incoming scene takes its place at
    // this frame's scene change (unless another change was asked for, which ends it anyway).
    void transitionDidFinish(TransitionScene* transition);
    // The node handed to the draw hook: the transition while fading, else the running scene.
    Node* getDrawRoot() const;

private:
    Director();
    struct Impl;
    Impl* m_impl;
};

}  // namespace engine
