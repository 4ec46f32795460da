/*
 * Gives each test its own run of the engine's process-wide singletons. SetUp puts a log sink and
 * an assertion handler in place, then a fresh store, director and view; the helpers push input
 * straight into the director's dispatcher, and stepFrames moves the clock by calling its main
 * loop. Both callbacks write into records that one mutex guards, and the log and assertion helpers
 * read copies of them. TearDown resets the shared state for the next test in the process.
 */
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <ftw.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/GLView.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/LabelFontTTF.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/UserDefault.h"

namespace clinic {
namespace test {

using engine::Vec2;

namespace {

// A function-local static is built on first use, so a hook registered by a static initializer in
// another source file finds a live vector, whatever the order of initialization.
std::vector<void (*)()>& resetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}

// What one test may leave behind for the next in the same process (members of a fixture add
// search paths before SetUp, so this runs at the end of a test): the director's scenes and
// services, the caches, the search paths, the stores and whatever the linked game registered.
void resetProcessState() {
    engine::Director::getInstance()->reset();
    engine::AppRunner::reset();
    // Hooks run after the scenes are gone but before the caches, stores and file utilities below
    // are destroyed, so whatever a hook leaves in those goes too.
    for (auto hook : resetHooks()) hook();
    engine::ArmatureDataManager::destroyInstance();
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::BMFontConfiguration::purgeCache();
    engine::LabelFontTTF::purgeCache();
    engine::FileIO::clearFailures();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
}

}  // namespace

// Null is ignored, and a hook registered twice still runs once per test. Hooks stay registered for
// the life of the process.
void EngineTest::addResetHook(void (*hook)()) {
    if (hook && std::find(resetHooks().begin(), resetHooks().end(), hook) == resetHooks().end())
        resetHooks().push_back(hook);
}

void EngineTest::SetUp() {
    clearLog();
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_assertions.clear();
    }
    // The sink and the handler below capture `this`, so TearDown has to take both out before the
    // fixture dies. They go in before the director is touched, so the rest of the set-up is
    // recorded too.
    m_sinkId = engine::Log::addSink([this](const engine::LogLine& line) {
        std::lock_guard<std::mutex> lock(m_logMutex);
        m_log.push_back(line);
    });
    engine::setAssertHandler(
        [this](const char* expr, const char* message, const char* file, const char*, int line) {
            std::string text = message ? message : (expr ? expr : "");
            int expecting;
            {
                std::lock_guard<std::mutex> lock(m_logMutex);
                m_assertions.push_back(text);
                // The counter is copied under the lock and the failure reported after its release:
                // the mutex is not recursive, and the sink needs it for every log line.
                expecting = m_expecting;
            }
            if (expecting == 0) ADD_FAILURE_AT(file, line) << "engine assertion: " << text;
        });
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array. When
    // it fails, m_writableDir stays empty, the writable path is left alone and TearDown deletes
    // nothing.
    char pattern[] = "/tmp/clinic-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    m_writableDir = made ? std::string(made) + "/" : std::string();
    // Drops a store opened earlier in the process before the writable path moves to the new
    // folder.
    engine::UserDefault::destroyInstance();
    if (!m_writableDir.empty()) engine::FileUtils::getInstance()->setWritablePath(m_writableDir);
    engine::Director* d = director();
    d->reset();
    engine::AppRunner::reset();
    engine::AudioEngine::reset();
    engine::GLView* v = engine::GLView::create("test");
    d->setOpenGLView(v);
    d->setAnimationInterval(1.0 / 60.0);
}

// The reset runs while the handler is still installed, so an assertion raised by tearing down
// scenes or caches still fails this test.
void EngineTest::TearDown() {
    resetProcessState();
    engine::setAssertHandler(nullptr);
    engine::Log::removeSink(m_sinkId);
    // FTW_DEPTH visits a folder's contents before the folder, which std::remove can only delete
    // when empty; FTW_PHYS keeps the walk from following symbolic links out of the tree.
    if (!m_writableDir.empty()) {
        ::nftw(
            m_writableDir.c_str(),
            [](const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
}

engine::GLView* EngineTest::view() const {
    return director()->getOpenGLView();
}

// 2.1 s gives 126 frames, while 0.008 s (0.48 of a frame) rounds to none. The guard keeps a
// negative time from turning into a huge unsigned frame count.
void EngineTest::step(double seconds) {
    if (seconds <= 0.0) return;
    stepFrames(static_cast<unsigned int>(std::llround(seconds * 60.0)));
}

void EngineTest::stepFrames(unsigned int n) {
    for (unsigned int i = 0; i < n; ++i) director()->mainLoop(kFrame);
}

double EngineTest::now() const {
    return director()->getTotalTime();
}

engine::Scene* EngineTest::runScene(engine::Scene* scene) {
    if (!scene) {
        ADD_FAILURE() << "runScene: the scene is null";
        return nullptr;
    }
    if (director()->getRunningScene())
        director()->replaceScene(scene);
    else
        director()->runWithScene(scene);
    stepFrames(1);
    return scene;
}

engine::Scene* EngineTest::runEmptyScene() {
    return runScene(engine::Scene::create());
}

engine::Scene* EngineTest::runningScene() const {
    return director()->getRunningScene();
}

engine::Node* EngineTest::find(const std::string& name) const {
    engine::Scene* scene = runningScene();
    return scene ? scene->findByName(name) : nullptr;
}

// A 100 x 40 node gives local point (50, 20), which is then taken through the node's transforms.
// Null gives the origin.
Vec2 EngineTest::worldCenter(const engine::Node* node) {
    if (!node) return Vec2();
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2.f, s.height / 2.f));
}

void EngineTest::touchDown(const Vec2& p, int id) {
    director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Began, id, p);
}

