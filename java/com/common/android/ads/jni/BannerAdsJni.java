package com.common.android.ads.jni;

import com.clinic.standins.BannerKindAdsStandin;

/** Stand-in of the banner component. */
public class BannerAdsJni extends BannerKindAdsStandin {
    private static BannerAdsJni sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized BannerAdsJni start() {
        sInstance = new BannerAdsJni();
        sInstance.nativeInit();
        return sInstance;
    }

    public static synchronized BannerAdsJni instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    public void setLayout(int layout) { record("setLayout", layout); }
    public int getAdViewWidth() { return recordInt(320, "getAdViewWidth"); }
    public int getAdViewHeight() { return recordInt(50, "getAdViewHeight"); }

    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        switch (event) {
            case "loaded": nativeOnBannerLoaded(); break;
            case "failed": nativeOnBannerFailed(text); break;
            case "clicked": nativeOnBannerClicked(); break;
            case "expanded": nativeOnBannerExpanded(); break;
            case "collapsed": nativeOnBannerCollapsed(); break;
            default: throw unknown(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnBannerLoaded();
    private native void nativeOnBannerFailed(String error);
    private native void nativeOnBannerClicked();
    private native void nativeOnBannerCollapsed();
    private native void nativeOnBannerExpanded();
}
