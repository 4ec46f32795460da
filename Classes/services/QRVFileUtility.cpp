#include "services/QRVFileUtility.h"

#include "libs/FileUtility.h"
#include "services/QRVInternalLibManager.h"

bool QRVFileUtility::createDirectory(const std::string& path) {
    return FileUtility::createDirectory(path);
}
std::string QRVFileUtility::getFileDirectory(const std::string& path) {
    return FileUtility::getFileDirectory(path);
}
bool QRVFileUtility::isFileExist(const std::string& path) {
    return FileUtility::isFileExist(path);
}
bool QRVFileUtility::createFile(const std::string& path) {
    return FileUtility::createFile(path);
}
bool QRVFileUtility::removeDir(const std::string& path) {
    return FileUtility::removeDir(path);
}
void QRVFileUtility::get_file_path(const std::string& folder, const std::string& name, std::string& out) {
    FileUtility::get_file_path(folder, name, out);
}
bool QRVFileUtility::is_dir(const std::string& path) {
    return FileUtility::is_dir(path);
}
bool QRVFileUtility::is_file(const std::string& path) {
    return FileUtility::is_file(path);
}

std::string QRVFileUtility::getStoragePath() {
    return QRVInternalLibManager::getInstance()->getSDCardPath();
}

int QRVFileUtility::getImgFileCount(const std::string& folder) {
    return QRVInternalLibManager::getInstance()->listAssetFiles(folder);
}
