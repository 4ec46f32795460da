package com.common.android.newsblast;

import com.clinic.standins.AdsStandin;

/** Stand-in of the news component. */
public class NewsBlast extends AdsStandin {
    private static NewsBlast sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized NewsBlast start() {
        sInstance = new NewsBlast();
        sInstance.nativeInit();
        return sInstance;
    }

    /** As the component does when it goes away. */
    public static synchronized void destroy() {
        if (sInstance != null) sInstance.nativeDestroy();
        sInstance = null;
    }

    public static synchronized NewsBlast instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    public void doNewsBlast_always() { record("doNewsBlast_always"); }

    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        throw unknown(event);
    }

    private native void nativeInit();
    private native void nativeDestroy();
}
