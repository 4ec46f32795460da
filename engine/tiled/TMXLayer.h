#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/tiled/TMXMapInfo.h"

namespace engine {

// One tile layer of a tiled map, drawn tile by tile from its tilesets' images (through the
// texture cache). Tile (0, 0) is the top-left tile; the layer's node space has its origin at the
// map's bottom-left corner, y up. A tile whose tileset image is missing draws nothing.
class TMXLayer : public Node {
public:
    static TMXLayer* create(const TMXLayerInfo& layer, const TMXMapInfo& map);
    bool initWithInfo(const TMXLayerInfo& layer, const TMXMapInfo& map);
    ~TMXLayer() override;

    const std::string& getLayerName() const { return m_name; }
    // Tiles.
    const Size& getLayerSize() const { return m_layerSize; }
    // Pixels.
    const Size& getMapTileSize() const { return m_tileSize; }
    // The gid (flip bits removed) at a tile coordinate; 0 outside the layer or for no tile.
    std::uint32_t getTileGIDAt(const Vec2& tileCoordinate) const;
    // Sets a tile (0 clears it); outside the layer does nothing.
    void setTileGID(std::uint32_t gid, const Vec2& tileCoordinate);
    // Lower-left corner of a tile in the layer's space.
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;
    Value getProperty(const std::string& name) const;
    const ValueMap& getProperties() const { return m_properties; }

    void draw(Canvas* canvas, const AffineTransform& transform) override;

protected:
    TMXLayer() = default;

private:
    struct Tileset {
        TMXTilesetInfo info;
        RefPtr<Texture2D> texture;  // null when the image is missing
        Size imageSize;
    };
    const Tileset* tilesetForGid(std::uint32_t gid) const;

    std::string m_name;
    Size m_layerSize;
    Size m_tileSize;
    std::vector<std::uint32_t> m_gids;  // row by row from the top, flip bits kept
    std::vector<Tileset> m_tilesets;    // sorted by first gid
    ValueMap m_properties;
};

}  // namespace engine
