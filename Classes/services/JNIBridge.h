#pragma once

#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

#include "services/JNIHelper.h"

// Base of every native bridge to a Java component: the Java class and the Java object that called
// nativeInit (global references) and the ids of the methods it calls, looked up in a fixed order.
// Calls reach Java only when the object and that method's id are cached; otherwise they return
// their neutral value. A Java exception raised by a call is cleared and logged, and the call
// returns its neutral value. Cached fields are written only by init (nativeInit).
class JNIBridge {
public:
    struct Method {
        const char* name;
        const char* signature;
        const char* failText;  // logged when the lookup fails; null: nothing is logged
    };

    virtual ~JNIBridge();

    bool hasObject() const { return m_jobject != nullptr; }
    bool hasMethod(std::size_t index) const;

protected:
    JNIBridge(const char* bridgeName, std::vector<Method> methods);

    // The init steps. A repeated init first deletes the references of the previous one and
    // forgets its method ids, so a failure leaves only what this init cached.
    bool cacheClass(JNIEnv* env, jobject thiz, const char* failText);
    bool cacheObject(JNIEnv* env, jobject thiz, const char* failText);
    // Stops at the first failed lookup, leaving the later ids null.
    bool lookupMethods(JNIEnv* env);
    bool cacheAll(JNIEnv* env, jobject thiz, const char* classFailText, const char* objectFailText);

    // Environment for a call of method index; null when the call must not reach Java.
    JNIEnv* envFor(std::size_t index) const;
    // Clears and logs a pending exception of method index's call; true when there was one.
    bool failed(JNIEnv* env, std::size_t index) const;

    jobject object() const { return m_jobject; }
    jmethodID method(std::size_t index) const { return m_ids[index]; }

    static jboolean toJni(JNIEnv*, bool v) { return v ? JNI_TRUE : JNI_FALSE; }
    static jint toJni(JNIEnv*, int v) { return v; }
    static jlong toJni(JNIEnv*, long v) { return v; }
    static jlong toJni(JNIEnv*, long long v) { return static_cast<jlong>(v); }
    static jstring toJni(JNIEnv* env, const std::string& v) { return env->NewStringUTF(v.c_str()); }
    static jobject toJni(JNIEnv*, jobject v) { return v; }

    template <typename... A>
    void callVoid(std::size_t index, const A&... args) {
        JNIEnv* env = envFor(index);
        if (!env || env->PushLocalFrame(16) != JNI_OK) return;
        env->CallVoidMethod(m_jobject, m_ids[index], toJni(env, args)...);
        failed(env, index);
        env->PopLocalFrame(nullptr);
    }

    template <typename... A>
    bool callBoolean(std::size_t index, const A&... args) {
        JNIEnv* env = envFor(index);
        if (!env || env->PushLocalFrame(16) != JNI_OK) return false;
        jboolean r = env->CallBooleanMethod(m_jobject, m_ids[index], toJni(env, args)...);
        bool ok = !failed(env, index);
        env->PopLocalFrame(nullptr);
        return ok && r == JNI_TRUE;
    }

    template <typename... A>
    int callInt(std::size_t index, const A&... args) {
        JNIEnv* env = envFor(index);
        if (!env || env->PushLocalFrame(16) != JNI_OK) return 0;
        jint r = env->CallIntMethod(m_jobject, m_ids[index], toJni(env, args)...);
        bool ok = !failed(env, index);
        env->PopLocalFrame(nullptr);
        return ok ? r : 0;
    }

private:
    void release(JNIEnv* env);

    const char* m_bridgeName;
    std::vector<Method> m_methods;
    jclass m_jclass = nullptr;
    jobject m_jobject = nullptr;
    std::vector<jmethodID> m_ids;
};
