/*
 * Turns the text of a tiled map into plain structs, in one pass over the children of the root
 * element. The header is checked first because the readers of tilesets, layers and object groups
 * take defaults and the pixel height from it. Numbers pass through helpers that log a bad value
 * and put a fallback in its place, so a single bad attribute seldom costs more than itself. A
 * reader that cannot use its element logs that and leaves it out, while a bad header ends the
 * parse. The two gid lookups at the end work on the finished structs and ignore flip bits.
 */
#include "engine/tiled/TMXMapInfo.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

using tinyxml2::XMLElement;

// Small enough that the cast in intAttr stays within int, and below 2^24, so whole numbers up to
// it are exact when stored as float.
constexpr double kMaxCoordinate = 1e7;

// A numeric attribute; `fallback` when absent or not a finite number in range (logged).
double numberAttr(const XMLElement* e, const char* name, double fallback, const std::string& source) {
    const char* text = e->Attribute(name);
    if (!text) return fallback;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // make a good number look bad.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // "12px" stops the scan at 'p' and is refused, as is an empty value. strtod also reads "inf"
    // and "nan", hence the isfinite test.
    if (end == text || (end && *end != '\0') || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
        engine::log("TMXTiledMap: %s: <%s %s=\"%s\"> is not a number; %g used", source.c_str(), e->Name(), name, text,
                    fallback);
        return fallback;
    }
    return v;
}

// The cast cuts toward zero, so "2.9" gives 2; numberAttr has already bounded the value.
int intAttr(const XMLElement* e, const char* name, int fallback, const std::string& source) {
    return static_cast<int>(numberAttr(e, name, fallback, source));
}

// A gid attribute (flip bits included); 0 when absent or malformed (logged).
std::uint32_t gidAttr(const XMLElement* e, const std::string& source) {
    const char* text = e->Attribute("gid");
    if (!text) return 0u;
    unsigned long long v = 0;
    // Digits are read here and not through numberAttr, whose limit is far below a gid with flip
    // bits. The loop ends once v passes 32 bits, so the 64-bit v cannot overflow. "4294967296" is
    // read to its end and refused by the last test below; a longer number also leaves digits
    // unread.
    const char* p = text;
    while (*p >= '0' && *p <= '9' && v <= 0xFFFFFFFFull) v = v * 10 + static_cast<unsigned>(*p++ - '0');
    if (p == text || *p != '\0' || v > 0xFFFFFFFFull) {
        engine::log("TMXTiledMap: %s: <%s gid=\"%s\"> is not a tile id; 0 used", source.c_str(), e->Name(), text);
        return 0u;
    }
    return static_cast<std::uint32_t>(v);
}

// Absent and empty come out the same. Where the difference matters, as for the map's orientation
// or an object's type, the caller tests Attribute() itself.
std::string textAttr(const XMLElement* e, const char* name) {
    const char* t = e->Attribute(name);
    return t ? std::string(t) : std::string();
}

// <properties><property name= value=/>...</properties>, values kept as text. A multi-line value
// may stand as the element's text instead of the attribute.
void readProperties(const XMLElement* owner, ValueMap& out) {
    // `out` is not cleared, so several <properties> blocks merge, and a later property replaces an
    // earlier one of the same name.
    for (const XMLElement* props = owner->FirstChildElement("properties"); props;
         props = props->NextSiblingElement("properties")) {
        for (const XMLElement* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
            const char* name = p->Attribute("name");
            if (!name) continue;
            const char* value = p->Attribute("value");
            // GetText() is null for an element without text, so a property with neither form of
            // value is kept as an empty text.
            if (!value) value = p->GetText();
            out[name] = Value(value ? value : "");
        }
    }
}

// The value 0 to 63 of a base64 digit, or -1 for another character. The subtractions rely on the
// letters being contiguous, as they are in ASCII.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard base64; whitespace is ignored, '=' ends the data. False on any other character.
bool decodeBase64(const char* text, std::vector<unsigned char>& out) {
    // `acc` collects 6 bits per digit and `bits` counts those not yet written. "AQAA" has the
    // digits 0, 16, 0, 0: after the second there are 12 bits, the top 8 give byte 1 and 4 stay
    // behind; the last two digits complete two zero bytes. Old high bits of `acc` are shifted out
    // or masked off, so it needs no clearing. Bits left over at the end are dropped.
    unsigned int acc = 0;
    int bits = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') break;
        int d = base64Digit(c);
        if (d < 0) return false;
        acc = (acc << 6) | static_cast<unsigned int>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<unsigned char>((acc >> bits) & 0xFFu));
        }
    }
    return true;
}

