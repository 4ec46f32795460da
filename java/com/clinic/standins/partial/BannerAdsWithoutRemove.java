package com.clinic.standins.partial;

import com.clinic.standins.AdsStandin;

/**
 * A banner component that lacks "remove" and everything after it. Its nativeInit is bound by the
 * test to the banner's native entry.
 */
public class BannerAdsWithoutRemove extends AdsStandin {
    public static BannerAdsWithoutRemove start() {
        BannerAdsWithoutRemove ads = new BannerAdsWithoutRemove();
        ads.nativeInit();
        return ads;
    }

    public void preload() { record("preload"); }
    public void setAutoShow(boolean autoShow) { record("setAutoShow", autoShow); }
    public void show() { record("show"); }
    public boolean isAutoShow() { return recordBoolean(false, "isAutoShow"); }
    public void setVisible(boolean visible) { record("setVisible", visible); }
    public void setDebugMode(boolean on) { record("setDebugMode", on); }

    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        throw unknown(event);
    }

    private native void nativeInit();
}
