/*
 * Launches the registered application once, then advances the director frame by frame and passes
 * on background and foreground changes. The launch flag and its result are state of the whole
 * process, kept until reset clears both.
 */
#include "engine/platform/AppRunner.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {
bool s_launched = false;
bool s_launchResult = false;
}  // namespace

bool AppRunner::launch() {
    if (s_launched) return s_launchResult;
    Application* app = Application::getInstance();
    if (!app) {
        log("AppRunner: no application to launch");
        // The flag is still unset here, so a launch after an application registers can succeed.
        return false;
    }
    // Set before the call, so a nested launch() from inside the delegate returns instead of
    // launching twice.
    s_launched = true;
    s_launchResult = app->applicationDidFinishLaunching();
    return s_launchResult;
}

bool AppRunner::isLaunched() { return s_launched; }

unsigned int AppRunner::stepFrames(unsigned int n) {
    Director* director = Director::getInstance();
    unsigned int ran = 0;
    for (unsigned int i = 0; i < n; ++i) {
        if (director->hasEnded() || !director->isAnimating()) {
            // A pending end still needs one loop to take the scene down.
            director->mainLoop();
            continue;
        }
        director->mainLoop();
        ++ran;
    }
    return ran;
}

unsigned int AppRunner::stepSeconds(double seconds) {
    const double interval = Director::getInstance()->getAnimationInterval();
    // Written as negated comparisons so that NaN also ends here.
    if (!(seconds > 0.0) || !(interval > 0.0)) return 0;
    // Rounds to the nearest frame: 0.04 s at an interval of 1/60 s is 2.4, so 2 frames.
    return stepFrames(static_cast<unsigned int>(std::llround(seconds / interval)));
}

void AppRunner::enterBackground() {
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void AppRunner::enterForeground() {
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void AppRunner::reset() {
    s_launched = false;
    s_launchResult = false;
}

}  // namespace engine
