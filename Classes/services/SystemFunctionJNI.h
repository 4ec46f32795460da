#pragma once

#include <jni.h>

#include <string>

#include "services/JNIBridge.h"

// Bridge to com.common.android.system.SystemFunction: dialogs, device checks, storage, mail.
// Before nativeInit (or after nativeDestroy) each call logs its failure line and answers its
// neutral value: true for the network, tablet and has-rated checks, 0 / empty otherwise.
class SystemFunctionJNI : public JNIBridge {
public:
    static SystemFunctionJNI* getInstance();
    // Deletes the instance (and its references); the next getInstance() starts uninitialised.
    static void destroy();

    bool init(JNIEnv* env, jobject thiz);

    void popAlertDialog(const std::string& message);
    void makeToast(const std::string& message);
    // Empty text when Java answers null.
    std::string getSdCardPath();
    bool checkNetworkAvailable();
    bool isTabletAvailable();
    float densityScale();
    void refreshDCIM(const std::string& path);
    int listAssetFiles(const std::string& folder);
    void rateUs();
    virtual void sendEmail(const std::string& first, const std::string& second);
    virtual void sendEmailAndFilePic(const std::string& first, const std::string& second,
                                     const std::string& third);
    virtual void endSession();
    bool hasRated();

private:
    SystemFunctionJNI();
    // A boolean call whose neutral value is true.
    bool callCheck(std::size_t index, const char* failText);

    static SystemFunctionJNI* m_pInstance;
};
