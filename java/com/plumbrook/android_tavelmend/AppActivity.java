package com.plumbrook.android_tavelmend;

import com.clinic.standins.Recorder;

/** Stand-in of the host activity: its privacy-policy and rating pages. */
public class AppActivity {
    private static Object sMainActivity;

    /** As the host does when its activity is created. */
    public static synchronized AppActivity start() {
        AppActivity activity = new AppActivity();
        sMainActivity = activity;
        return activity;
    }

    /** As when the activity is gone. */
    public static synchronized void clear() {
        sMainActivity = null;
    }

    /** No activity, as in a fresh process. */
    public static synchronized void reset() {
        clear();
    }

    /** The running activity (null when there is none). */
    public static synchronized Object mainActivity() {
        Recorder.call("AppActivity", "mainActivity");
        return sMainActivity;
    }

    public void showPravicyPage() { Recorder.call("AppActivity", "showPravicyPage"); }
    public void showRateusPage() { Recorder.call("AppActivity", "showRateusPage"); }
}
