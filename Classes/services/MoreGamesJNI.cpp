#include "services/MoreGamesJNI.h"

#include "engine/base/HandOffQueue.h"
#include "engine/platform/AndroidLog.h"
#include "services/QRVMoreGameManager.h"

MoreGamesJNI* MoreGamesJNI::m_pInstance = nullptr;

namespace {

// Lookup order of init; the ids after a failed lookup stay null.
enum {
    kInit,
    kRefreshIcons,
    kShow,
    kGetIconsPath,
    kGetButtonImagePath,
    kGetDefaultAppIconPath,
    kGetFirstAppIconPath,
    kGetSmallButtonImagePath,
};

void logText(const std::string& text) {
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "----+++---%s", text.c_str());
}

}  // namespace

MoreGamesJNI::MoreGamesJNI()
    : JNIBridge(
          "MoreGamesJNI",
          {
              {"init", "()V", "get Method init Failed!"},
              {"refreshIcons", "()V", "get Method refreshIcons Failed!"},
              {"show", "(ILjava/util/HashMap;)V", "get Method show Failed!"},
              {"getIconsPath", "()Ljava/util/ArrayList;", "get Method getLocalPath Failed!"},
              {"getButtonImagePath", "()Ljava/lang/String;", "get Method getButtonImagePath Failed!"},
              {"getDefaultAppIconPath", "()Ljava/lang/String;", "get Method getDefaultAppIconPath Failed!"},
              {"getFirstAppIconPath", "()Ljava/lang/String;", "get Method getFirstAppIconPath Failed!"},
              {"getSmallButtonImagePath", "()Ljava/lang/String;",
               "get Method getSmallButtonImagePath Failed!"},
          }) {}

MoreGamesJNI* MoreGamesJNI::getInstance() {
    if (!m_pInstance) m_pInstance = new MoreGamesJNI();
    return m_pInstance;
}

void MoreGamesJNI::destroyInstance() {
    delete m_pInstance;
    m_pInstance = nullptr;
}

bool MoreGamesJNI::init(JNIEnv* env, jobject thiz) {
    return cacheAll(env, thiz, "get MoreGamesJni class Failed!", "Cache Java Obj Failed!");
}