// Comma-separated gids; whitespace allowed around them.
bool decodeCsv(const char* text, std::vector<std::uint32_t>& out, std::size_t limit) {
    // "1,2," is accepted, since the end of text may follow a comma; "1,,2" and "1 2" are refused.
    // Empty text succeeds with no gids, which readLayerData then pads.
    const char* p = text;
    for (;;) {
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        if (*p == '\0') return true;
        if (*p < '0' || *p > '9') return false;
        unsigned long long v = 0;
        while (*p >= '0' && *p <= '9') {
            v = v * 10 + static_cast<unsigned>(*p - '0');
            // Tested after each digit, so v is at most 32 bits wide before the next multiplication
            // and cannot wrap.
            if (v > 0xFFFFFFFFull) return false;
            ++p;
        }
        // Stops the list from growing past the layer's size however long the text is; one gid too
        // many fails the whole layer.
        if (out.size() >= limit) return false;
        out.push_back(static_cast<std::uint32_t>(v));
        while (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t') ++p;
        if (*p == ',') ++p;
        else if (*p != '\0') return false;
    }
}

bool readLayerData(const XMLElement* data, TMXLayerInfo& layer, const std::string& source) {
    // readLayer has already checked that both sides are positive and that the product is within
    // the tile bounds, so neither the casts nor the multiplication can go wrong.
    const std::size_t count = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    const std::string encoding = textAttr(data, "encoding");
    const std::string compression = textAttr(data, "compression");
    // Must come before the encoding is looked at: compressed data is also base64 text, and its
    // decoded bytes would be taken for gids.
    if (!compression.empty()) {
        engine::log("TMXTiledMap: %s: layer \"%s\": %s-compressed data is not supported; layer skipped",
                    source.c_str(), layer.name.c_str(), compression.c_str());
        return false;
    }
    if (data->FirstChildElement("chunk")) {
        engine::log("TMXTiledMap: %s: layer \"%s\": chunked (infinite) data is not supported; layer skipped",
                    source.c_str(), layer.name.c_str());
        return false;
    }
    std::vector<std::uint32_t> gids;
    const char* text = data->GetText();
    if (encoding == "csv") {
        if (!decodeCsv(text ? text : "", gids, count)) {
            engine::log("TMXTiledMap: %s: layer \"%s\": malformed CSV data; layer skipped", source.c_str(),
                        layer.name.c_str());
            return false;
        }
    } else if (encoding == "base64") {
        std::vector<unsigned char> bytes;
        // Each gid takes four bytes, so a remainder means that the data is cut or damaged.
        if (!decodeBase64(text ? text : "", bytes) || bytes.size() % 4 != 0) {
            engine::log("TMXTiledMap: %s: layer \"%s\": malformed base64 data; layer skipped", source.c_str(),
                        layer.name.c_str());
            return false;
        }
        gids.reserve(bytes.size() / 4);
        // Gids are stored low byte first and put together by shifts, so the host's byte order does
        // not matter. Bytes 01 00 00 80 give 0x80000001: tile 1, flipped horizontally. Gids past
        // `count` are ignored here, while the CSV branch refuses them.
        for (std::size_t i = 0; i + 3 < bytes.size() && gids.size() < count; i += 4)
            gids.push_back(static_cast<std::uint32_t>(bytes[i]) | (static_cast<std::uint32_t>(bytes[i + 1]) << 8) |
                           (static_cast<std::uint32_t>(bytes[i + 2]) << 16) |
                           (static_cast<std::uint32_t>(bytes[i + 3]) << 24));
    } else if (encoding.empty()) {
        // A <tile> without a gid still takes its place in the list as 0, which keeps the tiles
        // after it in position.
        for (const XMLElement* t = data->FirstChildElement("tile"); t && gids.size() < count;
             t = t->NextSiblingElement("tile")) {
            gids.push_back(gidAttr(t, source));
        }
    } else {
        engine::log("TMXTiledMap: %s: layer \"%s\": unknown encoding \"%s\"; layer skipped", source.c_str(),
                    layer.name.c_str(), encoding.c_str());
        return false;
    }
    // No branch above yields more than `count` gids, so the resize only adds empty tiles. It
    // secures the size of width * height that TMXLayerInfo::gidAt relies on when it indexes
    // without a further check.
    if (gids.size() != count) {
        engine::log("TMXTiledMap: %s: layer \"%s\": %zu tiles for a %d x %d layer; the rest left empty",
                    source.c_str(), layer.name.c_str(), gids.size(), layer.width, layer.height);
        gids.resize(count, 0u);
    }
    layer.gids = std::move(gids);
    return true;
}

void readTileset(const XMLElement* e, const TMXMapInfo& map, const std::string& mapDir, const std::string& source,
                 std::vector<TMXTilesetInfo>& out) {
    TMXTilesetInfo ts;
    ts.name = textAttr(e, "name");
    double first = numberAttr(e, "firstgid", 1, source);
    // Gid 0 means no tile, so a tileset never starts below 1.
    ts.firstGid = (first < 1 || first > kTMXGidMask) ? 1u : static_cast<std::uint32_t>(first);
    if (e->Attribute("source")) {
        engine::log("TMXTiledMap: %s: external tileset \"%s\" is not supported; skipped", source.c_str(),
                    e->Attribute("source"));
        return;
    }
    // A missing tile size is taken from the map, which parse has checked to be positive before any
    // tileset is read.
    ts.tileSize = Size(static_cast<float>(numberAttr(e, "tilewidth", map.tileSize.width, source)),
                       static_cast<float>(numberAttr(e, "tileheight", map.tileSize.height, source)));
    ts.spacing = static_cast<float>(numberAttr(e, "spacing", 0, source));
    ts.margin = static_cast<float>(numberAttr(e, "margin", 0, source));
    // These conditions keep the column width in rectForGid, tile width plus spacing, above zero,
    // so that its division is valid.
    if (ts.tileSize.width <= 0.f || ts.tileSize.height <= 0.f || ts.spacing < 0.f || ts.margin < 0.f) {
        engine::log("TMXTiledMap: %s: tileset \"%s\" has no positive tile size; skipped", source.c_str(),
                    ts.name.c_str());
        return;
    }
    if (const XMLElement* img = e->FirstChildElement("image")) {
        ts.imageSource = textAttr(img, "source");
        // mapDir is empty or ends in '/', so joining is enough: "maps/" and "tiles.png" give
        // "maps/tiles.png". A path from the root is kept as it is.
        ts.imagePath = ts.imageSource.empty() || ts.imageSource[0] == '/' ? ts.imageSource : mapDir + ts.imageSource;
        ts.imageSize = Size(static_cast<float>(numberAttr(img, "width", 0, source)),
                            static_cast<float>(numberAttr(img, "height", 0, source)));
        if (ts.imageSize.width < 0.f || ts.imageSize.height < 0.f) ts.imageSize = Size();
    } else {
        engine::log("TMXTiledMap: %s: tileset \"%s\" has no image; its tiles draw nothing", source.c_str(),
                    ts.name.c_str());
    }
    // A tileset without an image is added too, so that its gids still resolve to it and not to the
    // tileset before it.
    out.push_back(std::move(ts));
}

bool readLayer(const XMLElement* e, const TMXMapInfo& map, const std::string& source, long long& tilesLeft,
               TMXLayerInfo& layer) {
    layer.name = textAttr(e, "name");
    layer.width = intAttr(e, "width", static_cast<int>(map.mapSize.width), source);
    layer.height = intAttr(e, "height", static_cast<int>(map.mapSize.height), source);
    // The product is formed in long long because two sides of up to ten million each would
    // overflow int.
    if (layer.width <= 0 || layer.height <= 0 ||
        static_cast<long long>(layer.width) * layer.height > TMXMapInfo::kMaxTilesPerLayer ||
        static_cast<long long>(layer.width) * layer.height > tilesLeft) {
        engine::log("TMXTiledMap: %s: layer \"%s\" is %d x %d tiles; layer skipped", source.c_str(),
                    layer.name.c_str(), layer.width, layer.height);
        return false;
    }
    // Taken from the budget shared by the map's layers before the data is read, so a layer dropped
    // later for bad data has still used its share.
    tilesLeft -= static_cast<long long>(layer.width) * layer.height;
    layer.visible = intAttr(e, "visible", 1, source) != 0;
    double opacity = numberAttr(e, "opacity", 1.0, source);
    opacity = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
    // Rounded, not cut: an opacity of 0.5 is 127.5 and becomes 128. The clamp above keeps the
    // result within a byte.
    layer.opacity = static_cast<std::uint8_t>(std::lround(opacity * 255.0));
    layer.offset = Vec2(static_cast<float>(numberAttr(e, "offsetx", 0, source)),
                        static_cast<float>(numberAttr(e, "offsety", 0, source)));
    readProperties(e, layer.properties);
    const XMLElement* data = e->FirstChildElement("data");
    if (!data) {
        // A layer without <data> is kept, filled with empty tiles, so its name and properties stay
        // available and gidAt has entries to read.
        layer.gids.assign(static_cast<std::size_t>(layer.width) * layer.height, 0u);
        return true;
    }
    return readLayerData(data, layer, source);
}

void readObjectGroup(const XMLElement* e, float mapPixelHeight, const std::string& source, TMXObjectGroupInfo& group) {
    group.name = textAttr(e, "name");
    group.offset = Vec2(static_cast<float>(numberAttr(e, "offsetx", 0, source)),
                        static_cast<float>(numberAttr(e, "offsety", 0, source)));
    readProperties(e, group.properties);
    for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
        ValueMap obj;
        obj["name"] = Value(textAttr(o, "name"));
        // Newer Tiled writes "class" where older versions wrote "type".
        obj["type"] = Value(o->Attribute("type") ? textAttr(o, "type") : textAttr(o, "class"));
        float x = static_cast<float>(numberAttr(o, "x", 0, source));
        float y = static_cast<float>(numberAttr(o, "y", 0, source));
        float w = static_cast<float>(numberAttr(o, "width", 0, source));
        float h = static_cast<float>(numberAttr(o, "height", 0, source));
        if (o->Attribute("id")) obj["id"] = Value(intAttr(o, "id", 0, source));
        // The file's (x, y) is the top-left corner with y down, except for tile objects, whose
        // (x, y) is already the bottom-left corner.
        if (o->Attribute("gid")) {
            // Without the flip bits the gid always fits a positive int.
            obj["gid"] = Value(static_cast<int>(gidAttr(o, source) & kTMXGidMask));
            y = mapPixelHeight - y;
        } else {
            // The height is subtracted as well, to get from the top edge to the bottom one. On a
            // map 320 pixels high, an object at y 64 with height 32 gets 320 - 64 - 32 = 224; a
            // tile object at y 64 gets 256.
            y = mapPixelHeight - y - h;
        }
        obj["x"] = Value(x);
        obj["y"] = Value(y);
        obj["width"] = Value(w);
        obj["height"] = Value(h);
        // Read into a map of their own and copied last, so where a key is shared the custom text
        // wins.
        ValueMap custom;
        readProperties(o, custom);
        for (auto& kv : custom) obj[kv.first] = std::move(kv.second);
        group.objects.emplace_back(std::move(obj));
    }
}

}  // namespace

