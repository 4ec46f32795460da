#pragma once

#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/scene/Node.h"

namespace engine {

class TMXLayer;
class TMXObjectGroup;
struct TMXMapInfo;

// A tiled map (".tmx", orthogonal) as a node: one TMXLayer child per tile layer, in file order,
// and the object groups by name. Content size: map size in tiles times the tile size; anchor
// (0, 0). Game nodes may be added as children on top of the layers.
class TMXTiledMap : public Node {
public:
    // Null (with a log line) for a missing or malformed file.
    static TMXTiledMap* create(const std::string& tmxFile);
    // Map text; relative image paths start from `resourcePath` (a folder).
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& resourcePath);
    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& xml, const std::string& resourcePath);
    ~TMXTiledMap() override;

    // Tiles.
    const Size& getMapSize() const { return m_mapSize; }
    // Pixels.
    const Size& getTileSize() const { return m_tileSize; }
    const std::string& getMapOrientation() const { return m_orientation; }

    // Null when there is none of that name.
    TMXLayer* getLayer(const std::string& name) const;
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    // In file order (retained by the map).
    const std::vector<TMXObjectGroup*>& getObjectGroups() const { return m_objectGroups; }
    Value getProperty(const std::string& name) const;
    const ValueMap& getProperties() const { return m_properties; }

protected:
    TMXTiledMap() = default;

private:
    bool build(const TMXMapInfo& info);

    Size m_mapSize;
    Size m_tileSize;
    std::string m_orientation;
    ValueMap m_properties;
    std::vector<TMXObjectGroup*> m_objectGroups;  // retained
};

}  // namespace engine
