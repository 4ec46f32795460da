/*
 * Keeps the fields of one parsed object group in members and answers lookups by name from them.
 */
#include "engine/tiled/TMXObjectGroup.h"

namespace engine {

TMXObjectGroup* TMXObjectGroup::create(const TMXObjectGroupInfo& info) {
    return createWithInit<TMXObjectGroup>(info);
}

bool TMXObjectGroup::init(const TMXObjectGroupInfo& info) {
    m_name = info.name;
    m_offset = info.offset;
    m_properties = info.properties;
    m_objects = info.objects;
    return true;
}

ValueMap TMXObjectGroup::getObject(const std::string& name) const {
    // Scans in file order, so the first of several objects with the same name wins. The result is
    // a copy; to change the group's own objects, go through getObjects().
    for (const Value& v : m_objects) {
        const ValueMap& obj = v.asValueMapRef();
        auto it = obj.find("name");
        if (it != obj.end() && it->second.asString() == name) return obj;
    }
    return ValueMap();
}

Value TMXObjectGroup::getProperty(const std::string& name) const {
    auto it = m_properties.find(name);
    return it == m_properties.end() ? Value::Null : it->second;
}

}  // namespace engine
