package com.common.android.ads.jni;

import com.clinic.standins.FullScreenAdsStandin;

/** Stand-in of the interstitial component. */
public class InterstitialAdsJni extends FullScreenAdsStandin {
    private static InterstitialAdsJni sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized InterstitialAdsJni start() {
        sInstance = new InterstitialAdsJni();
        sInstance.nativeInit();
        return sInstance;
    }

    public static synchronized InterstitialAdsJni instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        switch (event) {
            case "loaded": nativeOnInterstitialLoaded(); break;
            case "failed": nativeOnInterstitialFailed(text); break;
            case "clicked": nativeOnInterstitialClicked(); break;
            case "expanded": nativeOnInterstitialExpanded(); break;
            case "collapsed": nativeOnInterstitialCollapsed(); break;
            default: throw unknown(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnInterstitialLoaded();
    private native void nativeOnInterstitialFailed(String error);
    private native void nativeOnInterstitialClicked();
    private native void nativeOnInterstitialCollapsed();
    private native void nativeOnInterstitialExpanded();
}
