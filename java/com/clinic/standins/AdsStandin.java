package com.clinic.standins;

/** Common part of the ads stand-ins: call recording and the events raised on their own thread. */
public abstract class AdsStandin {
    static {
        NativeLibrary.load();
    }

    protected final String name = getClass().getSimpleName();

    protected void record(String method, Object... args) {
        Recorder.call(name, method, args);
    }

    protected boolean recordBoolean(boolean fallback, String method) {
        return Recorder.callBoolean(fallback, name, method);
    }

    protected int recordInt(int fallback, String method) {
        return Recorder.callInt(fallback, name, method);
    }

    /**
     * Raises an event ("loaded", "failed", "clicked", "expanded", "collapsed", "rewarded") on a
     * thread of its own and waits for that thread. Text, amount and flag go to the events that take them.
     */
    public void raise(String event, String text, int amount, boolean flag) {
        RuntimeException[] error = new RuntimeException[1];
        Recorder.onOwnThread(name + "-callback", () -> {
            try {
                dispatch(event, text, amount, flag);
            } catch (RuntimeException e) {
                error[0] = e;
            }
        });
        if (error[0] != null) throw error[0];
    }

    protected abstract void dispatch(String event, String text, int amount, boolean flag);

    protected static IllegalArgumentException unknown(String event) {
        return new IllegalArgumentException("no such event: " + event);
    }
}
