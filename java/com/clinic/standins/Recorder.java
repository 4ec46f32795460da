package com.clinic.standins;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the stand-ins received, one line per call ("BannerAdsJni.setAutoShow(false)"), and the
 * answers they give. An answer is keyed by "Class.method"; the answer "throw" makes that method
 * throw an IllegalStateException after recording the call.
 */
public final class Recorder {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();

    private Recorder() {}

    public static synchronized String[] calls() {
        return calls.toArray(new String[0]);
    }

    public static synchronized void clear() {
        calls.clear();
    }

    public static synchronized void setAnswer(String key, String value) {
        if (value == null) answers.remove(key);
        else answers.put(key, value);
    }

    public static synchronized void clearAnswers() {
        answers.clear();
    }

    /** No calls and the default answers, as in a fresh process. */
    public static synchronized void reset() {
        calls.clear();
        answers.clear();
    }

    /** Records the call and returns its answer (null when none is set). */
    public static String call(String component, String method, Object... args) {
        StringBuilder line = new StringBuilder(component).append('.').append(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(',');
            line.append(args[i]);
        }
        line.append(')');
        String answer;
        synchronized (Recorder.class) {
            calls.add(line.toString());
            answer = answers.get(component + "." + method);
        }
        if ("throw".equals(answer)) throw new IllegalStateException("stand-in failure: " + line);
        return answer;
    }

    public static boolean callBoolean(boolean fallback, String component, String method, Object... args) {
        String answer = call(component, method, args);
        return answer == null ? fallback : Boolean.parseBoolean(answer);
    }

    public static int callInt(int fallback, String component, String method, Object... args) {
        String answer = call(component, method, args);
        return answer == null ? fallback : Integer.parseInt(answer);
    }

    /** Runs the body on a thread of its own (as the real components call back) and waits for it. */
    public static void onOwnThread(String name, Runnable body) {
        Thread thread = new Thread(body, name);
        thread.start();
        try {
            thread.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
