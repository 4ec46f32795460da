#pragma once

#include <memory>
#include <string>
#include <vector>

#include "desktop/Script.h"
#include "engine/base/Geometry.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class Node;
}

namespace desktop {

// What a script (and the window) acts on. The host implements it over the engine.
class HostInput {
public:
    virtual ~HostInput() = default;
    // One finger; locations in design points.
    virtual void touch(engine::TouchPhase phase, const engine::Vec2& point) = 0;
    virtual void backKey(bool pressed) = 0;
    // One accelerometer sample, in g.
    virtual void acceleration(double x, double y, double z) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // A plain file name (see screenshotFileName).
    virtual void screenshot(const std::string& fileName) = 0;
    // The running scene, where targets are looked up (may be null).
    virtual engine::Node* scene() = 0;
    // For "use": where to take the tool of that name from the bar, and its first remaining
    // target rectangle in world points. False with a reason when either is missing.
    virtual bool findToolUse(const std::string& tool, engine::Vec2& grab, engine::Rect& target,
                             std::string& reason) = 0;
};

// Plays a script on the virtual clock. advance(now) is called between frames: it starts the
// lines whose time has come and moves the gestures in progress (one move per frame).
//   tap: down, and up 0.1 s later at the same point
//   drag: down at FROM, one move per frame along the line, up at TO after SECONDS
//   shake: ten samples, one per frame, of +/-2 g on x (z -1 g)
//   use: down on the tool, 0.5 s of moves to the target's centre, SECONDS of moves around the
//        centre inside the target, up
// A target that is not there when its line runs is logged and the line is skipped.
class ScriptPlayer {
public:
    static constexpr double kTapSeconds = 0.1;
    static constexpr double kUseApproachSeconds = 0.5;
    static constexpr int kShakeSamples = 10;
    static constexpr double kShakeStrength = 2.0;

    explicit ScriptPlayer(Script script);
    ~ScriptPlayer();

    void advance(double now, HostInput& input);
    // No line left to start and no gesture in progress.
    bool isFinished() const;
    // The lines that were refused, with their reasons.
    const std::vector<std::string>& errors() const { return m_script.errors; }
    // Time of the last line (0 without lines).
    double lastLineTime() const;

    class Gesture;

private:
    void start(const ScriptLine& line, double now, HostInput& input);

    Script m_script;
    std::size_t m_next = 0;
    std::vector<std::unique_ptr<Gesture>> m_gestures;
};

}  // namespace desktop
