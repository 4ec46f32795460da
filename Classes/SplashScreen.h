#pragma once

// The loading cover laid over a scene (node name "__SplashScreen__"). For now only its
// class-wide state; the cover itself is built with the front-end scenes.
class SplashScreen {
public:
    // True from the creation of an advertisement cover until any cover closes.
    static bool isSplashScreenExist();

    static bool s_bExist;
};
