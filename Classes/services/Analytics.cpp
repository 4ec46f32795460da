/*
 * Hands each analytics call to the AnalyticsJNI singleton and keeps no analytics state of its own.
 * The bridge is looked up anew on every call, so no pointer to it is held here between calls.
 */
#include "services/Analytics.h"

#include "services/AnalyticsJNI.h"

Analytics* Analytics::m_pInstance = nullptr;

Analytics* Analytics::getInstance() {
    if (!m_pInstance) m_pInstance = new Analytics();
    return m_pInstance;
}

// Leaves AnalyticsJNI alone, so the link to Java survives the facade.
void Analytics::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

void Analytics::sendEvent(const std::string& event, const std::string& value) {
    AnalyticsJNI::getInstance()->sendEvent(event, value);
}

void Analytics::sendEvent(const std::string& event, const std::map<std::string, std::string>& parameters) {
    AnalyticsJNI::getInstance()->sendEvent(event, parameters);
}

void Analytics::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          long value) {
    AnalyticsJNI::getInstance()->sendEvent(category, action, label, value);
}

void Analytics::sendScreenEvent(const std::string& name) { AnalyticsJNI::getInstance()->sendScreenEvent(name); }
void Analytics::setDebugMode(bool on) { AnalyticsJNI::getInstance()->setDebugMode(on); }
// Asks the bridge each time instead of remembering what setDebugMode() was given.
bool Analytics::getDebugMode() { return AnalyticsJNI::getInstance()->getDebugMode(); }
void Analytics::endSession() { AnalyticsJNI::getInstance()->endSession(); }
