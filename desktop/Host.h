#pragma once

#include <memory>
#include <string>

#include "desktop/HostOptions.h"
#include "desktop/ScriptPlayer.h"
#include "engine/base/Ref.h"

namespace engine {
class Canvas;
}

namespace desktop {

class Trace;
class TraceTaps;
class Window;

// The desktop host: starts the Java stand-ins (unless --no-java), launches the game through the
// native start function and GameApplication as a phone does, then runs the frame loop on the
// virtual clock (1/60 s frames), headless as fast as it can or in a window at real time, playing
// the script and writing the trace.
//
// Asynchronous loads complete at the frame after they were asked for, at any speed.
// Host time starts at 0 at launch and runs on while the game is in the background (the frame
// loop is stopped then, as on a phone); script times and the trace's "t" are host time.
class Host : public HostInput {
public:
    explicit Host(HostOptions options);
    ~Host() override;

    // The whole run; answers the process's exit code (0, 1 when the game cannot launch, 2 for a
    // bad script, trace or screenshot folder).
    int run();

    // The run in steps, for a program that drives the game itself: start() launches the game
    // (the exit code run() would answer, 0 when it runs), frame() runs one frame with the script's
    // input due before it (false once the window has been closed), stop() ends the trace.
    int start();
    bool frame();
    void stop();
    // The class of the layer on top, as the trace last named it.
    const std::string& topLayerName() const;

    // What the run did, for the closing line on stderr and the benchmark.
    unsigned long framesRun() const { return m_frames; }
    double virtualSeconds() const { return m_now; }

    // --- HostInput ---
    void touch(engine::TouchPhase phase, const engine::Vec2& point) override;
    void backKey(bool pressed) override;
    void acceleration(double x, double y, double z) override;
    void background() override;
    void foreground() override;
    void screenshot(const std::string& fileName) override;
    engine::Node* scene() override;
    bool findToolUse(const std::string& tool, engine::Vec2& grab, engine::Rect& target,
                     std::string& reason) override;

private:
    bool prepare(std::string& error);
    bool startJava();
    bool launchGame();
    void openWindow();
    // The window's sound (the mixer), unless muted.
    void startSound();
    // A canvas of the device frame's pixels over the visible world.
    engine::Canvas* makeCanvas() const;
    // How long the run lasts in host time; negative: until the window closes.
    double endTime() const;

    HostOptions m_options;
    std::string m_screenshotDir;  // absolute
    std::unique_ptr<Trace> m_trace;
    std::unique_ptr<TraceTaps> m_taps;
    std::unique_ptr<ScriptPlayer> m_player;
    std::unique_ptr<Window> m_window;
    engine::RefPtr<engine::Canvas> m_windowCanvas;  // drawn every frame in window mode
    engine::RefPtr<engine::Canvas> m_shotCanvas;    // headless screenshots, drawn on demand
    bool m_java = false;
    bool m_sound = false;  // the mixer is installed
    bool m_inBackground = false;
    bool m_inputThisFrame = false;
    int m_shakeSamplesLeft = 0;
    double m_dt = 1.0 / 60.0;  // seconds per frame, from the game's launch
    double m_now = 0.0;
    unsigned long m_frames = 0;
};

}  // namespace desktop
