#include "services/QRVInternalLibManager.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "libs/FileUtility.h"
#include "services/MoreGamesJNI.h"
#include "services/NewBlastJNI.h"
#include "services/SystemFunctionJNI.h"

QRVInternalLibManager* QRVInternalLibManager::s_pInstance = nullptr;

QRVInternalLibManager* QRVInternalLibManager::getInstance() {
    if (!s_pInstance) s_pInstance = new QRVInternalLibManager();
    return s_pInstance;
}

void QRVInternalLibManager::destroyInstance() {
    delete s_pInstance;
    s_pInstance = nullptr;
}

void QRVInternalLibManager::popAlertDialog(const std::string& message) {
    SystemFunctionJNI::getInstance()->popAlertDialog(message);
}

void QRVInternalLibManager::makeToast(const std::string& message) {
    SystemFunctionJNI::getInstance()->makeToast(message);
}

bool QRVInternalLibManager::checkNetworkAvailable() {
    return SystemFunctionJNI::getInstance()->checkNetworkAvailable();
}

bool QRVInternalLibManager::isTablet() {
    return SystemFunctionJNI::getInstance()->isTabletAvailable();
}

float QRVInternalLibManager::densityScale() {
    return SystemFunctionJNI::getInstance()->densityScale();
}

std::string QRVInternalLibManager::getSDCardPath() {
    return SystemFunctionJNI::getInstance()->getSdCardPath();
}

void QRVInternalLibManager::refreshDCIM(const std::string& path) {
    SystemFunctionJNI::getInstance()->refreshDCIM(path);
}

int QRVInternalLibManager::listAssetFiles(const std::string& folder) {
    return SystemFunctionJNI::getInstance()->listAssetFiles(folder);
}

void QRVInternalLibManager::rateUs() {
    SystemFunctionJNI::getInstance()->rateUs();
}

void QRVInternalLibManager::sendEmail(const std::string& first, const std::string& second) {
    SystemFunctionJNI::getInstance()->sendEmail(first, second);
}

void QRVInternalLibManager::sendEmailAndFilePic(const std::string& first, const std::string& second,
                                                const std::string& third) {
    SystemFunctionJNI::getInstance()->sendEmailAndFilePic(first, second, third);
}

void QRVInternalLibManager::endSession() {
    SystemFunctionJNI::getInstance()->endSession();
}

bool QRVInternalLibManager::hasRated() {
    return SystemFunctionJNI::getInstance()->hasRated();
}

bool QRVInternalLibManager::createDirectory(const std::string& path) {
    return FileUtility::createDirectory(path);
}

void QRVInternalLibManager::showMoreGames() {
    MoreGamesJNI::getInstance()->show(1, nullptr);
}

void QRVInternalLibManager::doNewsBlast() {
    NewBlastJNI::getInstance()->doNewsBlast();
}

void QRVInternalLibManager::saveToAlbum(engine::Image* image, const std::function<void(bool)>& callback,
                                        const std::string& folderName) {
    const std::string storage = getSDCardPath();
    // Without the device's storage path the picture would land at the file-system root.
    if (storage.empty()) {
        engine::log("QRVInternalLibManager: no storage path; picture not saved");
        if (callback) callback(false);
        return;
    }
    const std::string folder = storage + "/" + folderName;
    createDirectory(folder);

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::printf("%d-%02d-%02d %02d:%02d:%02d\n", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
    char stem[100];
    std::snprintf(stem, sizeof stem, "%d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);

    // Never replace a picture saved earlier in the same second.
    std::string path = folder + "/" + stem + ".jpg";
    struct stat info;
    for (int n = 2; ::stat(path.c_str(), &info) == 0 && n < 1000; ++n)
        path = folder + "/" + stem + " (" + std::to_string(n) + ").jpg";

    const bool saved = image && image->saveToFile(path);
    if (callback) callback(saved);
    refreshDCIM(path);
}
