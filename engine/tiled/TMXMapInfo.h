#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace engine {

// The parsed form of a ".tmx" tiled map (orthogonal maps; XML with CSV, uncompressed base64 or
// per-tile layer data). Parsing is pure: no nodes or textures are made, so it can be tested and
// fuzzed alone. TMXTiledMap builds the node tree from it.

// Flip bits that Tiled stores in the top of a gid.
constexpr std::uint32_t kTMXFlippedHorizontally = 0x80000000u;
constexpr std::uint32_t kTMXFlippedVertically = 0x40000000u;
constexpr std::uint32_t kTMXFlippedDiagonally = 0x20000000u;
constexpr std::uint32_t kTMXGidMask = 0x1FFFFFFFu;

struct TMXTilesetInfo {
    std::string name;
    std::uint32_t firstGid = 1;
    Size tileSize;
    float spacing = 0.f;  // pixels between tiles in the image
    float margin = 0.f;   // pixels around the tiles
    std::string imageSource;  // as written in the file, relative to the map's folder
    std::string imagePath;    // the map's folder joined with imageSource
    Size imageSize;           // from the file; 0 when not given

    // Rectangle of a tile in the image, in pixels from the image's top-left corner. `imageSize`
    // is the actual image size (the file's own when given).
    Rect rectForGid(std::uint32_t gid, const Size& imageSize) const;
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;   // tiles
    int height = 0;  // tiles
    // width * height gids, row by row from the top row; 0 is no tile. Flip bits are kept.
    std::vector<std::uint32_t> gids;
    bool visible = true;
    std::uint8_t opacity = 255;
    Vec2 offset;  // pixels, y down as in the file
    ValueMap properties;

    std::uint32_t gidAt(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0u : gids[static_cast<std::size_t>(y) * width + x];
    }
};

struct TMXObjectGroupInfo {
    std::string name;
    Vec2 offset;
    ValueMap properties;
    // One ValueMap per object, in file order: "name", "type" (texts), "x", "y", "width", "height"
    // (floats, map pixels; (x, y) is the lower-left corner with y up from the map's bottom edge),
    // "id" and "gid" when present, and each custom property (text).
    ValueVector objects;
};

struct TMXMapInfo {
    // Bounds that keep a hostile file from taking all memory.
    static constexpr int kMaxTilesPerLayer = 1 << 22;
    static constexpr long long kMaxTilesTotal = 1 << 23;

    std::string orientation = "orthogonal";
    Size mapSize;   // tiles
    Size tileSize;  // pixels
    ValueMap properties;
    std::vector<TMXTilesetInfo> tilesets;
    std::vector<TMXLayerInfo> layers;
    std::vector<TMXObjectGroupInfo> objectGroups;

    // The tileset that owns a gid (flip bits ignored), or null.
    const TMXTilesetInfo* tilesetForGid(std::uint32_t gid) const;

    // Parses map text. `mapDir` is the folder that relative image paths start from ("" or ending in
    // '/'); `source` names the file in log lines. Answers false with a log line for text that is
    // no map (bad XML, no <map>, no positive map and tile sizes, a map over kMaxTilesPerLayer).
    // A layer with compressed or unreadable data, or past the tile bounds, is logged and skipped;
    // an external tileset is logged and skipped.
    static bool parse(const std::string& text, const std::string& mapDir, const std::string& source,
                      TMXMapInfo& out);
};

}  // namespace engine
