#include "services/SystemFunctionJNI.h"

#include "engine/platform/AndroidLog.h"

SystemFunctionJNI* SystemFunctionJNI::m_pInstance = nullptr;

namespace {

// Lookup order of init; the ids after a failed lookup stay null.
enum {
    kPopAlertDialog,
    kMakeToast,
    kRefreshDCIM,
    kListAssetFiles,
    kGetSdCardPath,
    kCheckNetworkAvailable,
    kIsTablet,
    kDensityScale,
    kRateUs,
    kSendMailByIntent,
    kSendEmailAndFilePic,
    kEndSession,
    kIsRate,
};

void logFailed(const char* operation) {
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "SystemFunctionJNI::%s() failed!", operation);
}

void logCall(const char* operation) {
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "%s %s", __FILE__, operation);
}

}  // namespace

SystemFunctionJNI::SystemFunctionJNI()
    : JNIBridge("SystemFunctionJNI",
                {
                    {"popAlertDialog", "(Ljava/lang/String;)V", "get Method popAlertDialog id Failed!"},
                    {"makeToast", "(Ljava/lang/String;)V", "get Method makeToast id Failed!"},
                    {"refreshDCIM", "(Ljava/lang/String;)V", "get MethodRefreshDCIM id Failed!"},
                    {"listAssetFiles", "(Ljava/lang/String;)I", "get MethodListAsset id Failed!"},
                    {"getSdCardPath", "()Ljava/lang/String;", "get MethodGetSdCardPath id Failed!"},
                    {"checkNetworkAvailable", "()Z", "get MethodCheckNetworkAvailable id Failed!"},
                    {"isTablet", "()Z", "get MethodIsTableAvailable id Failed!"},
                    {"densityScale", "()F", "get MethodDensityScale id Failed!"},
                    {"rateUs", "()V", "get MethodRateUs id Failed!"},
                    {"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V",
                     "get MethodSendEmail id Failed!"},
                    {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                     "get MethodSendEmailAndFilePic id Failed!"},
                    {"endSession", "()V", "get MethodEndSession id Failed!"},
                    {"isRate", "()Z", "get MethodHasRated id Failed!"},
                }) {}

SystemFunctionJNI* SystemFunctionJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new SystemFunctionJNI();
    return m_pInstance;
}

void SystemFunctionJNI::destroy() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool SystemFunctionJNI::init(JNIEnv* env, jobject thiz) {
    return cacheAll(env, thiz, "get SystemFunction class Failed!", "Cache Java Obj Failed!");
}

void SystemFunctionJNI::popAlertDialog(const std::string& message) {
    if (hasObject() && !hasMethod(kPopAlertDialog)) {
        jniLogError("pop error!MethodPopAlertDialog is null");
        return;
    }
    if (!envFor(kPopAlertDialog)) {
        logFailed("popAlertDialog");
        return;
    }
    callVoid(kPopAlertDialog, message);
}

void SystemFunctionJNI::makeToast(const std::string& message) {
    if (!envFor(kMakeToast)) {
        logFailed("makeToast");
        return;
    }
    callVoid(kMakeToast, message);
}

std::string SystemFunctionJNI::getSdCardPath() {
    JNIEnv* env = envFor(kGetSdCardPath);
    if (!env || env->PushLocalFrame(8) != JNI_OK) {
        if (!env) logFailed("getSdCardPath");
        return std::string();
    }
    auto str = static_cast<jstring>(env->CallObjectMethod(object(), method(kGetSdCardPath)));
    std::string path;
    if (!failed(env, kGetSdCardPath) && str) path = JNIHelper::jstringToString(env, str);
    env->PopLocalFrame(nullptr);
    return path;
}

bool SystemFunctionJNI::callCheck(std::size_t index, const char* failText) {
    JNIEnv* env = envFor(index);
    if (!env) {
        jniLogError(failText);
        return true;
    }
    jboolean r = env->CallBooleanMethod(object(), method(index));
    if (failed(env, index)) return true;
    return r == JNI_TRUE;
}

bool SystemFunctionJNI::checkNetworkAvailable() {
    return callCheck(kCheckNetworkAvailable, "SystemFunctionJNI::checkNetworkAvailable() failed!");
}

bool SystemFunctionJNI::isTabletAvailable() {
    return callCheck(kIsTablet, "SystemFunctionJNI::isTabletAvailable() failed!");
}

bool SystemFunctionJNI::hasRated() {
    return callCheck(kIsRate, "SystemFunctionJNI::hasRated() failed!");
}

float SystemFunctionJNI::densityScale() {
    JNIEnv* env = envFor(kDensityScale);
    if (!env) {
        logFailed("densityScale");
        return 0.f;
    }
    jfloat r = env->CallFloatMethod(object(), method(kDensityScale));
    return failed(env, kDensityScale) ? 0.f : static_cast<float>(r);
}

void SystemFunctionJNI::refreshDCIM(const std::string& path) {
    logCall("refreshDCIM");
    if (!envFor(kRefreshDCIM)) {
        logFailed("refreshDCIM");
        return;
    }
    callVoid(kRefreshDCIM, path);
}

int SystemFunctionJNI::listAssetFiles(const std::string& folder) {
    logCall("listAssetFiles");
    if (!envFor(kListAssetFiles)) {
        logFailed("listAssetFiles");
        return 0;
    }
    return callInt(kListAssetFiles, folder);
}

void SystemFunctionJNI::rateUs() {
    logCall("rateUs");
    if (!envFor(kRateUs)) {
        logFailed("rateUs");
        return;
    }
    callVoid(kRateUs);
}

void SystemFunctionJNI::sendEmail(const std::string& first, const std::string& second) {
    if (!envFor(kSendMailByIntent)) {
        jniLogError("SystemFunctionManager::sendEmail() failed!");
        return;
    }
    callVoid(kSendMailByIntent, first, second);
}

void SystemFunctionJNI::sendEmailAndFilePic(const std::string& first, const std::string& second,
                                            const std::string& third) {
    if (!envFor(kSendEmailAndFilePic)) {
        jniLogError("SystemFunctionManager::sendEmailAndFilePic() failed!");
        return;
    }
    callVoid(kSendEmailAndFilePic, first, second, third);
}

void SystemFunctionJNI::endSession() {
    logCall("endSession");
    if (!envFor(kEndSession)) {
        logFailed("endSession");
        return;
    }
    callVoid(kEndSession);
}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeInit(JNIEnv* env, jobject thiz) {
    SystemFunctionJNI::getInstance()->init(env, thiz);
}

JNIEXPORT void JNICALL Java_com_common_android_system_SystemFunction_nativeDestroy(JNIEnv*, jobject) {
    SystemFunctionJNI::destroy();
}

}  // extern "C"
