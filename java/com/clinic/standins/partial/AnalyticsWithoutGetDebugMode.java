package com.clinic.standins.partial;

import com.clinic.standins.Recorder;
import java.util.HashMap;

/** An analytics component that lacks "getDebugMode", the last method looked up. */
public class AnalyticsWithoutGetDebugMode {
    private static final String NAME = "AnalyticsWithoutGetDebugMode";

    public static AnalyticsWithoutGetDebugMode start() {
        AnalyticsWithoutGetDebugMode analytics = new AnalyticsWithoutGetDebugMode();
        analytics.nativeInit();
        return analytics;
    }

    public void sendEvent(String event, String value) { Recorder.call(NAME, "sendEvent", event, value); }
    public void sendEvent(String event, HashMap<String, String> parameters) { Recorder.call(NAME, "sendEvent", event, parameters); }
    public void sendEvent(String category, String action, String label, long value) {
        Recorder.call(NAME, "sendEvent", category, action, label, value);
    }
    public void sendScreenEvent(String name) { Recorder.call(NAME, "sendScreenEvent", name); }
    public void endSession() { Recorder.call(NAME, "endSession"); }
    public void setDebugMode(boolean on) { Recorder.call(NAME, "setDebugMode", on); }

    private native void nativeInit();
}
