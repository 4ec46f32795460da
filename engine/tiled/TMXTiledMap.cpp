/*
 * Builds the node tree for a tiled map. Both ways in, a file or a text, first work out the folder
 * for relative image paths, then run TMXMapInfo::parse and hand the result to build, which makes
 * layer nodes and object groups from it. The parsed info is a local that ends with the init call,
 * so whatever must outlive it has to be taken over during build.
 */
#include "engine/tiled/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/tiled/TMXLayer.h"
#include "engine/tiled/TMXMapInfo.h"
#include "engine/tiled/TMXObjectGroup.h"

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    TMXTiledMap* m = new (std::nothrow) TMXTiledMap();
    if (m && m->initWithTMXFile(tmxFile)) {
        // Reached only after a successful init; a half-built map is deleted directly instead.
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& resourcePath) {
    TMXTiledMap* m = new (std::nothrow) TMXTiledMap();
    if (m && m->initWithXML(xml, resourcePath)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

TMXTiledMap::~TMXTiledMap() {
    // Balances the retain in build. The layers are not released here because they were added as
    // children.
    for (TMXObjectGroup* g : m_objectGroups) g->release();
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (!Node::init()) return false;
    FileUtils* files = FileUtils::getInstance();
    if (tmxFile.empty() || !files->isFileExist(tmxFile)) {
        engine::log("TMXTiledMap: map file \"%s\" not found", tmxFile.c_str());
        return false;
    }
    const std::size_t slash = tmxFile.find_last_of('/');
    // The slash stays in, as parse joins paths without adding one: "maps/a.tmx" gives "maps/", and
    // "a.tmx" gives an empty folder.
    const std::string dir = slash == std::string::npos ? std::string() : tmxFile.substr(0, slash + 1);
    TMXMapInfo info;
    if (!TMXMapInfo::parse(files->getStringFromFile(tmxFile), dir, tmxFile, info)) return false;
    return build(info);
}

bool TMXTiledMap::initWithXML(const std::string& xml, const std::string& resourcePath) {
    if (!Node::init()) return false;
    std::string dir = resourcePath;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    TMXMapInfo info;
    if (!TMXMapInfo::parse(xml, dir, "(map text)", info)) return false;
    return build(info);
}

bool TMXTiledMap::build(const TMXMapInfo& info) {
    m_mapSize = info.mapSize;
    m_tileSize = info.tileSize;
    m_orientation = info.orientation;
    m_properties = info.properties;
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setContentSize(Size(m_mapSize.width * m_tileSize.width, m_mapSize.height * m_tileSize.height));
    int z = 0;
    for (const TMXLayerInfo& l : info.layers) {
        // z rises with each layer added, so later layers in the file lie above earlier ones. A
        // layer that cannot be created is left out and uses up no z value.
        if (TMXLayer* layer = TMXLayer::create(l, info)) addChild(layer, z++);
    }
    for (const TMXObjectGroupInfo& g : info.objectGroups) {
        if (TMXObjectGroup* group = TMXObjectGroup::create(g)) {
            // The raw pointers in m_objectGroups do not hold a reference themselves; without this
            // the groups could be freed while the map still lists them.
            group->retain();
            m_objectGroups.push_back(group);
        }
    }
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (Node* child : getChildren()) {
        // Other nodes may be children of the map too, so the cast filters out those that are not
        // tile layers. With duplicate names the first child found is returned.
        if (auto* layer = dynamic_cast<TMXLayer*>(child); layer && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    for (TMXObjectGroup* g : m_objectGroups)
        if (g->getGroupName() == name) return g;
    return nullptr;
}

Value TMXTiledMap::getProperty(const std::string& name) const {
    auto it = m_properties.find(name);
    return it == m_properties.end() ? Value::Null : it->second;
}

}  // namespace engine
