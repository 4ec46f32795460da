package com.common.android.ads.jni;

import com.clinic.standins.BannerKindAdsStandin;

/** Stand-in of the rectangle component. */
public class RectAdsJni extends BannerKindAdsStandin {
    private static RectAdsJni sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized RectAdsJni start() {
        sInstance = new RectAdsJni();
        sInstance.nativeInit();
        return sInstance;
    }

    public static synchronized RectAdsJni instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        switch (event) {
            case "loaded": nativeOnRectLoaded(); break;
            case "failed": nativeOnRectFailed(text); break;
            case "clicked": nativeOnRectClicked(); break;
            case "expanded": nativeOnRectExpanded(); break;
            case "collapsed": nativeOnRectCollapsed(); break;
            default: throw unknown(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnRectLoaded();
    private native void nativeOnRectFailed(String error);
    private native void nativeOnRectClicked();
    private native void nativeOnRectCollapsed();
    private native void nativeOnRectExpanded();
}
