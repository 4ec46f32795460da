#include "services/JNIHelper.h"

#include "engine/platform/AndroidLog.h"

std::atomic<JavaVM*> JNIHelper::stJavaVM{nullptr};
JNIHelper* JNIHelper::s_instance = nullptr;

void jniLogError(const char* text) {
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "%s", text);
}

JNIHelper* JNIHelper::getInstance() {
    if (!s_instance) s_instance = new JNIHelper();
    return s_instance;
}

void JNIHelper::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

JNIHelper::~JNIHelper() {
    stJavaVM = nullptr;
}

void JNIHelper::init(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        jniLogError("get JavaVM Failed!");
        return;
    }
    stJavaVM = vm;
}

JNIEnv* JNIHelper::getJNIEnv() {
    JavaVM* vm = stJavaVM.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args;
    args.version = JNI_VERSION_1_6;
    args.name = const_cast<char*>("NativeThread");
    args.group = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    return env;
}

jobject JNIHelper::makeGlobalRef(jobject ref, JNIEnv* env) {
    if (!ref) return nullptr;
    if (!env) env = getJNIEnv();
    if (!env) return nullptr;
    jobject global = env->NewGlobalRef(ref);
    env->DeleteLocalRef(ref);
    return global;
}

void JNIHelper::deleteGlobalRef(jobject ref, JNIEnv* env) {
    if (!ref) return;
    if (!env) env = getJNIEnv();
    if (env) env->DeleteGlobalRef(ref);
}

jclass JNIHelper::getJClass(const std::string& name) {
    JNIEnv* env = getJNIEnv();
    if (!env) return nullptr;
    jclass local = env->FindClass(name.c_str());
    if (clearException(env, "JNIHelper::getJClass") || !local) return nullptr;
    return static_cast<jclass>(makeGlobalRef(local, env));
}

jobject JNIHelper::getJObject(jclass cls) {
    JNIEnv* env = getJNIEnv();
    if (!env || !cls) return nullptr;
    jobject local = env->AllocObject(cls);
    if (clearException(env, "JNIHelper::getJObject") || !local) return nullptr;
    return makeGlobalRef(local, env);
}

jobject JNIHelper::getJObject(const std::string& className) {
    jclass cls = getJClass(className);
    jobject obj = getJObject(cls);
    deleteGlobalRef(cls);
    return obj;
}

std::string JNIHelper::jstringToString(JNIEnv* env, jstring str) {
    if (!env || !str) return std::string();
    const char* chars = env->GetStringUTFChars(str, nullptr);
    if (!chars) {
        clearException(env, "JNIHelper::jstringToString");
        return std::string();
    }
    std::string text(chars);
    env->ReleaseStringUTFChars(str, chars);
    return text;
}

bool JNIHelper::clearException(JNIEnv* env, const char* what) {
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "%s raised a Java exception!", what);
    return true;
}
