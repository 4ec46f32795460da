package com.clinic.standins;

import com.common.android.ads.jni.BannerAdsJni;
import com.common.android.ads.jni.CrosspromoAdsJni;
import com.common.android.ads.jni.InterstitialAdsJni;
import com.common.android.ads.jni.NativeBannerAdsJni;
import com.common.android.ads.jni.RectAdsJni;
import com.common.android.ads.jni.RewardedAdsJni;
import com.common.android.analyticscenter.AnalyticsCenterJni;
import com.common.android.moregame.MoreGamesJni;
import com.common.android.newsblast.NewsBlast;
import com.common.android.permission.PermissionJNI;
import com.common.android.system.SystemFunction;
import com.plumbrook.android_tavelmend.AppActivity;
import com.plumbrook.android_tavelmend.CrossApi;

/** Starts every stand-in, as the host application and its components do at launch. */
public final class Standins {
    private Standins() {}

    public static void startAll() {
        CrossApi.start();
        BannerAdsJni.start();
        RectAdsJni.start();
        InterstitialAdsJni.start();
        CrosspromoAdsJni.start();
        RewardedAdsJni.start();
        NativeBannerAdsJni.start();
        AnalyticsCenterJni.start();
        AppActivity.start();
        SystemFunction.start();
        MoreGamesJni.start();
        NewsBlast.start();
        PermissionJNI.start();
    }

    /** Forgets every started stand-in, what they recorded and the answers set, as in a fresh process. */
    public static void resetAll() {
        CrossApi.reset();
        BannerAdsJni.reset();
        RectAdsJni.reset();
        InterstitialAdsJni.reset();
        CrosspromoAdsJni.reset();
        RewardedAdsJni.reset();
        NativeBannerAdsJni.reset();
        AnalyticsCenterJni.reset();
        AppActivity.reset();
        SystemFunction.reset();
        MoreGamesJni.reset();
        NewsBlast.reset();
        PermissionJNI.reset();
        Recorder.reset();
    }
}
