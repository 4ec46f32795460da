#pragma once

#include "engine/platform/Application.h"

// The application delegate: launch, background and foreground.
class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    // View, 640 x 960 design area, 1/60 s frames, the start scene, then the ads preload.
    bool applicationDidFinishLaunching() override;
    // Notification, frame loop stopped, music paused.
    void applicationDidEnterBackground() override;
    // Notification, frame loop restarted, music resumed, then maybe a cross-promotion.
    void applicationWillEnterForeground() override;
};
