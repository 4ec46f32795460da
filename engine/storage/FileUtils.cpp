/*
 * Resolves relative names against an ordered list of folders for reading and against one writable
 * folder for writing, then leaves whole-file work to FileIO and the property-list reader. Lookups
 * go through fullPathForFilename, where the first folder holding a regular file wins, while
 * writes, renames and removals go through resolveWritePath. m_mutex guards the search paths and
 * the writable path, and is held just long enough to copy or change them, so file system calls run
 * outside it. The shared instance has a mutex of its own.
 */
#include "engine/storage/FileUtils.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/base/Log.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/ValueFile.h"

namespace engine {
namespace {

// Owned here and guarded by s_instanceMutex. Pointers handed out by getInstance() dangle once
// destroyInstance() has run.
FileUtils* s_instance = nullptr;
std::mutex s_instanceMutex;

// Lets callers join folder and name by plain concatenation: "a" becomes "a/" and "a/" stays. Empty
// text stays empty, because adding a slash would turn it into the root folder.
std::string withSlash(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + "/";
}

// stat() follows symbolic links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Adds to the set instead of replacing it, so calls for several folders merge into one sorted list
// without duplicates. A folder that does not open adds nothing.
void listInto(const std::string& dir, std::set<std::string>& names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // A link to a folder gets the slash too, while an entry that stat() cannot follow is
        // listed as a plain name.
        names.insert(isFolder(withSlash(dir) + name) ? name + "/" : name);
    }
    ::closedir(d);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) s_instance = new FileUtils();
    return s_instance;
}

void FileUtils::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    delete s_instance;
    s_instance = nullptr;
}

FileUtils::FileUtils() {
    m_searchPaths.push_back(withSlash(CLINIC_ASSETS_DIR));
    m_searchPaths.push_back(withSlash(CLINIC_GEN_ASSETS_DIR));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searchPaths.clear();
    for (const auto& p : paths) {
        if (!p.empty()) m_searchPaths.push_back(withSlash(p));
    }
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string p = withSlash(path);
    // The comparison runs on the slashed form, so "x" and "x/" are the same entry. A folder
    // already listed keeps its place, even when front is true.
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), p) != m_searchPaths.end()) return;
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), p);
    } else {
        m_searchPaths.push_back(p);
    }
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_searchPaths;
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : std::string();
    // Iterates over a copy, so the lock is not held during the stat() calls and another thread may
    // change the list meanwhile.
    for (const auto& dir : getSearchPaths()) {
        std::string full = dir + filename;
        if (isRegularFile(full)) return full;
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) return false;
    if (isAbsolutePath(path)) return isFolder(path);
    for (const auto& dir : getSearchPaths()) {
        if (isFolder(dir + path)) return true;
    }
    return false;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string full = fullPathForFilename(filename);
    std::string bytes;
    // An empty result can mean a missing file, a failed read or a file of zero bytes; callers
    // cannot tell these apart.
    if (full.empty() || FileIO::readFile(full, bytes) != FileIO::ReadResult::Read) return {};
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<unsigned char> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

namespace {

// The file's top value, or null (logged) when it is missing, does not read or is of another kind.
Value readValueFileOfType(const FileUtils& files, const std::string& filename, Value::Type type) {
    const std::string text = files.getStringFromFile(filename);
    // A file of zero bytes ends here too and is logged like a missing one.
    if (text.empty()) {
        log("FileUtils: no value file %s", filename.c_str());
        return Value();
    }
    std::string error;
    Value value = readValueFile(text.data(), text.size(), error);
    if (value.isNull()) {
        log("FileUtils: value file %s does not read: %s", filename.c_str(), error.c_str());
        return Value();
    }
    if (value.getType() != type) {
        // Two names are enough, since readValueFile gives a dict or an array whenever its result
        // is not null.
        log("FileUtils: value file %s holds %s at its top", filename.c_str(),
            value.getType() == Value::Type::MAP ? "a dict" : "an array");
        return Value();
    }
    return value;
}

}  // namespace

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    Value value = readValueFileOfType(*this, filename, Value::Type::MAP);
    // The container is moved out of the local value, which is about to be destroyed, instead of
    // being copied.
    return value.isNull() ? ValueMap() : std::move(value.asValueMapRef());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    Value value = readValueFileOfType(*this, filename, Value::Type::VECTOR);
    return value.isNull() ? ValueVector() : std::move(value.asValueVectorRef());
}

// Takes the environment variables only when they hold absolute paths, so the result does not
// depend on the current folder. With XDG_DATA_HOME unset and HOME as "/home/u" it gives
// "/home/u/.local/share/wrenna-clinic/". The last resort carries the user id to keep the folders
// of different users apart.
std::string FileUtils::defaultWritablePath() const {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "wrenna-clinic/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withSlash(home) + ".local/share/wrenna-clinic/";
    return "/tmp/wrenna-clinic-" + std::to_string(::getuid()) + "/";
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_writablePath.empty()) {
            m_writablePath = defaultWritablePath();
            path = m_writablePath;
        } else {
            return m_writablePath;
        }
    }
    // Reached only by the call that chose the default; later calls return the stored path without
    // trying to create the folder again. The lock is already released here.
    if (!createDirectory(path)) log("FileUtils: cannot create the writable folder %s", path.c_str());
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    if (path.empty()) return;
    std::string p = withSlash(path);
    // Done before locking, because createDirectory can reach getWritablePath, which takes the same
    // non-recursive mutex.
    if (!createDirectory(p)) log("FileUtils: cannot create the writable folder %s", p.c_str());
    std::lock_guard<std::mutex> lock(m_mutex);
    m_writablePath = p;
}

std::string FileUtils::resolveWritePath(const std::string& path) const {
    // Empty text is passed back so that callers can refuse it; joined to the folder, it would name
    // the writable folder itself.
    if (path.empty() || isAbsolutePath(path)) return path;
    return getWritablePath() + path;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& path) const {
    std::string full = resolveWritePath(path);
    if (full.empty()) return false;
    return FileIO::writeFile(full, data.data(), data.size());
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& path) const {
    std::string full = resolveWritePath(path);
    if (full.empty()) return false;
    return FileIO::writeFile(full, data.data(), data.size());
}

// unlink() does not remove folders, and a file that is already gone gives false.
bool FileUtils::removeFile(const std::string& path) const {
    std::string full = resolveWritePath(path);
    return !full.empty() && ::unlink(full.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    std::string a = resolveWritePath(from);
    std::string b = resolveWritePath(to);
    return !a.empty() && !b.empty() && FileIO::rename(a, b) == 0;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string full = isAbsolutePath(path) ? path : resolveWritePath(path);
    // Each prefix that ends at a "/", then the whole path.
    for (std::size_t pos = 1; pos <= full.size(); ++pos) {
        if (pos < full.size() && full[pos] != '/') continue;
        std::string prefix = full.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // mkdir() also reports EEXIST when a plain file has that name, so success is decided by what
    // is there now.
    return isFolder(full);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) const {
    std::set<std::string> names;
    if (isAbsolutePath(dir)) {
        listInto(dir, names);
    } else {
        // An empty dir lists the search folders themselves. A name found under several of them
        // appears once.
        for (const auto& base : getSearchPaths()) listInto(base + dir, names);
    }
    return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace engine
