/*
 * Forwards picture-path queries, refreshes and screen openings to MoreGamesJNI, and keeps no copy
 * of the answers, so each call asks the bridge again. The picture check stands apart: it needs no
 * instance and looks at the path's extension and the file on disk, not at the picture data itself.
 */
#include "services/QRVMoreGameManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "services/MoreGamesJNI.h"

QRVMoreGameManager* QRVMoreGameManager::s_pInstance = nullptr;

QRVMoreGameManager* QRVMoreGameManager::getInstance() {
    if (!s_pInstance) s_pInstance = new QRVMoreGameManager();
    return s_pInstance;
}

void QRVMoreGameManager::destroyInstance() {
    // m_pDelegate and m_imagesDownloadedCallback go with the instance; a later one starts with
    // neither set.
    delete s_pInstance;
    s_pInstance = nullptr;
}

void QRVMoreGameManager::show(MoreGameAnimationType type,
                              const std::map<std::string, std::string>* parameters) {
    MoreGamesJNI::getInstance()->show(static_cast<int>(type), parameters);
}

void QRVMoreGameManager::refresh() {
    MoreGamesJNI::getInstance()->initMoreGame();
}

std::vector<std::string> QRVMoreGameManager::getIconsPath() {
    return MoreGamesJNI::getInstance()->getIconsPath();
}

std::string QRVMoreGameManager::getDefaultAppIconPath() {
    return MoreGamesJNI::getInstance()->getDefaultAppIconPath();
}

std::string QRVMoreGameManager::getSmallButtonImagePath() {
    return MoreGamesJNI::getInstance()->getSmallButtonImagePath();
}

std::string QRVMoreGameManager::getButtonImagePath() {
    return MoreGamesJNI::getInstance()->getButtonImagePath();
}

std::string QRVMoreGameManager::getFirstAppIconPath() {
    return MoreGamesJNI::getInstance()->getFirstAppIconPath();
}

bool QRVMoreGameManager::isUsablePicture(const std::string& path) {
    if (path.empty()) return false;
    std::string lower = path;
    // Only the copy is lowered, since stat below needs the path in its real case. The unsigned
    // char parameter keeps bytes above 127 from reaching tolower as negative values, which is
    // undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    auto endsWith = [&lower](const char* suffix) {
        const std::string s(suffix);
        // The size test comes first so that the unsigned subtraction can't wrap on a path shorter
        // than the suffix. "a.png" has 5 characters against 4, so the comparison starts at 1; a
        // bare ".png" fails.
        return lower.size() > s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
    };
    if (!endsWith(".png") && !endsWith(".jpg") && !endsWith(".jpeg")) {
        engine::log("QRVMoreGameManager: \"%s\" is not a picture; not shown", path.c_str());
        return false;
    }
    struct stat info;
    // info is filled only when stat succeeds, so the mode must be tested second. stat follows
    // links: a link to a regular file passes, a directory doesn't.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        engine::log("QRVMoreGameManager: picture \"%s\" is not a file; not shown", path.c_str());
        return false;
    }
    // The limit itself is accepted: 4194304 bytes pass, 4194305 don't, and neither does an empty
    // file.
    if (info.st_size <= 0 || info.st_size > kMaxPictureBytes) {
        engine::log("QRVMoreGameManager: picture \"%s\" has %lld bytes; not shown", path.c_str(),
                    static_cast<long long>(info.st_size));
        return false;
    }
    return true;
}
