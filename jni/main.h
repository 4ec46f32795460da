#pragma once

#include <jni.h>

// The native start function: the engine's glue calls it once, when its drawing surface is
// first created. It logs its name (tag "main") and creates the application delegate.
extern "C" void engine_android_app_init(JNIEnv* env, jobject thiz);
