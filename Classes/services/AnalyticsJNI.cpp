/*
 * Carries analytics events from C++ to a Java object. Java calls nativeInit first, which caches
 * the object and its method ids through JNIBridge; later calls pick a method by its index in the
 * constructor's table. Most calls go straight through callVoid or callBoolean, while the event
 * with parameters builds a Java HashMap by hand inside its own local reference frame.
 */
#include "services/AnalyticsJNI.h"

#include <cstring>

AnalyticsJNI* AnalyticsJNI::m_pInstance = nullptr;

namespace {

// Lookup order; the ids after a failed lookup stay null.
enum { kSendEventValue, kSendEventMap, kSendEventFull, kSendScreenEvent, kSetDebugMode, kEndSession, kGetDebugMode };

// A Java String built from the text's bytes up to its first zero byte, decoded by the platform's
// default character set. A local reference, or null with the exception cleared.
jstring bytesToString(JNIEnv* env, jclass stringClass, jmethodID fromBytes, const std::string& text) {
    // Stops at the first zero byte: a five-byte text with a zero at index 2 gives length 2.
    jsize length = static_cast<jsize>(std::strlen(text.c_str()));
    jbyteArray bytes = env->NewByteArray(length);
    if (!bytes) return nullptr;
    // The bytes cross unchanged and the String constructor decodes them. NewStringUTF would
    // require modified UTF-8, in which ordinary four-byte UTF-8 sequences, such as emoji, are not
    // valid.
    env->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(text.c_str()));
    auto str = static_cast<jstring>(env->NewObject(stringClass, fromBytes, bytes));
    env->DeleteLocalRef(bytes);
    return str;
}

}  // namespace

// The table's order must match the enum above, from kSendEventValue at 0 to kGetDebugMode at 6.
// The three sendEvent overloads share a name and are told apart by signature alone.
AnalyticsJNI::AnalyticsJNI()
    : JNIBridge("AnalyticsJNI",
                {
                    {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;)V",
                     "JNI get Java method sendEvent(String, String) Failed!"},
                    {"sendEvent", "(Ljava/lang/String;Ljava/util/HashMap;)V",
                     "JNI get Java method sendEvent(String, HashMap) Failed!"},
                    {"sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V", nullptr},
                    {"sendScreenEvent", "(Ljava/lang/String;)V", "JNI get Java method sendScreenEvent Failed!"},
                    {"setDebugMode", "(Z)V", "JNI get Java method setDubugMode Failed!"},
                    {"endSession", "()V", "JNI get Java method endSession Failed!"},
                    {"getDebugMode", "()Z", nullptr},
                }) {}

AnalyticsJNI* AnalyticsJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new AnalyticsJNI();
    return m_pInstance;
}

void AnalyticsJNI::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool AnalyticsJNI::init(JNIEnv* env, jobject thiz) {
    JNIHelper::getInstance()->init(env);
    return cacheAll(env, thiz, "initial JNI Analytics class Failed!", "Cache JNI Analytics jobject Java Failed!");
}

void AnalyticsJNI::sendEvent(const std::string& event, const std::string& value) {
    callVoid(kSendEventValue, event, value);
}

// Builds the map one entry at a time, then makes a single Java call. If any entry fails, the whole
// event is dropped rather than sent with part of its parameters.
void AnalyticsJNI::sendEvent(const std::string& event, const std::map<std::string, std::string>& parameters) {
    JNIEnv* env = envFor(kSendEventMap);
    // A successful push opens a frame that owns the local references made below, so every exit
    // after this line must pop it. A failed push has no frame to pop.
    if (!env || env->PushLocalFrame(16) != JNI_OK) return;
    jclass mapClass = env->FindClass("java/util/HashMap");
    jmethodID mapInit = mapClass ? env->GetMethodID(mapClass, "<init>", "()V") : nullptr;
    // Generics are erased in JNI signatures, so put takes and returns plain Objects although
    // Strings are stored.
    jmethodID put = mapClass ? env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
                             : nullptr;
    jobject map = (mapInit && put) ? env->NewObject(mapClass, mapInit) : nullptr;
    jclass stringClass = map ? env->FindClass("java/lang/String") : nullptr;
    jmethodID fromBytes = stringClass ? env->GetMethodID(stringClass, "<init>", "([B)V") : nullptr;
    // One test covers the whole chain: fromBytes can be non-null only if both classes, the map and
    // the earlier method ids were obtained.
    if (!fromBytes) {
        // A pending Java exception would make most later JNI calls illegal, so it is cleared
        // before going on.
        if (env->ExceptionCheck()) env->ExceptionClear();
        jniLogError("AnalyticsJNI::sendEvent(String, HashMap) failed!");
        env->PopLocalFrame(nullptr);
        return;
    }
    for (const auto& entry : parameters) {
        jstring key = bytesToString(env, stringClass, fromBytes, entry.first);
        jstring value = key ? bytesToString(env, stringClass, fromBytes, entry.second) : nullptr;
        if (value) {
            jobject previous = env->CallObjectMethod(map, put, key, value);
            // put returns the value it replaced. That happens when two keys are equal up to their
            // first zero byte; the later entry wins.
            if (previous) env->DeleteLocalRef(previous);
        }
        // Freed on each pass, so the number of references does not grow with the map. The two
        // classes and the map stay, and a pass adds at most three more, which fits the 16
        // requested.
        if (key) env->DeleteLocalRef(key);
        if (value) env->DeleteLocalRef(value);
        if (failed(env, kSendEventMap)) {
            env->PopLocalFrame(nullptr);
            return;
        }
    }
    // With no parameters Java receives an empty map, not null.
    env->CallVoidMethod(object(), method(kSendEventMap), toJni(env, event), map);
    failed(env, kSendEventMap);
    env->PopLocalFrame(nullptr);
}

void AnalyticsJNI::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                             long value) {
    callVoid(kSendEventFull, category, action, label, value);
}

void AnalyticsJNI::sendScreenEvent(const std::string& name) { callVoid(kSendScreenEvent, name); }
void AnalyticsJNI::endSession() { callVoid(kEndSession); }
void AnalyticsJNI::setDebugMode(bool on) { callVoid(kSetDebugMode, on); }
bool AnalyticsJNI::getDebugMode() { return callBoolean(kGetDebugMode); }

extern "C" {

// The JVM finds this function by its name, which spells out the Java package, class and method;
// renaming either side breaks the link.
JNIEXPORT void JNICALL Java_com_common_android_analyticscenter_AnalyticsCenterJni_nativeInit(JNIEnv* env,
                                                                                          jobject thiz) {
    AnalyticsJNI::getInstance()->init(env, thiz);
}

}  // extern "C"
