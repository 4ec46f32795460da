/*
 * Starts or adopts the process's Java VM and drives Java classes in it through JNI. The VM pointer
 * is shared by the whole file: startVM() sets it, and the other functions reach it through env(),
 * so before a VM exists they return false, null or an empty list, or do nothing. Classes and
 * methods are looked up by name at each call, and Java exceptions met on the way are mostly
 * printed and cleared by one helper, so callers see a plain result.
 */
#include "java/host/JavaHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace javahost {
namespace {

std::mutex s_startMutex;
JavaVM* s_vm = nullptr;

// JNI wants slashes in class names. A name that already has them passes unchanged, which is why
// callers may use either form.
std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Clears a pending exception; prints it first. True when there was one.
bool failed(JNIEnv* e, const char* what) {
    // Few JNI functions may be called while an exception is pending, so callers run this right
    // after a call that can throw and before the next one.
    if (!e->ExceptionCheck()) return false;
    std::fprintf(stderr, "javahost: %s raised a Java exception:\n", what);
    e->ExceptionDescribe();
    e->ExceptionClear();
    return true;
}

// Local class reference, or null with the failure printed.
jclass findClass(JNIEnv* e, const std::string& name) {
    jclass cls = e->FindClass(slashed(name).c_str());
    if (failed(e, name.c_str())) return nullptr;
    return cls;
}

jclass recorder(JNIEnv* e) {
    return findClass(e, "com/clinic/standins/Recorder");
}

}  // namespace

JavaVM* startVM() {
    return startVM(CLINIC_STANDINS_JAR, CLINIC_GAME_LIBRARY);
}

