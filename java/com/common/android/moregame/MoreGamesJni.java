package com.common.android.moregame;

import com.clinic.standins.AdsStandin;
import com.clinic.standins.Recorder;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.TreeMap;

/**
 * Stand-in of the more-games component. It has downloaded nothing: every picture path is null
 * and the icon list empty unless a test sets answers. The list answer separates its entries
 * with "|"; an entry "null" is a null element and the answer "null" a null list.
 */
public class MoreGamesJni extends AdsStandin {
    private static MoreGamesJni sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized MoreGamesJni start() {
        sInstance = new MoreGamesJni();
        sInstance.nativeInit();
        return sInstance;
    }

    public static synchronized MoreGamesJni instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    /** Recorded as the type and the map's class with its entries in key order. */
    public void show(int type, HashMap<String, String> parameters) {
        String entries = parameters == null ? "null" : parameters.getClass().getSimpleName() + new TreeMap<>(parameters);
        record("show", type, entries);
    }

    public void init() { record("init"); }
    public void refreshIcons() { record("refreshIcons"); }

    public ArrayList<String> getIconsPath() {
        String answer = Recorder.call(name, "getIconsPath");
        if ("null".equals(answer)) return null;
        ArrayList<String> list = new ArrayList<>();
        if (answer == null || answer.isEmpty()) return list;
        for (String entry : answer.split("\\|", -1)) list.add("null".equals(entry) ? null : entry);
        return list;
    }

    public String getDefaultAppIconPath() { return Recorder.call(name, "getDefaultAppIconPath"); }
    public String getSmallButtonImagePath() { return Recorder.call(name, "getSmallButtonImagePath"); }
    public String getButtonImagePath() { return Recorder.call(name, "getButtonImagePath"); }
    public String getFirstAppIconPath() { return Recorder.call(name, "getFirstAppIconPath"); }

    /** Event "downloaded": the pictures have arrived. */
    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        if (!"downloaded".equals(event)) throw unknown(event);
        nativeMoreGamesIconDownloaded();
    }

    private native void nativeInit();
    private native void nativeMoreGamesIconDownloaded();
}
