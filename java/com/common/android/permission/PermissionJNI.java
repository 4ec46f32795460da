package com.common.android.permission;

import com.clinic.standins.AdsStandin;

/** Stand-in of the runtime-permission component. */
public class PermissionJNI extends AdsStandin {
    private static PermissionJNI sInstance;

    /** Creates the component and lets the native side cache it. */
    public static synchronized PermissionJNI start() {
        sInstance = new PermissionJNI();
        sInstance.nativeInit();
        return sInstance;
    }

    public static synchronized PermissionJNI instance() {
        return sInstance;
    }

    /** Forgets the started component, as in a fresh process (the native side is not told). */
    public static synchronized void reset() {
        sInstance = null;
    }

    public void requestRuntimePermissions(int requestCode, long permissions) {
        record("requestRuntimePermissions", requestCode, permissions);
    }

    /** Event "granted": the answer for request code `amount`, granted when `flag`. */
    @Override
    protected void dispatch(String event, String text, int amount, boolean flag) {
        if (!"granted".equals(event)) throw unknown(event);
        nativeNotifyGranted(amount, flag);
    }

    private native void nativeInit();
    private native void nativeNotifyGranted(int requestCode, boolean granted);
}
