#pragma once

#include <string>

namespace engine {

// Where the render classes find their files: an absolute path as given, else the asset
// search paths. Empty when the file does not exist.
std::string resolveResourcePath(const std::string& path);
// The folder part of a path, with its trailing '/' (empty when there is none).
std::string resourceDirectory(const std::string& path);
bool readResourceFile(const std::string& fullPath, std::string& out);

}  // namespace engine
