/*
 * Finds resource files, splits off their folder and reads them whole.
 */
#include "engine/render/ResourcePath.h"

#include <cstdio>

#include "engine/storage/FileUtils.h"

namespace engine {

std::string resolveResourcePath(const std::string& path) {
    if (path.empty()) return {};
    return FileUtils::getInstance()->fullPathForFilename(path);
}

std::string resourceDirectory(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // "ui/a.png" gives "ui/", ready for another file name to be appended.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool readResourceFile(const std::string& fullPath, std::string& out) {
    out.clear();
    std::FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end and on an error; after an error `out` may hold part of the
    // file.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace engine
