/*
 * Runs the game on the desktop on a virtual clock, with or without a window. run() calls start(),
 * which sets up trace, script, Java, game and window in that order, then repeats frame() until the
 * end time, a closed window or the end of the director, and finally calls stop(). Each frame feeds
 * in window and script input, which comes back through the host's own input methods, and then
 * steps the engine once. Virtual time follows from the frame count, so only a run with a window is
 * held to the wall clock.
 */
#include "desktop/Host.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

#include "desktop/GameHooks.h"
#include "desktop/Trace.h"
#include "desktop/TraceTaps.h"
#include "desktop/Window.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerBackend.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/GLView.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "java/host/JavaHost.h"
#include "jni/main.h"

namespace desktop {
namespace {

constexpr double kHeadlessDefaultSeconds = 10.0;
// After the last script line, so that its gestures end and their effects show.
constexpr double kScriptTailSeconds = 1.0;
// Frame times are rounded products, so the last one can fall just short of the end; without this
// margin one frame too many would run.
constexpr double kEpsilon = 1e-6;

engine::Director* director() {
    return engine::Director::getInstance();
}

}  // namespace

Host::Host(HostOptions options) : m_options(std::move(options)) {}

// Also covers a host that never reached stop(). After stop() the sound flag and the taps are
// cleared, which leaves only the canvas to detach.
Host::~Host() {
    // The mixer closes before the engine's statics go.
    if (m_sound) engine::AudioEngine::setBackend(nullptr);
    if (m_taps) m_taps->uninstall();
    if (m_windowCanvas) engine::Canvas::detachFromDirector();
}

bool Host::prepare(std::string& error) {
    // Created even without a trace path, because the taps and each frame use it without a null
    // test.
    m_trace = std::make_unique<Trace>();
    if (!m_options.tracePath.empty() && !m_trace->open(m_options.tracePath, error)) return false;
    if (!m_options.scriptPath.empty()) {
        std::ifstream in(m_options.scriptPath, std::ios::binary);
        if (!in) {
            error = "cannot read the script \"" + m_options.scriptPath + "\"";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        // A line past the end of the run would keep a headless run going (nearly) for ever.
        m_player = std::make_unique<ScriptPlayer>(
            parseScript(text.str(), std::max(kScriptTimeLimit, m_options.seconds)));
    }
    // Relative to the current folder (the engine takes relative paths inside its writable folder).
    std::error_code failure;
    std::filesystem::path shots = std::filesystem::absolute(
        m_options.screenshotDir.empty() ? std::string(".") : m_options.screenshotDir, failure);
    if (failure || !engine::FileUtils::getInstance()->createDirectory(shots.lexically_normal().string())) {
        error = "cannot make the screenshot folder \"" + m_options.screenshotDir + "\"";
        return false;
    }
    m_screenshotDir = shots.lexically_normal().string();
    return true;
}

bool Host::startJava() {
    if (!javahost::startVM()) {
        engine::log("host: no Java VM; ads and analytics answer their neutral values");
        return false;
    }
    if (!javahost::startAll()) engine::log("host: the Java stand-ins did not all start");
    if (m_options.tablet) javahost::setAnswer("SystemFunction.isTablet", "true");
    // What the components did while starting is theirs, not the game's.
    javahost::clearCalls();
    return true;
}

bool Host::launchGame() {
    if (m_options.frameWidth > 0 && m_options.frameHeight > 0) {
        // The device's surface, which the game's screen adapter then maps as on a phone.
        engine::RefPtr<engine::GLView> view(engine::GLView::createWithRect(
            "My Game", engine::Rect(0.f, 0.f, static_cast<float>(m_options.frameWidth),
                                    static_cast<float>(m_options.frameHeight))));
        // Set before the launch below, so that the game starts up with this frame size. Without
        // both dimensions no view is made here.
        director()->setOpenGLView(view.get());
        engine::log("host: frame %dx%d", m_options.frameWidth, m_options.frameHeight);
    }
    if (m_options.tablet && !m_java)
        engine::log("host: --tablet needs the Java stand-ins; the bridge answers alone");
    // As the engine's glue does on the phone once its surface exists.
    engine_android_app_init(m_java ? javahost::env() : nullptr, nullptr);
    if (!engine::AppRunner::launch()) {
        engine::log("host: the game did not launch");
        return false;
    }
    return true;
}

// The caller takes the result into a RefPtr. The negated comparisons also catch NaN, and without a
// view or a usable world size the canvas gets its default size.
engine::Canvas* Host::makeCanvas() const {
    // As many pixels as the device frame, showing the whole world the screen adapter made.
    engine::GLView* view = director()->getOpenGLView();
    engine::Size win = director()->getWinSize();
    if (!view || !(win.width > 0.f) || !(win.height > 0.f)) return engine::Canvas::create();
    engine::Size frame = view->getFrameSize();
    return engine::Canvas::create(static_cast<int>(std::lround(frame.width)),
                                  static_cast<int>(std::lround(frame.height)), win.width, win.height);
}

// Called only once a window is open, so a headless run has no mixer. When none can be opened,
// m_sound stays false and the backend is left alone at the end.
void Host::startSound() {
    if (m_options.mute) {
        engine::log("host: muted");
        return;
    }
    std::unique_ptr<engine::MixerBackend> mixer = engine::MixerBackend::open();
    if (!mixer) return;
    engine::AudioEngine::setBackend(std::move(mixer));
    m_sound = true;
}

void Host::openWindow() {
    m_window = std::make_unique<Window>();
    engine::GLView* view = director()->getOpenGLView();
    engine::RefPtr<engine::Canvas> canvas(makeCanvas());
    std::string error;
    if (!canvas || !m_window->open(view ? view->getViewName() : "clinic", canvas->getWidth(),
                                   canvas->getHeight(), error)) {
        engine::log("host: no window (%s); running headless", error.c_str());
        // Dropping the window makes the rest of the run headless: endTime(), the pacing in run()
        // and screenshot() all go by what is set here.
        m_window.reset();
        return;
    }
    // Kept only after the window has opened. The frame loop dereferences the canvas whenever
    // m_window is set, so the two must be set together.
    m_windowCanvas = canvas;
    m_windowCanvas->attachToDirector();
    engine::log("host: window %dx%d", canvas->getWidth(), canvas->getHeight());
    startSound();
}

// The first rule that applies wins: an explicit length, no limit (-1) with a window, the script's
// last line plus the tail, then the default. A headless script ending at 4.5 s gives 5.5 s. It
// depends on m_window, so it must be asked after start().
double Host::endTime() const {
    if (m_options.seconds > 0.0) return m_options.seconds;
    if (m_window) return -1.0;
    if (m_player) return m_player->lastLineTime() + kScriptTailSeconds;
    return kHeadlessDefaultSeconds;
}

int Host::run() {
    int exitCode = start();
    if (exitCode != 0) return exitCode;
    auto wallStart = std::chrono::steady_clock::now();
    const double dt = m_dt;
    const double end = endTime();
    auto deadline = std::chrono::steady_clock::now();
    // A negative start level means that none was asked for, so the step counts as done.
    bool levelOpened = m_options.startLevel < 0;
    while (end < 0.0 || m_now + kEpsilon < end) {
        if (!frame()) break;
        if (!levelOpened && m_frames >= 1) {
            // The start scene has entered; the treatment replaces it.
            levelOpened = true;
            if (!openLevel(m_options.startLevel)) {
                exitCode = 1;
                break;
            }
        }
        if (director()->hasEnded()) break;
        if (m_window) {
            m_window->present(*m_windowCanvas);
            // The deadline moves by whole frames rather than from the current time, so small
            // oversleeps do not add up.
            deadline += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(dt));
            auto now = std::chrono::steady_clock::now();
            if (now < deadline)
                std::this_thread::sleep_until(deadline);
            else if (now - deadline > std::chrono::milliseconds(250))
                deadline = now;  // far behind: do not rush to catch up
        }
    }
    // Comes before the wall time is taken, so closing down counts in the figures below while
    // start() does not.
    stop();

    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(stderr,
                 "clinic: %lu frames, %.2f virtual s in %.2f wall s (%.1f virtual s per wall s), peak memory "
                 "%.1f MB\n",
                 m_frames, m_now, wall, wall > 0.0 ? m_now / wall : 0.0, usage.ru_maxrss / 1024.0);
    return exitCode;
}

// Returns the process exit code: 0 when ready, 2 when the trace, script or screenshot folder
// fails, 1 when the game does not launch.
int Host::start() {
    std::string error;
    if (!prepare(error)) {
        std::fprintf(stderr, "clinic: %s\n", error.c_str());
        return 2;
    }
    // Installed before Java and the game start, so that their start-up can be traced as well.
    m_taps = std::make_unique<TraceTaps>(*m_trace);
    m_taps->install();
    // Refused script lines are logged now, so that they reach the trace too.
    if (m_player)
        for (const std::string& message : m_player->errors()) engine::log("%s", message.c_str());
    m_java = !m_options.noJava && startJava();
    m_taps->setUseJava(m_java);
    if (!launchGame()) {
        m_taps->uninstall();
        m_trace->flush();
        return 1;
    }
    // The window waits for the launch because its canvas takes its size from the view and world
    // that exist only then.
    if (!m_options.headless) {
        if (Window::hasDisplay())
            openWindow();
        else
            engine::log("host: no display; running headless");
    }
    m_taps->poll();

    m_dt = director()->getAnimationInterval();
    // The negated test catches NaN as well as zero and negative values; isfinite catches infinity.
    if (!(m_dt > 0.0) || !std::isfinite(m_dt)) {
        engine::log("host: the frame interval %g is not usable; frames of 1/60 s", m_dt);
        m_dt = 1.0 / 60.0;
    }
    return 0;
}

// The last poll needs the taps still installed, and the flush follows once they can add nothing
// more. A second call returns at once, since m_taps is then null.
void Host::stop() {
    if (!m_taps) return;
    m_taps->poll();
    if (m_sound) {
        engine::AudioEngine::setBackend(nullptr);
        m_sound = false;
    }
    m_taps->uninstall();
    m_taps.reset();
    m_trace->flush();
}

const std::string& Host::topLayerName() const {
    // The function returns a reference, so the empty name used before start() and after stop()
    // must outlive the call.
    static const std::string none;
    return m_taps ? m_taps->currentSceneName() : none;
}

// Returns false only when the window asks to end. Input is traced at the time the frame begins,
// and what the engine step causes at the time it ends.
bool Host::frame() {
    const double dt = m_dt;
    m_trace->setTime(m_now);
    m_inputThisFrame = false;
    if (m_window && !m_window->pollEvents(*this, *m_windowCanvas)) return false;
    if (m_window && m_window->takeShakeRequest()) m_shakeSamplesLeft = ScriptPlayer::kShakeSamples;
    // One sample per frame, its sign alternating with the count left: with 4 left the strengths go
    // plus, minus, plus, minus.
    if (m_shakeSamplesLeft > 0) {
        double x =
            (m_shakeSamplesLeft % 2 == 0) ? ScriptPlayer::kShakeStrength : -ScriptPlayer::kShakeStrength;
        acceleration(x, 0.0, -1.0);
        --m_shakeSamplesLeft;
    }
    if (m_player) m_player->advance(m_now, *this);
    // Polled before the trace time moves on, so that changes made directly by input carry the time
    // of that input.
    if (m_inputThisFrame) m_taps->poll();

    m_trace->setTime(m_now + dt);
    // Loads requested so far complete at this frame whatever the machine's speed, so a run
    // does the same at every speed (the pictures still decode on the loader's thread).
    engine::TextureCache::getInstance()->waitForAsyncDecodes();
    engine::AppRunner::stepFrames(1);
    ++m_frames;
    // Multiplied afresh instead of adding dt each time, so rounding errors do not pile up over a
    // long run.
    m_now = static_cast<double>(m_frames) * dt;
    m_taps->poll();
    m_trace->flush();
    return true;
}

// Window and script share this path and the one touch id 0, so the game sees a single finger.
void Host::touch(engine::TouchPhase phase, const engine::Vec2& point) {
    m_inputThisFrame = true;
    director()->getEventDispatcher()->dispatchTouch(phase, 0, point);
}

void Host::backKey(bool pressed) {
    m_inputThisFrame = true;
    director()->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, pressed);
}

