package com.clinic.standins;

/** Loads the game library named by the system property "clinic.native.lib", once. */
public final class NativeLibrary {
    private static boolean loaded;

    private NativeLibrary() {}

    public static synchronized void load() {
        if (loaded) return;
        String path = System.getProperty("clinic.native.lib");
        if (path != null && !path.isEmpty()) System.load(path);
        loaded = true;
    }
}