Rect TMXTilesetInfo::rectForGid(std::uint32_t gid, const Size& imgSize) const {
    gid &= kTMXGidMask;
    // A gid below firstGid would wrap round in the unsigned subtraction further down and give a
    // huge index.
    if (gid < firstGid || tileSize.width <= 0.f || tileSize.height <= 0.f) return Rect::ZERO;
    // n columns have only n - 1 gaps, so one spacing is added to make the width divide evenly.
    // With 32-pixel tiles, margin 1, spacing 2 and an image 136 wide, usable is 136 and 136 / 34
    // gives 4 columns. For firstGid 1, gid 7 has index 6, so column 2, row 1, and its corner is at
    // (69, 35).
    const float usable = imgSize.width - 2.f * margin + spacing;
    int columns = static_cast<int>(std::floor(usable / (tileSize.width + spacing)));
    // An image narrower than a tile, or of unknown size, would give 0 columns and a division by
    // zero below.
    if (columns < 1) columns = 1;
    const std::uint32_t index = gid - firstGid;
    const float col = static_cast<float>(index % static_cast<std::uint32_t>(columns));
    const float row = static_cast<float>(index / static_cast<std::uint32_t>(columns));
    return Rect(margin + col * (tileSize.width + spacing), margin + row * (tileSize.height + spacing), tileSize.width,
                tileSize.height);
}