void Host::acceleration(double x, double y, double z) {
    m_inputThisFrame = true;
    director()->getEventDispatcher()->dispatchAcceleration(x, y, z);
}

// A repeated request is logged and dropped, so the engine sees background and foreground strictly
// in turn.
void Host::background() {
    if (m_inBackground) {
        engine::log("host: already in the background");
        return;
    }
    m_inputThisFrame = true;
    m_inBackground = true;
    engine::AppRunner::enterBackground();
}

void Host::foreground() {
    if (!m_inBackground) {
        engine::log("host: already in the foreground");
        return;
    }
    m_inputThisFrame = true;
    m_inBackground = false;
    engine::AppRunner::enterForeground();
}

// With a window, the picture saved is what its canvas already holds. Headless, one canvas is made
// at the first screenshot and reused; if making it fails, the next request tries again.
void Host::screenshot(const std::string& fileName) {
    std::string path = (std::filesystem::path(m_screenshotDir) / fileName).string();
    engine::Canvas* canvas = m_windowCanvas.get();
    if (!canvas) {
        // Headless frames are not drawn; the picture is drawn now from the scene as it stands.
        if (!m_shotCanvas) {
            m_shotCanvas.reset(makeCanvas());
            if (m_shotCanvas) m_shotCanvas->setFollowViewScissor(true);
        }
        canvas = m_shotCanvas.get();
        if (canvas) canvas->drawScene(director()->getDrawRoot());
    }
    if (canvas && canvas->saveToFile(path))
        engine::log("screenshot %s", path.c_str());
    else
        engine::log("screenshot: cannot write %s", path.c_str());
}

engine::Node* Host::scene() {
    return director()->getRunningScene();
}

bool Host::findToolUse(const std::string& tool, engine::Vec2& grab, engine::Rect& target,
                       std::string& reason) {
    // The namespace is needed: the bare name would find this method again and recurse without end.
    return desktop::findToolUse(tool, grab, target, reason);
}

}  // namespace desktop
