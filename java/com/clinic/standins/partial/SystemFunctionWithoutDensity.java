package com.clinic.standins.partial;

/** A system-functions component whose methods stop before "densityScale". */
public class SystemFunctionWithoutDensity {
    public static SystemFunctionWithoutDensity start() {
        SystemFunctionWithoutDensity component = new SystemFunctionWithoutDensity();
        component.nativeInit();
        return component;
    }

    public void popAlertDialog(String message) {}
    public void makeToast(String message) {}
    public void refreshDCIM(String path) {}
    public int listAssetFiles(String folder) { return 7; }
    public String getSdCardPath() { return "/partial"; }
    public boolean checkNetworkAvailable() { return false; }
    public boolean isTablet() { return false; }

    private native void nativeInit();
}
