#pragma once

#include <jni.h>

#include <map>
#include <string>

#include "services/JNIBridge.h"

// Bridge to com.common.android.analyticscenter.AnalyticsCenterJni. Called from the engine
// thread; silent (and neutral) until Java's nativeInit has run.
class AnalyticsJNI : public JNIBridge {
public:
    static AnalyticsJNI* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    bool init(JNIEnv* env, jobject thiz);

    void sendEvent(const std::string& event, const std::string& value);
    // The parameters go to Java as a java.util.HashMap of Strings.
    void sendEvent(const std::string& event, const std::map<std::string, std::string>& parameters);
    void sendEvent(const std::string& category, const std::string& action, const std::string& label, long value);
    void sendScreenEvent(const std::string& name);
    void endSession();
    void setDebugMode(bool on);
    bool getDebugMode();

private:
    AnalyticsJNI();
    static AnalyticsJNI* m_pInstance;
};
