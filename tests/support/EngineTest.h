#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/events/EventKeyboard.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace engine {
class GLView;
class Scene;
}  // namespace engine

namespace clinic {
namespace test {

// Base fixture for engine and game tests. Every test starts with a fresh director (headless
// 640 x 960 view, design resolution 640 x 960, frame interval 1/60 s), a fresh audio record and
// an empty log record; time only moves when the test steps the frame loop.
//
// Engine assertions fail the test unless they are expected (expectAssertion). After each
// test the caches, search paths, stores and the hooks' state are reset.
class EngineTest : public ::testing::Test {
public:
    // Runs after every test, after the director's reset: a linked game library registers here
    // what it keeps between plays.
    static void addResetHook(void (*hook)());

protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override;
    void TearDown() override;

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::GLView* view() const;

    // --- the clock ---
    // Runs whole frames of 1/60 s covering `seconds` (rounded to the nearest frame).
    void step(double seconds);
    void stepFrames(unsigned int n);
    // Virtual seconds stepped so far.
    double now() const;

    // --- scenes ---
    // Runs the scene as the first scene (or replaces the running one) and steps one frame, so
    // that it has entered. Answers the scene.
    engine::Scene* runScene(engine::Scene* scene);
    // A plain scene, run as above.
    engine::Scene* runEmptyScene();
    engine::Scene* runningScene() const;
    // Depth first in the running scene (the scene itself included), or null.
    engine::Node* find(const std::string& name) const;
    template <typename T>
    T* findAs(const std::string& name) const {
        return dynamic_cast<T*>(find(name));
    }
    // The node's centre in world points (its content box's middle).
    static engine::Vec2 worldCenter(const engine::Node* node);

    // --- input (between frames, as the host delivers it) ---
    void touchDown(const engine::Vec2& p, int id = 0);
    void touchMove(const engine::Vec2& p, int id = 0);
    void touchUp(const engine::Vec2& p, int id = 0);
    void touchCancel(const engine::Vec2& p, int id = 0);
    // Down and up at one point; with holdSeconds > 0 the frames in between run.
    void tap(const engine::Vec2& p, double holdSeconds = 0.0);
    // Down at `from`, one move per frame along the straight line for `seconds`, up at `to`.
    void drag(const engine::Vec2& from, const engine::Vec2& to, double seconds);
    // The back key: key down and key up.
    void backKey();
    void keyDown(engine::EventKeyboard::KeyCode code);
    void keyUp(engine::EventKeyboard::KeyCode code);
    // One accelerometer sample (in g).
    void accelerate(double x, double y, double z);
    // A shake: `samples` samples alternating +/- `strength` g on x, one per frame.
    void shake(int samples = 10, double strength = 2.0);

    // --- the log ---
    // Lines may come from worker threads too, so these answer copies.
    std::vector<engine::LogLine> logLines() const;
    // Texts of the lines with that tag (engine lines have an empty tag).
    std::vector<std::string> logTexts(const std::string& tag = std::string()) const;
    // Whether a line (any tag) contains `text`.
    bool logContains(const std::string& text) const;
    // Lines (any tag) that are exactly `text`.
    int logCount(const std::string& text) const;
    void clearLog();

    // --- assertions ---
    // Runs `fn`, expecting it to raise at least one engine assertion (whose message contains
    // `messagePart`, if given). Answers how many it raised.
    int expectAssertion(const std::function<void()>& fn, const std::string& messagePart = std::string());
    // Every assertion message raised so far (expected or not).
    std::vector<std::string> assertions() const;

    // --- audio ---
    std::vector<engine::AudioCall> audioCalls() const { return engine::AudioEngine::calls(); }
    // The files of the calls with that operation ("playEffect", "playMusic", ...), in order.
    std::vector<std::string> audioFiles(const std::string& op) const;
    void clearAudio() { engine::AudioEngine::clearCalls(); }

private:
    mutable std::mutex m_logMutex;
    std::vector<engine::LogLine> m_log;
    std::vector<std::string> m_assertions;
    int m_expecting = 0;
    int m_sinkId = 0;
    // A fresh writable folder per test, so stored values never leak between tests or runs.
    std::string m_writableDir;
};

// EngineTest whose texture loads complete on the next frame, so that a scene never waits on the
// worker thread. The setting goes with the cache at the end of every test.
class SyncLoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
    }
};

}  // namespace test
}  // namespace clinic
