package com.clinic.standins;

/** Methods shared by the ads stand-ins that stay on screen (banner, rectangle, native banner). */
public abstract class BannerKindAdsStandin extends AdsStandin {
    public void preload() { record("preload"); }
    public void setAutoShow(boolean autoShow) { record("setAutoShow", autoShow); }
    public void show() { record("show"); }
    public boolean isAutoShow() { return recordBoolean(false, "isAutoShow"); }
    public void setVisible(boolean visible) { record("setVisible", visible); }
    public void remove() { record("remove"); }
    public void setDebugMode(boolean on) { record("setDebugMode", on); }
}
