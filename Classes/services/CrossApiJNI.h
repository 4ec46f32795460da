#pragma once

#include <jni.h>

#include "services/JNIBridge.h"

// Bridge to the host application's CrossApi class.
class CrossApiJNI : public JNIBridge {
public:
    static CrossApiJNI* getInstance();
    // Deletes the singleton; the next getInstance() starts uninitialised.
    static void destory();

    bool init(JNIEnv* env, jobject thiz);
    // The host's platform code; 0 (with an error line) when the bridge is not initialised.
    int getPlatformCode();

private:
    CrossApiJNI();
    static CrossApiJNI* m_pInstance;
};
