/*
 * Builds a node from one parsed tile layer and draws its grid cell by cell. initWithInfo copies
 * the tile ids, loads the textures the layer needs and sorts the tilesets, an order tilesetForGid
 * relies on when draw looks up each id. Cells are stored row by row from the top while node
 * positions run upwards, and getPositionAt converts between the two. An id can carry flip flags,
 * which kTMXGidMask strips before lookups.
 */
#include "engine/tiled/TMXLayer.h"

#include <algorithm>

#include "engine/render/Canvas.h"
#include "engine/render/TextureCache.h"

namespace engine {

TMXLayer* TMXLayer::create(const TMXLayerInfo& layer, const TMXMapInfo& map) {
    TMXLayer* l = new (std::nothrow) TMXLayer();
    if (l && l->initWithInfo(layer, map)) {
        // Handed to autorelease only after a successful init, so the delete below is the sole
        // release of a failed layer.
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool TMXLayer::initWithInfo(const TMXLayerInfo& layer, const TMXMapInfo& map) {
    if (!Node::init()) return false;
    m_name = layer.name;
    m_layerSize = Size(static_cast<float>(layer.width), static_cast<float>(layer.height));
    m_tileSize = map.tileSize;
    // The cell indexing below counts on width times height entries, in row order.
    m_gids = layer.gids;
    m_properties = layer.properties;
    setName(layer.name);
    setVisible(layer.visible);
    setOpacity(layer.opacity);
    // Tiled offsets are y down.
    setPosition(layer.offset.x, -layer.offset.y);
    setContentSize(Size(m_layerSize.width * m_tileSize.width, m_layerSize.height * m_tileSize.height));
    // Only the tilesets this layer uses are loaded.
    std::vector<bool> used(map.tilesets.size(), false);
    for (std::uint32_t gid : m_gids) {
        if ((gid & kTMXGidMask) == 0) continue;
        const TMXTilesetInfo* ts = map.tilesetForGid(gid);
        // Subtracting the start of the array turns the returned pointer into an index, so it must
        // point into map.tilesets.
        if (ts) used[static_cast<std::size_t>(ts - map.tilesets.data())] = true;
    }
    for (std::size_t i = 0; i < map.tilesets.size(); ++i) {
        Tileset t;
        t.info = map.tilesets[i];
        if (used[i] && !t.info.imagePath.empty()) {
            t.texture.reset(TextureCache::getInstance()->addImage(t.info.imagePath));
            if (t.texture) t.imageSize = t.texture->getContentSize();
        }
        // Unused tilesets are kept without a texture. Leaving them out would make tilesetForGid
        // assign their ids to the tileset before them.
        m_tilesets.push_back(std::move(t));
    }
    // Sorted only now, because used is indexed in the map's own order.
    std::sort(m_tilesets.begin(), m_tilesets.end(),
              [](const Tileset& a, const Tileset& b) { return a.info.firstGid < b.info.firstGid; });
    return true;
}

TMXLayer::~TMXLayer() = default;

// Gives the last tileset whose first id is not above gid. With first ids 1 and 101, id 100 belongs
// to the first and 101 to the second; an id below them all gives null.
const TMXLayer::Tileset* TMXLayer::tilesetForGid(std::uint32_t gid) const {
    gid &= kTMXGidMask;
    const Tileset* found = nullptr;
    for (const Tileset& t : m_tilesets) {
        if (t.info.firstGid > gid) break;
        found = &t;
    }
    return found;
}

std::uint32_t TMXLayer::getTileGIDAt(const Vec2& c) const {
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    // The sign is tested on the floats, since -0.5 would truncate to the valid column 0.
    if (c.x < 0.f || c.y < 0.f || x >= static_cast<int>(m_layerSize.width) || y >= static_cast<int>(m_layerSize.height))
        return 0u;
    return m_gids[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_layerSize.width) + x] & kTMXGidMask;
}

void TMXLayer::setTileGID(std::uint32_t gid, const Vec2& c) {
    const int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    if (c.x < 0.f || c.y < 0.f || x >= static_cast<int>(m_layerSize.width) || y >= static_cast<int>(m_layerSize.height))
        return;
    // Stored with its flip flags, which draw applies. No texture is loaded here, so an id from a
    // tileset unused at init draws nothing.
    m_gids[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_layerSize.width) + x] = gid;
}

Vec2 TMXLayer::getPositionAt(const Vec2& c) const {
    // Gives the cell's bottom-left corner: with 10 rows of height 32, row 0 is at y 288 and row 9
    // at 0.
    return Vec2(c.x * m_tileSize.width, (m_layerSize.height - 1.f - c.y) * m_tileSize.height);
}

Value TMXLayer::getProperty(const std::string& name) const {
    auto it = m_properties.find(name);
    return it == m_properties.end() ? Value::Null : it->second;
}

void TMXLayer::draw(Canvas* canvas, const AffineTransform& transform) {
    if (!canvas) return;
    const int w = static_cast<int>(m_layerSize.width);
    const int h = static_cast<int>(m_layerSize.height);
    const Color3B& c = getColor();
    const Color4B tint(c.r, c.g, c.b, getOpacity());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint32_t raw = m_gids[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x];
            if ((raw & kTMXGidMask) == 0) continue;
            const Tileset* ts = tilesetForGid(raw);
            if (!ts || !ts->texture) continue;
            const Rect source = ts->info.rectForGid(raw, ts->imageSize);
            // tilesetForGid has no upper limit, so an id past a tileset's last tile can give a
            // rectangle outside the image; such cells are skipped.
            if (source.getMaxX() > ts->imageSize.width || source.getMaxY() > ts->imageSize.height) continue;
            // A tile taller than the map's tiles stands on its cell's bottom edge.
            const Vec2 at = getPositionAt(Vec2(static_cast<float>(x), static_cast<float>(y)));
            canvas->drawTexture(ts->texture.get(), source, false, Rect(at, ts->info.tileSize), transform, tint,
                                BlendFunc::ALPHA_PREMULTIPLIED, (raw & kTMXFlippedHorizontally) != 0,
                                (raw & kTMXFlippedVertically) != 0);
        }
    }
}

}  // namespace engine
