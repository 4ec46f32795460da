#pragma once

#include <jni.h>

#include "services/JNIBridge.h"

// Bridge to com.common.android.newsblast.NewsBlast. Lives from the Java nativeInit to its
// nativeDestroy; before and after, doNewsBlast only logs.
class NewBlastJNI : public JNIBridge {
public:
    static NewBlastJNI* getInstance();
    static void destroy();

    bool init(JNIEnv* env, jobject thiz);
    void doNewsBlast();

private:
    NewBlastJNI();
    static NewBlastJNI* m_pInstance;
};