void MoreGamesJNI::show(int type, const std::map<std::string, std::string>* parameters) {
    JNIEnv* env = envFor(kShow);
    if (!env || env->PushLocalFrame(16) != JNI_OK) {
        if (!env) jniLogError("MoreGamesJNI::show() failed!");
        return;
    }
    jclass mapClass = env->FindClass("java/util/HashMap");
    jmethodID mapInit = mapClass ? env->GetMethodID(mapClass, "<init>", "()V") : nullptr;
    jmethodID put = mapInit ? env->GetMethodID(mapClass, "put",
                                               "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
                            : nullptr;
    jobject map = put ? env->NewObject(mapClass, mapInit) : nullptr;
    if (!map) {
        JNIHelper::clearException(env, "MoreGamesJNI::show");
        jniLogError("MoreGamesJNI::show() failed!");
        env->PopLocalFrame(nullptr);
        return;
    }
    if (parameters) {
        for (const auto& entry : *parameters) {
            jstring key = env->NewStringUTF(entry.first.c_str());
            jstring value = key ? env->NewStringUTF(entry.second.c_str()) : nullptr;
            if (value) {
                jobject previous = env->CallObjectMethod(map, put, key, value);
                if (previous) env->DeleteLocalRef(previous);
            }
            if (key) env->DeleteLocalRef(key);
            if (value) env->DeleteLocalRef(value);
            if (failed(env, kShow)) {
                env->PopLocalFrame(nullptr);
                return;
            }
        }
    }
    env->CallVoidMethod(object(), method(kShow), static_cast<jint>(type), map);
    failed(env, kShow);
    env->PopLocalFrame(nullptr);
}

void MoreGamesJNI::initMoreGame() {
    if (!hasObject() || !hasMethod(kInit)) {
        jniLogError("MoreGamesJNI::init failed!");
        return;
    }
    callVoid(kInit);
}

void MoreGamesJNI::refresh() {
    if (!hasObject() || !hasMethod(kRefreshIcons)) {
        jniLogError("MoreGamesJNI::refresh() failed!");
        return;
    }
    callVoid(kRefreshIcons);
}

std::vector<std::string> MoreGamesJNI::getIconsPath() {
    std::vector<std::string> paths;
    JNIEnv* env = envFor(kGetIconsPath);
    if (!env || env->PushLocalFrame(16) != JNI_OK) {
        if (!env) jniLogError("MoreGamesJNI::getIconsPath() failed!");
        return paths;
    }
    jobject list = env->CallObjectMethod(object(), method(kGetIconsPath));
    if (failed(env, kGetIconsPath) || !list) {
        env->PopLocalFrame(nullptr);
        return paths;
    }
    jclass listClass = env->GetObjectClass(list);
    jmethodID size = env->GetMethodID(listClass, "size", "()I");
    jmethodID get = size ? env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;") : nullptr;
    if (!get) {
        JNIHelper::clearException(env, "MoreGamesJNI::getIconsPath");
        env->PopLocalFrame(nullptr);
        return paths;
    }
    const jint count = env->CallIntMethod(list, size);
    if (failed(env, kGetIconsPath)) {
        env->PopLocalFrame(nullptr);
        return paths;
    }
    for (jint i = 0; i < count; ++i) {
        auto element = static_cast<jstring>(env->CallObjectMethod(list, get, i));
        if (failed(env, kGetIconsPath) || !element) break;
        std::string text = JNIHelper::jstringToString(env, element);
        env->DeleteLocalRef(element);
        logText(text);
        paths.push_back(text);
    }
    env->PopLocalFrame(nullptr);
    return paths;
}

std::string MoreGamesJNI::callText(std::size_t index, const char* noMethodText, const char* nullText) {
    JNIEnv* env = envFor(index);
    if (!env || env->PushLocalFrame(8) != JNI_OK) {
        if (!env) jniLogError(noMethodText);
        return std::string();
    }
    auto str = static_cast<jstring>(env->CallObjectMethod(object(), method(index)));
    std::string text;
    if (!failed(env, index)) {
        if (!str) {
            jniLogError(nullText);
        } else {
            text = JNIHelper::jstringToString(env, str);
            logText(text);
        }
    }
    env->PopLocalFrame(nullptr);
    return text;
}

std::string MoreGamesJNI::getDefaultAppIconPath() {
    return callText(kGetDefaultAppIconPath, "get Method getDefaultAppIconPath Failed!",
                    "Method getDefaultAppIconPath return NULL!");
}

std::string MoreGamesJNI::getFirstAppIconPath() {
    return callText(kGetFirstAppIconPath, "get getFirstAppIconPath Failed!",
                    "Method getFirstAppIconPath return NULL!");
}

std::string MoreGamesJNI::getSmallButtonImagePath() {
    return callText(kGetSmallButtonImagePath, "get Method getSmallButtonImagePath Failed!",
                    "Method getSmallButtonImagePath return NULL!");
}

std::string MoreGamesJNI::getButtonImagePath() {
    return callText(kGetButtonImagePath, "get Method getButtonImagePath Failed!",
                    "Method getButtonImagePath return NULL!");
}

void MoreGamesJNI::onDownloadImagesFinished() {
    jniLogError("----------->MoreGamesJNI::onDownloadImagesFinished()");
    QRVMoreGameManager* manager = QRVMoreGameManager::getInstance();
    if (manager->m_imagesDownloadedCallback) {
        jniLogError("----------->MoreGamesJNI::downloadImagesFinished is not null");
        // A copy: the callback may replace itself.
        std::function<void()> callback = manager->m_imagesDownloadedCallback;
        callback();
    }
    if (manager->m_pDelegate) {
        jniLogError("----------->MoreGamesJNI:delegate is not null");
        manager->m_pDelegate->downloadImagesFinished();
    }
}

extern "C" {

JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeInit(JNIEnv* env, jobject thiz) {
    MoreGamesJNI::getInstance()->init(env, thiz);
}

// Called on a Java thread; the buttons react on the engine thread.
JNIEXPORT void JNICALL Java_com_common_android_moregame_MoreGamesJni_nativeMoreGamesIconDownloaded(JNIEnv*,
                                                                                                   jobject) {
    engine::HandOffQueue::getInstance()->post(
        [] { MoreGamesJNI::getInstance()->onDownloadImagesFinished(); });
}

}  // extern "C"
