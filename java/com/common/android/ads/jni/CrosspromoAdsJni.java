package com.common.android.ads.jni;

import com.clinic.standins.FullScreenAdsStandin;

/** Stand-in of the cross-promotion component. */
public class CrosspromoAdsJni extends FullScreenAdsStandin {
    private static CrosspromoAdsJni sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized CrosspromoAdsJni start() {
        sInstance = new CrosspromoAdsJni();
        sInstance.nativeInit();
        return sInstance;
    }

    public static synchronized CrosspromoAdsJni instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        switch (event) {
            case "loaded": nativeOnCrosspromoLoaded(); break;
            case "failed": nativeOnCrosspromoFailed(text); break;
            case "clicked": nativeOnCrosspromoClicked(); break;
            case "expanded": nativeOnCrosspromoExpanded(); break;
            case "collapsed": nativeOnCrosspromoCollapsed(); break;
            default: throw unknown(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnCrosspromoLoaded();
    private native void nativeOnCrosspromoFailed(String error);
    private native void nativeOnCrosspromoClicked();
    private native void nativeOnCrosspromoCollapsed();
    private native void nativeOnCrosspromoExpanded();
}
