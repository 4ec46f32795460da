package com.clinic.standins.partial;

/** A host bridge class that lacks "getPlatformCode". */
public class CrossApiWithoutPlatformCode {
    public static CrossApiWithoutPlatformCode start() {
        CrossApiWithoutPlatformCode api = new CrossApiWithoutPlatformCode();
        api.nativeInit();
        return api;
    }

    private native void nativeInit();
}
