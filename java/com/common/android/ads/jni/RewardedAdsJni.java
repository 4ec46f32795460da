package com.common.android.ads.jni;

import com.clinic.standins.FullScreenAdsStandin;

/** Stand-in of the rewarded component. */
public class RewardedAdsJni extends FullScreenAdsStandin {
    private static RewardedAdsJni sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized RewardedAdsJni start() {
        sInstance = new RewardedAdsJni();
        sInstance.nativeInit();
        return sInstance;
    }

    public static synchronized RewardedAdsJni instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        switch (event) {
            case "loaded": nativeOnRewardedLoaded(); break;
            case "failed": nativeOnRewardedFailed(text); break;
            case "clicked": nativeOnRewardedClicked(); break;
            case "expanded": nativeOnRewardedExpanded(); break;
            case "collapsed": nativeOnRewardedCollapsed(); break;
            case "rewarded": nativeOnRewarded(text, amount, flag); break;
            default: throw unknown(event);
        }
    }

    private native void nativeInit();
    private native void nativeOnRewardedLoaded();
    private native void nativeOnRewardedFailed(String error);
    private native void nativeOnRewardedClicked();
    private native void nativeOnRewardedCollapsed();
    private native void nativeOnRewardedExpanded();
    private native void nativeOnRewarded(String item, int amount, boolean isSkipped);
}