JavaVM* startVM(const std::string& classPath, const std::string& nativeLibrary) {
    // Held over both the check and the creation, so two threads calling at once cannot both try to
    // create a VM.
    std::lock_guard<std::mutex> lock(s_startMutex);
    // Once a VM is known, the class path and library arguments of later calls have no effect.
    if (s_vm) return s_vm;
    jsize count = 0;
    // A VM that something else in the process created is adopted as it is, without the options
    // below.
    if (JNI_GetCreatedJavaVMs(&s_vm, 1, &count) == JNI_OK && count > 0) return s_vm;
    s_vm = nullptr;

    std::vector<std::string> options = {
        "-Djava.class.path=" + classPath,
        "-Dclinic.native.lib=" + nativeLibrary,
        "-Xrs",                   // leave SIGINT, SIGTERM and SIGQUIT to the host process
        "-XX:-UsePerfData",       // no shared-memory statistics files
        "-XX:+UseSerialGC",       // tests start many small VMs at once
        "-XX:TieredStopAtLevel=1",
        "-Xmx128m",
    };
    if (const char* extra = std::getenv("CLINIC_JVM_OPTIONS")) {
        std::istringstream in(extra);
        // Splits at white space, so "-Xmx256m -verbose:gc" gives two options and a single option
        // cannot contain a blank. Extras come after the defaults.
        for (std::string option; in >> option;) options.push_back(option);
    }
    std::vector<JavaVMOption> jvmOptions(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The pointer refers into the strings of options, so that vector must stay alive and
        // unchanged until the VM has been created.
        jvmOptions[i].optionString = const_cast<char*>(options[i].c_str());
        jvmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    // With JNI_FALSE an option the VM does not know, including one from the environment variable,
    // makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* e = nullptr;
    if (JNI_CreateJavaVM(&s_vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) {
        std::fprintf(stderr, "javahost: the Java VM did not start\n");
        s_vm = nullptr;
    }
    return s_vm;
}

JNIEnv* env() {
    JavaVM* vm = s_vm;
    if (!vm) return nullptr;
    JNIEnv* e = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (rc == JNI_OK) return e;
    // Only a detached thread can be helped by attaching it; another error, such as an unsupported
    // version, ends here.
    if (rc != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs attach{JNI_VERSION_1_6, const_cast<char*>("javahost"), nullptr};
    // A daemon attachment does not hold up the VM's shutdown, so threads need not detach for that.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&e), &attach) != JNI_OK) return nullptr;
    return e;
}

bool startComponent(const std::string& className) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = findClass(e, className);
    if (!cls) return false;
    // The method returns its own class: "a.b.C" gives the signature "()La/b/C;".
    jmethodID start = e->GetStaticMethodID(cls, "start", ("()L" + slashed(className) + ";").c_str());
    bool ok = false;
    if (!failed(e, "start lookup") && start) {
        jobject instance = e->CallStaticObjectMethod(cls, start);
        ok = !failed(e, className.c_str());
        if (instance) e->DeleteLocalRef(instance);
    }
    // A natively attached thread has no Java frame whose return would free local references, so
    // they are released by hand.
    e->DeleteLocalRef(cls);
    return ok;
}

namespace {

bool callStaticVoid(const char* className, const char* method) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = findClass(e, className);
    if (!cls) return false;
    jmethodID id = e->GetStaticMethodID(cls, method, "()V");
    // The exception check stands first so that it also runs, and clears the error, when the lookup
    // gave a null id.
    bool ok = !failed(e, method) && id;
    if (ok) {
        e->CallStaticVoidMethod(cls, id);
        ok = !failed(e, method);
    }
    e->DeleteLocalRef(cls);
    return ok;
}

}  // namespace

bool startAll() {
    return callStaticVoid("com/clinic/standins/Standins", "startAll");
}

bool resetAll() {
    return callStaticVoid("com/clinic/standins/Standins", "resetAll");
}

bool destroyHostBridge() {
    return callStaticVoid("com/plumbrook/android_tavelmend/CrossApi", "destroy");
}

bool raise(const std::string& className, const std::string& event, const std::string& text, int amount, bool flag) {
    JNIEnv* e = env();
    // The local frame collects the class, strings and object made below; PopLocalFrame frees them
    // together, whichever branch was taken.
    if (!e || e->PushLocalFrame(16) != JNI_OK) return false;
    bool ok = false;
    if (jclass cls = findClass(e, className)) {
        jmethodID instance = e->GetStaticMethodID(cls, "instance", ("()L" + slashed(className) + ";").c_str());
        jobject standin = (!failed(e, "instance lookup") && instance) ? e->CallStaticObjectMethod(cls, instance) : nullptr;
        // After an exception the returned reference must not be used, so it is dropped and the
        // lookup of raise is skipped.
        if (failed(e, "instance")) standin = nullptr;
        jmethodID raiseId = standin ? e->GetMethodID(cls, "raise", "(Ljava/lang/String;Ljava/lang/String;IZ)V") : nullptr;
        // The signature looked up takes two strings, an int and a boolean and returns nothing; the
        // arguments below must keep that order and those types, since JNI does not check them.
        if (!failed(e, "raise lookup") && raiseId) {
            e->CallVoidMethod(standin, raiseId, e->NewStringUTF(event.c_str()), e->NewStringUTF(text.c_str()),
                              static_cast<jint>(amount), flag ? JNI_TRUE : JNI_FALSE);
            ok = !failed(e, event.c_str());
        } else if (!standin) {
            std::fprintf(stderr, "javahost: %s was not started\n", className.c_str());
        }
    }
    e->PopLocalFrame(nullptr);
    return ok;
}

std::vector<std::string> calls() {
    std::vector<std::string> out;
    JNIEnv* e = env();
    if (!e || e->PushLocalFrame(16) != JNI_OK) return out;
    if (jclass cls = recorder(e)) {
        jmethodID id = e->GetStaticMethodID(cls, "calls", "()[Ljava/lang/String;");
        auto array = id ? static_cast<jobjectArray>(e->CallStaticObjectMethod(cls, id)) : nullptr;
        // A missing method leaves the array null, and this check clears the lookup's exception.
        if (!failed(e, "Recorder.calls") && array) {
            jsize n = e->GetArrayLength(array);
            for (jsize i = 0; i < n; ++i) {
                auto str = static_cast<jstring>(e->GetObjectArrayElement(array, i));
                const char* chars = str ? e->GetStringUTFChars(str, nullptr) : nullptr;
                // A null element becomes an empty string, so the result keeps the length and
                // positions of the Java array.
                out.emplace_back(chars ? chars : "");
                if (chars) e->ReleaseStringUTFChars(str, chars);
                // Released in each round; otherwise a long record would pile up one reference per
                // call, far beyond the 16 the frame was asked for.
                if (str) e->DeleteLocalRef(str);
            }
        }
    }
    e->PopLocalFrame(nullptr);
    return out;
}

void clearCalls() {
    callStaticVoid("com/clinic/standins/Recorder", "clear");
}

void setAnswer(const std::string& key, const std::string& value) {
    JNIEnv* e = env();
    if (!e || e->PushLocalFrame(16) != JNI_OK) return;
    if (jclass cls = recorder(e)) {
        jmethodID id = e->GetStaticMethodID(cls, "setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V");
        if (!failed(e, "Recorder.setAnswer") && id) {
            e->CallStaticVoidMethod(cls, id, e->NewStringUTF(key.c_str()),
                                    value.empty() ? nullptr : e->NewStringUTF(value.c_str()));
            // The result is not needed; the call is there to print and clear an exception before
            // returning to native code.
            failed(e, "Recorder.setAnswer");
        }
    }
    e->PopLocalFrame(nullptr);
}

bool bindNative(const std::string& className, const char* method, const char* signature, void* function) {
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = findClass(e, className);
    if (!cls) return false;
    // A table of one entry; the signature is in JNI form, such as "()V".
    JNINativeMethod native{const_cast<char*>(method), const_cast<char*>(signature), function};
    bool ok = e->RegisterNatives(cls, &native, 1) == JNI_OK && !failed(e, method);
    e->DeleteLocalRef(cls);
    return ok;
}

}  // namespace javahost