const TMXTilesetInfo* TMXMapInfo::tilesetForGid(std::uint32_t gid) const {
    // Flip bits sit above the id and would make a flipped tile compare greater than the firstGid
    // of every tileset.
    gid &= kTMXGidMask;
    if (gid == 0) return nullptr;
    const TMXTilesetInfo* best = nullptr;
    // Picks the highest firstGid that is not above the gid, so the order of the tilesets does not
    // matter. With first gids 1 and 65, gid 64 belongs to the first tileset and 65 to the second.
    // The returned pointer refers into `tilesets` and is valid only while that vector is
    // unchanged.
    for (const TMXTilesetInfo& ts : tilesets)
        if (ts.firstGid <= gid && (!best || ts.firstGid > best->firstGid)) best = &ts;
    return best;
}

bool TMXMapInfo::parse(const std::string& text, const std::string& mapDir, const std::string& source,
                       TMXMapInfo& out) {
    // Clears what an earlier parse left. After a failure `out` may hold part of the header, so
    // callers must go by the return value.
    out = TMXMapInfo();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::log("TMXTiledMap: %s: not an XML file (%s)", source.c_str(), doc.ErrorStr());
        return false;
    }
    const XMLElement* map = doc.FirstChildElement("map");
    if (!map) {
        engine::log("TMXTiledMap: %s: no <map> element", source.c_str());
        return false;
    }
    out.orientation = map->Attribute("orientation") ? textAttr(map, "orientation") : "orthogonal";
    if (out.orientation != "orthogonal")
        engine::log("TMXTiledMap: %s: %s maps are drawn as orthogonal", source.c_str(), out.orientation.c_str());
    out.mapSize = Size(static_cast<float>(intAttr(map, "width", 0, source)),
                       static_cast<float>(intAttr(map, "height", 0, source)));
    out.tileSize = Size(static_cast<float>(numberAttr(map, "tilewidth", 0, source)),
                        static_cast<float>(numberAttr(map, "tileheight", 0, source)));
    if (out.mapSize.width <= 0.f || out.mapSize.height <= 0.f || out.tileSize.width <= 0.f ||
        out.tileSize.height <= 0.f) {
        engine::log("TMXTiledMap: %s: the map has no positive size in tiles and tile size", source.c_str());
        return false;
    }
    // In double the product of the two floats is exact, so the comparison with the limit is too.
    if (static_cast<double>(out.mapSize.width) * out.mapSize.height > kMaxTilesPerLayer) {
        engine::log("TMXTiledMap: %s: the map is %g x %g tiles, more than %d", source.c_str(), out.mapSize.width,
                    out.mapSize.height, kMaxTilesPerLayer);
        return false;
    }
    readProperties(map, out.properties);
    const float mapPixelHeight = out.mapSize.height * out.tileSize.height;
    // Passed by reference to each readLayer call, so many layers that are fine one by one still
    // cannot exceed the total together.
    long long tilesLeft = kMaxTilesTotal;
    for (const XMLElement* e = map->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const char* name = e->Name();
        if (std::strcmp(name, "tileset") == 0) {
            // `out` supplies the map's defaults and also receives the result, which is why the
            // header fields must be filled before this loop.
            readTileset(e, out, mapDir, source, out.tilesets);
        } else if (std::strcmp(name, "layer") == 0) {
            TMXLayerInfo layer;
            if (readLayer(e, out, source, tilesLeft, layer)) out.layers.push_back(std::move(layer));
        } else if (std::strcmp(name, "objectgroup") == 0) {
            TMXObjectGroupInfo group;
            readObjectGroup(e, mapPixelHeight, source, group);
            out.objectGroups.push_back(std::move(group));
        }
    }
    return true;
}

}  // namespace engine
