package com.common.android.system;

import com.clinic.standins.AdsStandin;
import com.clinic.standins.Recorder;

/**
 * Stand-in of the system-functions component. Answers: the storage path is null (no storage)
 * unless a test sets one; the network check true; the device is a phone (isTablet false) with
 * density 2.0; no asset files; not rated.
 */
public class SystemFunction extends AdsStandin {
    private static SystemFunction sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized SystemFunction start() {
        sInstance = new SystemFunction();
        sInstance.nativeInit();
        return sInstance;
    }

    /** As the component does when it goes away. */
    public static synchronized void destroy() {
        if (sInstance != null) sInstance.nativeDestroy();
        sInstance = null;
    }

    public static synchronized SystemFunction instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    public void popAlertDialog(String message) { record("popAlertDialog", message); }
    public void makeToast(String message) { record("makeToast", message); }
    public String getSdCardPath() { return Recorder.call(name, "getSdCardPath"); }
    public boolean checkNetworkAvailable() { return recordBoolean(true, "checkNetworkAvailable"); }
    public boolean isTablet() { return recordBoolean(false, "isTablet"); }

    public float densityScale() {
        String answer = Recorder.call(name, "densityScale");
        return answer == null ? 2.0f : Float.parseFloat(answer);
    }

    public void refreshDCIM(String path) { record("refreshDCIM", path); }

    public int listAssetFiles(String folder) {
        return Recorder.callInt(0, name, "listAssetFiles", folder);
    }

    public void rateUs() { record("rateUs"); }
    public void sendMailByIntent(String first, String second) { record("sendMailByIntent", first, second); }

    public void sendEmailAndFilePic(String first, String second, String third) {
        record("sendEmailAndFilePic", first, second, third);
    }

    public void endSession() { record("endSession"); }
    public boolean isRate() { return recordBoolean(false, "isRate"); }

    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        throw unknown(event);
    }

    private native void nativeInit();
    private native void nativeDestroy();
}
