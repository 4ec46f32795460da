#pragma once

#include <jni.h>

#include <map>
#include <string>
#include <vector>

#include "services/JNIBridge.h"

// Bridge to com.common.android.moregame.MoreGamesJni: the more-games screen and the paths of
// the pictures it has downloaded. Calls come from the engine thread; before nativeInit every
// call logs its failure line and answers its neutral value (nothing, empty text, empty list).
class MoreGamesJNI : public JNIBridge {
public:
    static MoreGamesJNI* getInstance();
    // Deletes the instance; the next getInstance() makes a fresh one.
    static void destroyInstance();

    bool init(JNIEnv* env, jobject thiz);

    // parameters may be null (Java gets an empty map).
    void show(int type, const std::map<std::string, std::string>* parameters);
    void initMoreGame();
    void refresh();
    std::vector<std::string> getIconsPath();
    std::string getDefaultAppIconPath();
    std::string getFirstAppIconPath();
    std::string getSmallButtonImagePath();
    std::string getButtonImagePath();

    // The icons have been downloaded: the manager's callback, then its delegate (engine thread).
    void onDownloadImagesFinished();

private:
    MoreGamesJNI();
    // A text getter: empty text with noMethodText or nullText logged when there is no answer.
    std::string callText(std::size_t index, const char* noMethodText, const char* nullText);

    static MoreGamesJNI* m_pInstance;
};
