#pragma once

#include <string>

// The services' file utility: the toolkit's file operations (FileUtility), plus the device's
// storage path and the count of files in an asset folder from the system functions.
class QRVFileUtility {
public:
    static bool createDirectory(const std::string& path);
    static std::string getFileDirectory(const std::string& path);
    static bool isFileExist(const std::string& path);
    static bool createFile(const std::string& path);
    static bool removeDir(const std::string& path);
    static void get_file_path(const std::string& folder, const std::string& name, std::string& out);
    static bool is_dir(const std::string& path);
    static bool is_file(const std::string& path);

    // Empty text before the system-functions component is up.
    static std::string getStoragePath();
    // 0 before the system-functions component is up.
    static int getImgFileCount(const std::string& folder);
};
