/*
 * Wraps the platform's file calls in small static helpers that hold no state and report through
 * return values. is_dir and is_file classify an entry without following links, and createDirectory
 * and removeDir build on them to choose what to do.
 */
#include "libs/FileUtility.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/storage/FileUtils.h"

bool FileUtility::createDirectory(const std::string& path) {
    if (path.empty()) return false;
    mode_t old = ::umask(0);
    int rc = ::mkdir(path.c_str(), 0777);
    // Kept before the mask is restored, so that a later call cannot change the error tested below.
    int err = errno;
    ::umask(old);
    if (rc == 0) return true;
    return err == EEXIST && is_dir(path);
}

std::string FileUtility::getFileDirectory(const std::string& path) {
    if (path.empty()) return path;
    std::size_t slash = path.rfind('/');
    // "/a/b" has its last slash at 2 and gives "/a"; "a/c" has it at 1 and comes back whole.
    if (slash != std::string::npos && slash >= 2) return path.substr(0, slash);
    return path;
}

bool FileUtility::isFileExist(const std::string& path) {
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool FileUtility::createFile(const std::string& path) {
    if (path.empty()) return false;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    // Closing can fail too, and that counts as a failed creation.
    return std::fclose(f) == 0;
}

bool FileUtility::removeDir(const std::string& path) {
    if (is_file(path)) {
        ::unlink(path.c_str());
        return true;
    }
    if (!is_dir(path)) return true;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return false;
    std::string child;
    while (struct dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        // These name the folder itself and its parent; following them would recurse without end or
        // climb out of the folder.
        if (name == "." || name == "..") continue;
        get_file_path(path, name, child);
        if (is_dir(child)) {
            // The recursive call empties the sub-folder but keeps it, so rmdir has to follow.
            // rmdir takes only an empty folder, so one that still holds a link stays.
            removeDir(child);
            ::rmdir(child.c_str());
        } else if (is_file(child)) {
            ::unlink(child.c_str());
        }
    }
    ::closedir(dir);
    return true;
}

void FileUtility::get_file_path(const std::string& folder, const std::string& name, std::string& out) {
    out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    out += name;
}

bool FileUtility::is_dir(const std::string& path) {
    struct stat st;
    // lstat describes a link itself, so a link to a folder is not a folder here and removeDir
    // never descends through it.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtility::is_file(const std::string& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FileUtility::getStoragePath() { return engine::FileUtils::getInstance()->getWritablePath(); }
