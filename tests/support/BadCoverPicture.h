#pragma once

#include <string>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "tests/engine/storage/TempDir.h"

namespace clinic_test {

// While it lives, "ui_loading.jpg" (the loading cover's picture) is a file that no decoder takes:
// a JPEG start and nothing a picture is made of, found before the asset pack's own.
class BadCoverPicture {
public:
    BadCoverPicture() {
        auto* files = engine::FileUtils::getInstance();
        m_paths = files->getSearchPaths();
        m_written = files->writeStringToFile("\xff\xd8\xff\xe0 not the rest of a picture", m_dir.path() + "ui_loading.jpg");
        files->addSearchPath(m_dir.path(), true);
    }
    ~BadCoverPicture() { engine::FileUtils::getInstance()->setSearchPaths(m_paths); }
    BadCoverPicture(const BadCoverPicture&) = delete;
    BadCoverPicture& operator=(const BadCoverPicture&) = delete;

    bool written() const { return m_written; }

private:
    TempDir m_dir;
    std::vector<std::string> m_paths;
    bool m_written = false;
};

}  // namespace clinic_test
