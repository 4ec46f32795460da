#include "jni/main.h"

#include "app/GameApplication.h"
#include "engine/platform/AndroidLog.h"

extern "C" void engine_android_app_init(JNIEnv*, jobject) {
    __android_log_print(ANDROID_LOG_DEBUG, "main", "%s", __func__);
    // Kept by the engine as the shared application for the life of the process.
    new GameApplication();
}
