#pragma once

namespace engine {

class Application;

// Drives the application the way a host does: one launch, then frames on the virtual clock,
// background and foreground. Used by the desktop host and by tests.
class AppRunner {
public:
    // Launches the registered application once (later calls answer the first result).
    // False when there is no application or its launch answered false.
    static bool launch();
    static bool isLaunched();

    // Runs n frames at the director's interval; while the frame loop is stopped
    // (Director::stopAnimation) or has ended, frames are skipped. Answers the frames that ran.
    static unsigned int stepFrames(unsigned int n);
    // Runs frames until `seconds` of virtual time have passed (rounded to whole frames).
    static unsigned int stepSeconds(double seconds);

    static void enterBackground();
    static void enterForeground();

    // Forgets the launch (tests).
    static void reset();
};

}  // namespace engine
