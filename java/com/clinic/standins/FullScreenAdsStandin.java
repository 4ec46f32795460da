package com.clinic.standins;

/** Methods shared by the full-screen ads stand-ins (interstitial, cross-promotion, rewarded). */
public abstract class FullScreenAdsStandin extends AdsStandin {
    public void preload() { record("preload"); }
    public void setAutoShow(boolean autoShow) { record("setAutoShow", autoShow); }
    public boolean show() { return recordBoolean(false, "show"); }
    public boolean isAutoShow() { return recordBoolean(false, "isAutoShow"); }
    public boolean isPreloaded() { return recordBoolean(false, "isPreloaded"); }
    public void setDebugMode(boolean on) { record("setDebugMode", on); }
}
