#pragma once

// Static facade of the host bridge.
class CrossApi {
public:
    // The integer platform code the host reports; 0 when the host bridge is not initialised.
    static int getPlatformCode();
};
