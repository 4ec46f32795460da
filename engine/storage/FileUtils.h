#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

// File access of the engine: asset lookup over search paths, whole-file reads, and the
// process's writable folder. Safe to call from any thread (async loaders read through it).
//
// Asset names are relative paths ("Levels/Level_info.csv") looked up in the search paths in
// order: by default the source asset folder first, then the generated one. Absolute paths pass
// through unchanged.
class FileUtils {
public:
    static FileUtils* getInstance();
    // Drops the instance; the next getInstance() starts again from the defaults.
    static void destroyInstance();

    // Folders searched for relative names, first match wins. Empty entries are ignored.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // Full path of a regular file: an absolute path that exists is returned as it is, a relative
    // name is looked up in the search paths. Empty text when nothing is found.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    // A folder given absolute, or relative to one of the search paths.
    bool isDirectoryExist(const std::string& path) const;
    static bool isAbsolutePath(const std::string& path);

    // The whole file as raw bytes (through FileIO); empty when missing or unreadable.
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // A property-list file (see ValueFile.h) whose top is a dict, or an array. A missing file,
    // one that does not read, or a top of the other kind is logged and gives an empty container.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

    // The folder where the game may write, ending with "/". Defaults to
    // $XDG_DATA_HOME/wrenna-clinic/ or ~/.local/share/wrenna-clinic/; created on first use.
    std::string getWritablePath() const;
    // Tests and the host point it elsewhere; the folder is created (with its parents).
    void setWritablePath(const std::string& path);

    // Writing: a relative path is taken inside the writable folder. Writes are atomic
    // (FileIO::writeFile): the data goes to a temporary file beside the target, which then
    // replaces it, so a crash leaves either the old file or the new one.
    bool writeStringToFile(const std::string& data, const std::string& path) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // Replaces the destination if it exists.
    bool renameFile(const std::string& from, const std::string& to) const;
    // Creates the folder and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;

    // Entry names of a folder, sorted, without "." and ".."; sub-folders end with "/". A relative
    // folder merges the entries found under every search path.
    std::vector<std::string> listFiles(const std::string& dir) const;

private:
    FileUtils();
    std::string resolveWritePath(const std::string& path) const;
    std::string defaultWritablePath() const;

    mutable std::mutex m_mutex;
    std::vector<std::string> m_searchPaths;  // each ends with "/"
    mutable std::string m_writablePath;      // computed on first use unless set
};

}  // namespace engine