void EngineTest::touchMove(const Vec2& p, int id) {
    director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Moved, id, p);
}

void EngineTest::touchUp(const Vec2& p, int id) {
    director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Ended, id, p);
}

void EngineTest::touchCancel(const Vec2& p, int id) {
    director()->getEventDispatcher()->dispatchTouch(engine::TouchPhase::Cancelled, id, p);
}

void EngineTest::tap(const Vec2& p, double holdSeconds) {
    touchDown(p);
    step(holdSeconds);
    touchUp(p);
}

// Each frame runs before its move. 0.1 s makes 6 frames with moves at 1/6, 2/6 and so on; the last
// lands exactly on `to`, and the release follows with no frame between. Zero seconds still makes
// one frame and one move.
void EngineTest::drag(const Vec2& from, const Vec2& to, double seconds) {
    const int frames = std::max(1, static_cast<int>(std::llround(seconds * 60.0)));
    touchDown(from);
    for (int i = 1; i <= frames; ++i) {
        stepFrames(1);
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        touchMove(from + (to - from) * t);
    }
    touchUp(to);
}

void EngineTest::backKey() {
    keyDown(engine::EventKeyboard::KeyCode::KEY_BACK);
    keyUp(engine::EventKeyboard::KeyCode::KEY_BACK);
}

void EngineTest::keyDown(engine::EventKeyboard::KeyCode code) {
    director()->getEventDispatcher()->dispatchKey(code, true);
}

void EngineTest::keyUp(engine::EventKeyboard::KeyCode code) {
    director()->getEventDispatcher()->dispatchKey(code, false);
}

void EngineTest::accelerate(double x, double y, double z) {
    director()->getEventDispatcher()->dispatchAcceleration(x, y, z);
}

// Even samples push +x and odd ones -x, with z held at -1; ten samples take ten frames, a sixth of
// a second.
void EngineTest::shake(int samples, double strength) {
    for (int i = 0; i < samples; ++i) {
        accelerate(i % 2 == 0 ? strength : -strength, 0.0, -1.0);
        stepFrames(1);
    }
}

std::vector<std::string> EngineTest::assertions() const {
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_assertions;
}

std::vector<engine::LogLine> EngineTest::logLines() const {
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_log;
}

// Leaves the assertion record alone, which is why SetUp clears that one itself.
void EngineTest::clearLog() {
    std::lock_guard<std::mutex> lock(m_logMutex);
    m_log.clear();
}

std::vector<std::string> EngineTest::logTexts(const std::string& tag) const {
    std::vector<std::string> out;
    for (const auto& line : logLines())
        if (line.tag == tag) out.push_back(line.text);
    return out;
}

bool EngineTest::logContains(const std::string& text) const {
    // Held in a variable because each logLines() call returns a new copy, and begin and end must
    // belong to the same vector.
    const auto lines = logLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const engine::LogLine& l) { return l.text.find(text) != std::string::npos; });
}

int EngineTest::logCount(const std::string& text) const {
    const auto lines = logLines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const engine::LogLine& l) { return l.text == text; }));
}

// While m_expecting is above zero the handler records assertions without failing the test; a
// counter lets calls nest. The record only grows during a test, so the entries past the old size
// are the ones `fn` raised: 2 before and 3 after means one raised, and only index 2 is searched
// for `messagePart`.
int EngineTest::expectAssertion(const std::function<void()>& fn, const std::string& messagePart) {
    const std::size_t before = assertions().size();
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        ++m_expecting;
    }
    fn();
    {
        std::lock_guard<std::mutex> lock(m_logMutex);
        --m_expecting;
    }
    const auto all = assertions();
    const int raised = static_cast<int>(all.size() - before);
    EXPECT_GT(raised, 0) << "expected an engine assertion";
    if (!messagePart.empty()) {
        bool found = false;
        for (std::size_t i = before; i < all.size(); ++i)
            if (all[i].find(messagePart) != std::string::npos) found = true;
        EXPECT_TRUE(found) << "no assertion mentioned \"" << messagePart << "\"";
    }
    return raised;
}

std::vector<std::string> EngineTest::audioFiles(const std::string& op) const {
    std::vector<std::string> out;
    for (const auto& call : engine::AudioEngine::calls())
        if (call.op == op) out.push_back(call.file);
    return out;
}

}  // namespace test
}  // namespace clinic
