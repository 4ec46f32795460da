#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/placeholders/Manifest.h"
#include "tools/placeholders/Raster.h"

namespace placeholders {

// One generated file, its path relative to the output folder.
struct Output {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

struct SheetLayout {
    struct Placement {
        int x = 0, y = 0;  // top-left corner in the texture, pixels
    };
    int width = 0;
    int height = 0;
    std::vector<Placement> placements;  // in the order of the frames
};

// Shelf packing, tallest frames first, 2 pixels apart. Deterministic. Fails (false) when the
// sheet would exceed kMaxPictureSide.
bool packSheet(const std::vector<PictureSpec>& frames, SheetLayout& layout);

// Makes every file the manifests list, in memory. A path listed twice keeps its first
// definition (the manifests' order) and the later one is reported. Without a font, pictures have
// no labels and bitmap fonts are reported and skipped. `threads` pictures are painted at once.
std::vector<Output> generate(const std::vector<Manifest>& manifests, const Font* font, int threads,
                             std::vector<Diagnostic>& diagnostics);

// Name of the file in the output folder listing what the last run wrote.
extern const char* const kListFileName;

// Writes the outputs under `outDir`, replacing only files whose bytes changed (through a
// temporary file and a rename), and removes files that the previous run listed but this one
// does not make. Returns false on a write error.
bool writeOutputs(const std::string& outDir, const std::vector<Output>& outputs,
                  std::vector<Diagnostic>& diagnostics);

}  // namespace placeholders
