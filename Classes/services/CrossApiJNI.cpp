#include "services/CrossApiJNI.h"

CrossApiJNI* CrossApiJNI::m_pInstance = nullptr;

namespace {
enum { kGetPlatformCode };
}

CrossApiJNI::CrossApiJNI()
    : JNIBridge("CrossApiJNI", {{"getPlatformCode", "()I", "get Method GetPlatformCode Failed!"}}) {}

CrossApiJNI* CrossApiJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new CrossApiJNI();
    return m_pInstance;
}

void CrossApiJNI::destory() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool CrossApiJNI::init(JNIEnv* env, jobject thiz) {
    return cacheAll(env, thiz, "get CrossApiJNI class Failed!", "Cache Java Obj Failed!");
}

int CrossApiJNI::getPlatformCode() {
    if (!hasMethod(kGetPlatformCode)) {
        jniLogError("CrossApiJNI::getPlatformCode() failed!");
        return 0;
    }
    return callInt(kGetPlatformCode);
}

extern "C" {

JNIEXPORT void JNICALL Java_com_plumbrook_android_1tavelmend_CrossApi_nativeInit(JNIEnv* env, jobject thiz) {
    CrossApiJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_plumbrook_android_1tavelmend_CrossApi_nativeDestory(JNIEnv* env, jobject thiz) {
    CrossApiJNI::destory();
}

}  // extern "C"
