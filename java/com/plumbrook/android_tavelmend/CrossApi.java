package com.plumbrook.android_tavelmend;

import com.clinic.standins.NativeLibrary;
import com.clinic.standins.Recorder;

/** Stand-in of the host application's bridge class. */
public class CrossApi {
    static {
        NativeLibrary.load();
    }

    private static CrossApi sInstance;

    /** Creates the bridge and lets the native side cache it. */
    public static synchronized CrossApi start() {
        sInstance = new CrossApi();
        sInstance.nativeInit();
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    /** As the host does when its activity goes away. */
    public static synchronized void destroy() {
        if (sInstance != null) sInstance.nativeDestory();
        sInstance = null;
    }

    /** The desktop host reports platform code 1 unless a test sets another answer. */
    public int getPlatformCode() {
        return Recorder.callInt(1, "CrossApi", "getPlatformCode");
    }

    private native void nativeInit();
    private native void nativeDestory();
}
