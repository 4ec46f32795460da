package com.common.android.analyticscenter;

import com.clinic.standins.NativeLibrary;
import com.clinic.standins.Recorder;
import java.util.HashMap;
import java.util.TreeMap;

/** Stand-in of the analytics component. */
public class AnalyticsCenterJni {
    static {
        NativeLibrary.load();
    }

    private static final String NAME = "AnalyticsCenterJni";
    private static AnalyticsCenterJni sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized AnalyticsCenterJni start() {
        sInstance = new AnalyticsCenterJni();
        sInstance.nativeInit();
        return sInstance;
    }

    public static synchronized AnalyticsCenterJni instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    public void sendEvent(String event, String value) {
        Recorder.call(NAME, "sendEvent", event, value);
    }

    /** Recorded as the map's class and its entries in key order: "HashMap{a=1, b=2}". */
    public void sendEvent(String event, HashMap<String, String> parameters) {
        String entries = parameters == null ? "null" : parameters.getClass().getSimpleName() + new TreeMap<>(parameters);
        Recorder.call(NAME, "sendEvent", event, entries);
    }

    public void sendEvent(String category, String action, String label, long value) {
        Recorder.call(NAME, "sendEvent", category, action, label, value);
    }

    public void sendScreenEvent(String name) {
        Recorder.call(NAME, "sendScreenEvent", name);
    }

    public void endSession() {
        Recorder.call(NAME, "endSession");
    }

    public void setDebugMode(boolean on) {
        Recorder.call(NAME, "setDebugMode", on);
    }

    public boolean getDebugMode() {
        return Recorder.callBoolean(false, NAME, "getDebugMode");
    }

    private native void nativeInit();
}
