#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/tiled/TMXMapInfo.h"

namespace engine {

// The objects of one object group of a tiled map, each a property map (see TMXObjectGroupInfo:
// "name", "type", "x", "y", "width", "height" with (x, y) the lower-left corner in map pixels,
// y up, plus the custom properties as texts).
class TMXObjectGroup : public Ref {
public:
    static TMXObjectGroup* create(const TMXObjectGroupInfo& info);
    bool init(const TMXObjectGroupInfo& info);

    const std::string& getGroupName() const { return m_name; }
    const Vec2& getPositionOffset() const { return m_offset; }
    // In file order.
    ValueVector& getObjects() { return m_objects; }
    const ValueVector& getObjects() const { return m_objects; }
    // The first object of that name; an empty map when there is none.
    ValueMap getObject(const std::string& name) const;
    // A group property; Value::Null when absent.
    Value getProperty(const std::string& name) const;
    const ValueMap& getProperties() const { return m_properties; }

    TMXObjectGroup() = default;

private:
    std::string m_name;
    Vec2 m_offset;
    ValueMap m_properties;
    ValueVector m_objects;
};

}  // namespace engine
