#pragma once

#include <jni.h>

#include <string>
#include <vector>

// The desktop stand-in of the Android host's Java side: one JVM per process with the stand-ins'
// jar on its class path, and access to what the stand-ins record. The desktop host and the tests
// use it; the game itself never does (it only sees the VM through the stand-ins' nativeInit).
namespace javahost {

// Starts the process's JVM once (the stand-ins' jar, the game library loadable by them); later
// calls return the same VM. Extra JVM options may be given in the environment variable
// CLINIC_JVM_OPTIONS (separated by blanks). Null when the JVM cannot start.
JavaVM* startVM();
JavaVM* startVM(const std::string& classPath, const std::string& nativeLibrary);

// Environment of the calling thread (attached as a daemon when needed); null without a VM.
JNIEnv* env();

// Calls the stand-in's static start(), which creates it and runs its nativeInit. Class names are
// dotted or slashed ("com.common.android.ads.jni.BannerAdsJni"). False on a missing class or a
// Java exception (its text goes to stderr).
bool startComponent(const std::string& className);
// Starts the host bridge and every component, as the application does at launch.
bool startAll();
// The host bridge's nativeDestory, as when the activity goes away.
bool destroyHostBridge();
// Forgets every started stand-in, the recorded calls and the answers set (the Java side of a
// fresh process; the VM itself stays).
bool resetAll();

// Raises an event of the started stand-in of that class on a Java thread of its own and waits for
// that thread. Events: "loaded", "failed", "clicked", "expanded", "collapsed", "rewarded".
bool raise(const std::string& className, const std::string& event, const std::string& text = std::string(),
           int amount = 0, bool flag = false);

// The calls the stand-ins received, oldest first ("BannerAdsJni.setAutoShow(false)").
std::vector<std::string> calls();
void clearCalls();
// What the stand-in method "Class.method" answers ("true", "320", or "throw" to raise an
// IllegalStateException); an empty value restores the default answer.
void setAnswer(const std::string& key, const std::string& value);

// Binds a native method of a class to a function (stand-ins whose natives are not exported under
// their own class name).
bool bindNative(const std::string& className, const char* method, const char* signature, void* function);

}  // namespace javahost
