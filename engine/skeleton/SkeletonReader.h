#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct SkeletonReadResult {
    // Null when the text is not a valid skeleton file; `error` then says where and why.
    std::shared_ptr<const SkeletonFileData> data;
    std::string error;
    // Things skipped in a file that was read (unknown keys, timelines of unknown bones).
    std::vector<std::string> warnings;
};

// Reads our skeleton JSON format (see assets/README.md, "Skeletons"). Pure: no files, no log.
// Wrong types, out-of-range values, duplicate or dangling names and parent cycles reject the
// whole file; unknown keys and timelines or events of unknown bones are skipped with a warning.
SkeletonReadResult readSkeletonFile(const char* text, std::size_t length);
SkeletonReadResult readSkeletonFile(const std::string& text);

}  // namespace engine
