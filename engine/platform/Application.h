#pragma once

namespace engine {

// Base of the game's application delegate. The one instance registers itself on construction
// (and unregisters on destruction); the host launches it once after the view exists, then
// reports going to the background and coming back.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The registered instance, or null.
    static Application* getInstance();

    // Builds and runs the first scene; false stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Seconds per frame, passed to the director.
    void setAnimationInterval(double interval);
};

}  // namespace engine
