#pragma once

#include <ftw.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"

namespace clinic_test {

// A fresh folder under /tmp for one test; removed (recursively) when the object goes.
class TempDir {
public:
    // `base` is an existing folder ending with "/".
    explicit TempDir(const std::string& base = "/tmp/") {
        std::string pattern = base + "clinic-store-XXXXXX";
        const char* made = ::mkdtemp(&pattern[0]);
        m_path = made ? std::string(made) + "/" : std::string();
    }
    ~TempDir() {
        if (!m_path.empty()) ::nftw(m_path.c_str(), &removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Ends with "/".
    const std::string& path() const { return m_path; }

private:
    static int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
        std::remove(path);
        return 0;
    }

    std::string m_path;
};

// Points the engine's writable folder at a fresh folder for the test's lifetime.
class WritableDir : public TempDir {
public:
    explicit WritableDir(const std::string& base = "/tmp/") : TempDir(base) {
        engine::FileUtils::getInstance()->setWritablePath(path());
    }
};

// The temporary files a save of `file` leaves in `folder` ("<file>.tmp<pid>"), by name.
inline std::vector<std::string> temporariesOf(const std::string& folder, const std::string& file) {
    std::vector<std::string> found;
    for (const auto& name : engine::FileUtils::getInstance()->listFiles(folder))
        if (name.compare(0, file.size() + 4, file + ".tmp") == 0) found.push_back(name);
    return found;
}

}  // namespace clinic_test
