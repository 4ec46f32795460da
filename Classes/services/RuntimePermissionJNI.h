#pragma once

#include <jni.h>

#include "services/JNIBridge.h"

// Bridge to com.common.android.permission.PermissionJNI: asks Java for Android runtime
// permissions. The answer comes back through nativeNotifyGranted to RuntimePermissionManager.
class RuntimePermissionJNI : public JNIBridge {
public:
    static RuntimePermissionJNI* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    // Unlike the other bridges, the method is looked up before the object is cached.
    bool init(JNIEnv* env, jobject thiz);
    // The permissions go to Java as a long, sign extended.
    void requestRuntimePermissions(int requestCode, long permissions);

private:
    RuntimePermissionJNI();
    static RuntimePermissionJNI* m_pInstance;
};
