#include "services/JNIBridge.h"

#include "engine/platform/AndroidLog.h"

JNIBridge::JNIBridge(const char* bridgeName, std::vector<Method> methods)
    : m_bridgeName(bridgeName), m_methods(std::move(methods)), m_ids(m_methods.size(), nullptr) {}

// Bridges live until the process ends; a destroyed one gives its references back when it can.
JNIBridge::~JNIBridge() {
    release(JNIHelper::getJNIEnv());
}

bool JNIBridge::hasMethod(std::size_t index) const {
    return index < m_ids.size() && m_ids[index] != nullptr;
}

void JNIBridge::release(JNIEnv* env) {
    if (env) {
        if (m_jobject) env->DeleteGlobalRef(m_jobject);
        if (m_jclass) env->DeleteGlobalRef(m_jclass);
    }
    m_jobject = nullptr;
    m_jclass = nullptr;
    for (auto& id : m_ids) id = nullptr;
}

bool JNIBridge::cacheClass(JNIEnv* env, jobject thiz, const char* failText) {
    release(env);
    jclass cls = (env && thiz) ? env->GetObjectClass(thiz) : nullptr;
    if (!cls) {
        jniLogError(failText);
        return false;
    }
    m_jclass = static_cast<jclass>(JNIHelper::makeGlobalRef(cls, env));
    return m_jclass != nullptr;
}

bool JNIBridge::cacheObject(JNIEnv* env, jobject thiz, const char* failText) {
    m_jobject = thiz ? env->NewGlobalRef(thiz) : nullptr;
    if (!m_jobject) {
        jniLogError(failText);
        return false;
    }
    return true;
}

bool JNIBridge::lookupMethods(JNIEnv* env) {
    if (!m_jclass) return false;
    for (std::size_t i = 0; i < m_methods.size(); ++i) {
        jmethodID id = env->GetMethodID(m_jclass, m_methods[i].name, m_methods[i].signature);
        if (env->ExceptionCheck()) env->ExceptionClear();  // NoSuchMethodError
        if (!id) {
            if (m_methods[i].failText) jniLogError(m_methods[i].failText);
            return false;
        }
        m_ids[i] = id;
    }
    return true;
}

bool JNIBridge::cacheAll(JNIEnv* env, jobject thiz, const char* classFailText,
                         const char* objectFailText) {
    return cacheClass(env, thiz, classFailText) && cacheObject(env, thiz, objectFailText) &&
           lookupMethods(env);
}

JNIEnv* JNIBridge::envFor(std::size_t index) const {
    if (!m_jobject || !hasMethod(index)) return nullptr;
    return JNIHelper::getJNIEnv();
}

bool JNIBridge::failed(JNIEnv* env, std::size_t index) const {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "%s::%s raised a Java exception!", m_bridgeName,
                        m_methods[index].name);
    return true;
}
