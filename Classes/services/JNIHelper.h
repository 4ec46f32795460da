#pragma once

#include <jni.h>

#include <atomic>
#include <string>

// Shared JNI machinery: the cached Java VM, a JNI environment for any thread, global references.
class JNIHelper {
public:
    // The process's Java VM, cached by the first ads or analytics nativeInit; null until then.
    static std::atomic<JavaVM*> stJavaVM;

    static JNIHelper* getInstance();
    // Deletes the instance (if any) and clears stJavaVM.
    static void destroyInstance();

    virtual ~JNIHelper();
    // Caches the Java VM of the given environment.
    virtual void init(JNIEnv* env);

    // The calling thread's environment; attaches the thread (as "NativeThread") when it is not
    // attached yet. Threads are never detached. Null when no VM is cached or the attach fails.
    static JNIEnv* getJNIEnv();

    // Global reference of ref, then deletes ref as a local reference. Null for null.
    static jobject makeGlobalRef(jobject ref, JNIEnv* env = nullptr);
    static void deleteGlobalRef(jobject ref, JNIEnv* env = nullptr);

    // Class of a slash-separated name ("java/util/HashMap") as a global reference, or null.
    static jclass getJClass(const std::string& name);
    // An object of the class allocated without running a constructor, as a global reference.
    static jobject getJObject(jclass cls);
    static jobject getJObject(const std::string& className);

    // UTF-8 text of a Java string; empty for null.
    static std::string jstringToString(JNIEnv* env, jstring str);
    // Clears a pending Java exception; logs "<what> raised a Java exception!" when there was one.
    static bool clearException(JNIEnv* env, const char* what);

private:
    static JNIHelper* s_instance;
};

// Error line under the tag "from jni" (the bridges' failure log).
void jniLogError(const char* text);
