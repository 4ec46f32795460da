/*
 * Sends permission requests to Java and brings the answers back. nativeInit must have succeeded
 * before a request can go out, as it caches the class, method and object. The answer arrives later
 * in nativeNotifyGranted, is posted to the engine thread and ends in RuntimePermissionManager's
 * m_grantedCallback.
 */
#include "services/RuntimePermissionJNI.h"

#include "engine/base/HandOffQueue.h"
#include "engine/platform/AndroidLog.h"
#include "services/RuntimePermissionManager.h"

RuntimePermissionJNI* RuntimePermissionJNI::m_pInstance = nullptr;

namespace {
// Index into the method table given to the constructor below; a new method needs its entry at the
// same position in both.
enum { kRequestRuntimePermissions };

void logText(const char* text) {
    // The text is passed as an argument, not as the format, so a percent sign in it is printed as
    // it is.
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "%s", text);
}
}  // namespace

// (IJ)V stands for an int and a 64-bit long, returning nothing; the arguments of callVoid must
// match it.
RuntimePermissionJNI::RuntimePermissionJNI()
    : JNIBridge("RuntimePermissionJNI",
                {{"requestRuntimePermissions", "(IJ)V", "get MethodRequestPermissons id Failed!"}}) {}

RuntimePermissionJNI* RuntimePermissionJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new RuntimePermissionJNI();
    return m_pInstance;
}

void RuntimePermissionJNI::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool RuntimePermissionJNI::init(JNIEnv* env, jobject thiz) {
    logText("bool RuntimePermissionJNI::init(JNIEnv*, jobject)");
    // Stops at the first step that fails. The method lookup needs the cached class, so the class
    // comes first.
    return cacheClass(env, thiz, "get PermissionJNI class Failed!") && lookupMethods(env) &&
           cacheObject(env, thiz, "Cache PermissionJNI jobject Failed!");
}

void RuntimePermissionJNI::requestRuntimePermissions(int requestCode, long permissions) {
    // Without a usable environment the request is logged and dropped, and Java isn't called.
    if (!envFor(kRequestRuntimePermissions)) {
        __android_log_print(ANDROID_LOG_ERROR, "from jni", "RuntimePermissionJNI::%s() failed!",
                            "requestRuntimePermissions");
        return;
    }
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "%s %s", __FILE__, "requestRuntimePermissions");
    // On 32-bit Android a C++ long has 4 bytes while Java's has 8, so it is widened first; -1
    // stays -1.
    callVoid(kRequestRuntimePermissions, requestCode, static_cast<long long>(permissions));
}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeInit(JNIEnv* env,
                                                                                   jobject thiz) {
    logText("Java_com_common_android_permission_PermissionJNI_nativeInit");
    RuntimePermissionJNI::getInstance()->init(env, thiz);
}

// Called on a Java thread; the granted callback runs on the engine thread.
JNIEXPORT void JNICALL Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted(
    JNIEnv*, jobject, jint requestCode, jboolean granted) {
    logText("----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted");
    logText("----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,C++11");
    const int code = requestCode;
    // Any nonzero value counts as granted.
    const bool isGranted = granted != JNI_FALSE;
    engine::HandOffQueue::getInstance()->post([code, isGranted] {
        RuntimePermissionManager* manager = RuntimePermissionManager::getInstance();
        // With no callback set when the task runs, the answer is dropped and not kept for later.
        if (!manager->m_grantedCallback) return;
        logText(
            "----->Java_com_common_android_permission_PermissionJNI_nativeNotifyGranted,notify to callback");
        // Calling a copy lets the callback replace or clear m_grantedCallback without destroying
        // the function that is still running.
        std::function<void(int, bool)> callback = manager->m_grantedCallback;
        callback(code, isGranted);
    });
}

}  // extern "C"
