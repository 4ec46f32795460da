#pragma once

#include <string>

// File and folder operations on the device's file system. Paths are used as given.
class FileUtility {
public:
    // Creates the one folder (not its parents) with permission bits 0777, the creation mask
    // cleared for the call. True when it was created or already is a folder.
    static bool createDirectory(const std::string& path);
    // The text before the last "/" when that slash stands at index 2 or later; otherwise the
    // path unchanged ("a/c" and "/c" come back as they are).
    static std::string getFileDirectory(const std::string& path);
    // True when the file can be opened for reading.
    static bool isFileExist(const std::string& path);
    // Creates the file, or truncates it to empty.
    static bool createFile(const std::string& path);
    // A regular file is deleted. A folder is emptied (sub-folders emptied and removed, regular
    // files deleted, other entries such as links left alone) and kept. False only when the folder
    // cannot be opened; a path that names nothing gives true.
    static bool removeDir(const std::string& path);
    // out := folder, a "/" unless the folder already ends with one, and the name.
    static void get_file_path(const std::string& folder, const std::string& name, std::string& out);
    // The entry itself (links are not followed) is a folder, respectively a regular file.
    static bool is_dir(const std::string& path);
    static bool is_file(const std::string& path);
    // The engine's writable folder (the game keeps nothing on shared storage).
    static std::string getStoragePath();
};
