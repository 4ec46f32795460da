#pragma once

#include <string>

#include "app/EncodedValues.h"
#include "engine/base/Value.h"

// Reads of the map's object properties and of the encoded counters, shared by the map's files.
namespace map_values {

inline int textAsInt(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : engine::Value::parseInt(it->second.asString());
}

inline float numberOf(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? 0.f : it->second.asFloat();
}

inline std::string textOf(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

inline int encodedInt(const char* key) {
    return engine::Value::parseInt(getIntEncoded(key, 0));
}

}  // namespace map_values
