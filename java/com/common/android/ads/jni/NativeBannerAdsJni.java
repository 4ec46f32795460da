package com.common.android.ads.jni;

import com.clinic.standins.BannerKindAdsStandin;

/** Stand-in of the native banner component. */
public class NativeBannerAdsJni extends BannerKindAdsStandin {
    private static NativeBannerAdsJni sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized NativeBannerAdsJni start() {
        sInstance = new NativeBannerAdsJni();
        sInstance.nativeInit();
        return sInstance;
    }

    public static synchronized NativeBannerAdsJni instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    public void setLayout(int layout) { record("setLayout", layout); }

    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        switch (event) {
            case "loaded": nativeOnNativeAdsLoaded(); break;
            case "failed": nativeOnNativeAdsFailed(text); break;
            case "clicked": nativeOnNativeAdsClicked(); break;
            case "expanded": nativeOnNativeAdsExpanded(); break;
            case "collapsed": nativeOnNativeAdsCollapsed(); break;
            default: throw unknown(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnNativeAdsLoaded();
    private native void nativeOnNativeAdsFailed(String error);
    private native void nativeOnNativeAdsClicked();
    private native void nativeOnNativeAdsCollapsed();
    private native void nativeOnNativeAdsExpanded();
}
