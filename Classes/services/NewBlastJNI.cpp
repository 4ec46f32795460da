#include "services/NewBlastJNI.h"

NewBlastJNI* NewBlastJNI::m_pInstance = nullptr;

namespace {
enum { kDoNewsBlast };
}

NewBlastJNI::NewBlastJNI()
    : JNIBridge("NewBlastJNI", {{"doNewsBlast_always", "()V", "get MethodDoNewBlast id Failed!"}}) {}

NewBlastJNI* NewBlastJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new NewBlastJNI();
    return m_pInstance;
}

void NewBlastJNI::destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool NewBlastJNI::init(JNIEnv* env, jobject thiz) {
    return cacheAll(env, thiz, "get NewsBlast class Failed!", "Cache Java Obj Failed!");
}

void NewBlastJNI::doNewsBlast() {
    if (!envFor(kDoNewsBlast)) {
        jniLogError("NewBlastJNI::doNewsBlast() failed!");
        return;
    }
    callVoid(kDoNewsBlast);
}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_newsblast_NewsBlast_nativeInit(JNIEnv* env, jobject thiz) {
    NewBlastJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_newsblast_NewsBlast_nativeDestroy(JNIEnv*, jobject) {
    NewBlastJNI::destroy();
}

}  // extern "C"
