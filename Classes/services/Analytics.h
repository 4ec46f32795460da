#pragma once

#include <map>
#include <string>

// The analytics facade the game calls; forwards to AnalyticsJNI. Lives until the process ends.
class Analytics {
public:
    static Analytics* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    void sendEvent(const std::string& event, const std::string& value);
    void sendEvent(const std::string& event, const std::map<std::string, std::string>& parameters);
    void sendEvent(const std::string& category, const std::string& action, const std::string& label, long value);
    void sendScreenEvent(const std::string& name);
    void setDebugMode(bool on);
    bool getDebugMode();
    void endSession();

private:
    Analytics() = default;
    static Analytics* m_pInstance;
};
