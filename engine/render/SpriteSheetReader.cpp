#include "engine/render/SpriteSheetReader.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {

using tinyxml2::XMLElement;

// Sheets describe pictures of at most a few thousand pixels; larger numbers are damage.
constexpr double MAX_COORDINATE = 1e6;

// Parses a number list "{a,b}" or "{{a,b},{c,d}}": only braces, commas, blanks and numbers.
bool parseNumbers(const std::string& text, float* out, int expected) {
    int count = 0;
    const char* p = text.c_str();
    while (*p) {
        char ch = *p;
        if (ch == '{' || ch == '}' || ch == ',' || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double v = std::strtod(p, &end);
        if (end == p || !(std::fabs(v) <= MAX_COORDINATE) || count >= expected) return false;
        out[count++] = float(v);
        p = end;
    }
    return count == expected;
}

// The value element following <key>name</key> in a plist dict, or null.
const XMLElement* dictValue(const XMLElement* dict, const char* name) {
    for (const XMLElement* k = dict ? dict->FirstChildElement("key") : nullptr; k;
         k = k->NextSiblingElement("key")) {
        const char* text = k->GetText();
        if (text && std::string(text) == name) return k->NextSiblingElement();
    }
    return nullptr;
}

std::string stringValue(const XMLElement* e) {
    if (!e) return {};
    const char* t = e->GetText();
    return t ? std::string(t) : std::string();
}

bool boolValue(const XMLElement* e) {
    if (!e) return false;
    std::string n = e->Name();
    if (n == "true") return true;
    if (n == "false") return false;
    std::string t = stringValue(e);
    return t == "true" || t == "1" || t == "YES";
}

float numberValue(const XMLElement* e, float fallback) {
    if (!e) return fallback;
    std::string t = stringValue(e);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || !(std::fabs(v) <= MAX_COORDINATE)) return fallback;
    return float(v);
}

bool validGeometry(const SheetFrame& f) {
    return f.rect.size.width >= 0.f && f.rect.size.height >= 0.f && f.rect.origin.x >= 0.f &&
           f.rect.origin.y >= 0.f && f.sourceSize.width >= 0.f && f.sourceSize.height >= 0.f;
}

// Reads one frame dict in the given format; false when its geometry is unreadable.
bool readFrame(const XMLElement* d, int format, SheetFrame& f) {
    switch (format) {
    case 0: {
        float x = numberValue(dictValue(d, "x"), NAN), y = numberValue(dictValue(d, "y"), NAN);
        float w = numberValue(dictValue(d, "width"), NAN), h = numberValue(dictValue(d, "height"), NAN);
        float ox = numberValue(dictValue(d, "offsetX"), 0.f), oy = numberValue(dictValue(d, "offsetY"), 0.f);
        float ow = numberValue(dictValue(d, "originalWidth"), w);
        float oh = numberValue(dictValue(d, "originalHeight"), h);
        if (std::isnan(x) || std::isnan(y) || std::isnan(w) || std::isnan(h)) return false;
        f.rect = Rect(x, y, w, h);
        f.offset = Vec2(ox, oy);
        f.sourceSize = Size(std::fabs(ow), std::fabs(oh));
        f.rotated = false;
        return true;
    }
    case 1:
    case 2: {
        if (!parseSheetRect(stringValue(dictValue(d, "frame")), f.rect)) return false;
        const XMLElement* off = dictValue(d, "offset");
        if (off && !parseSheetPoint(stringValue(off), f.offset)) return false;
        const XMLElement* src = dictValue(d, "sourceSize");
        if (src) {
            if (!parseSheetSize(stringValue(src), f.sourceSize)) return false;
        } else {
            f.sourceSize = f.rect.size;
        }
        f.rotated = format == 2 && boolValue(dictValue(d, "rotated"));
        return true;
    }
    case 3: {
        if (!parseSheetRect(stringValue(dictValue(d, "textureRect")), f.rect)) return false;
        const XMLElement* off = dictValue(d, "spriteOffset");
        if (off && !parseSheetPoint(stringValue(off), f.offset)) return false;
        const XMLElement* src = dictValue(d, "spriteSourceSize");
        if (src) {
            if (!parseSheetSize(stringValue(src), f.sourceSize)) return false;
        } else {
            f.sourceSize = f.rect.size;
        }
        f.rotated = boolValue(dictValue(d, "textureRotated"));
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

bool parseSheetPoint(const std::string& text, Vec2& out) {
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    out = Vec2(v[0], v[1]);
    return true;
}

bool parseSheetSize(const std::string& text, Size& out) {
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    out = Size(v[0], v[1]);
    return true;
}

bool parseSheetRect(const std::string& text, Rect& out) {
    float v[4];
    if (!parseNumbers(text, v, 4)) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool readSpriteSheet(const char* xml, std::size_t length, SheetData& out, std::string& error) {
    out = SheetData();
    if (!xml || length == 0) {
        error = "empty file";
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml, length) != tinyxml2::XML_SUCCESS) {
        error = std::string("not XML: ") + (doc.ErrorStr() ? doc.ErrorStr() : "parse error");
        return false;
    }
    const XMLElement* root = doc.RootElement();
    if (root && std::string(root->Name()) == "plist") root = root->FirstChildElement("dict");
    if (!root || std::string(root->Name()) != "dict") {
        error = "no property-list dict";
        return false;
    }
    const XMLElement* frames = dictValue(root, "frames");
    if (!frames || std::string(frames->Name()) != "dict") {
        error = "no \"frames\" dict";
        return false;
    }
    const XMLElement* meta = dictValue(root, "metadata");
    if (meta) {
        out.format = int(numberValue(dictValue(meta, "format"), 0.f));
        out.textureFileName = stringValue(dictValue(meta, "realTextureFileName"));
        if (out.textureFileName.empty()) out.textureFileName = stringValue(dictValue(meta, "textureFileName"));
    }
    if (out.format < 0 || out.format > 3) {
        error = "unknown sheet format " + std::to_string(out.format);
        return false;
    }
    for (const XMLElement* k = frames->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        const XMLElement* d = k->NextSiblingElement();
        std::string name = stringValue(k);
        if (name.empty() || !d || std::string(d->Name()) != "dict") {
            log("SpriteFrameCache: frame \"%s\" has no dict, skipped", name.c_str());
            continue;
        }
        SheetFrame f;
        f.name = name;
        if (!readFrame(d, out.format, f) || !validGeometry(f)) {
            log("SpriteFrameCache: frame \"%s\" has unreadable geometry, skipped", name.c_str());
            continue;
        }
        out.frames.push_back(std::move(f));
    }
    return true;
}

bool readSpriteSheet(const std::string& xml, SheetData& out, std::string& error) {
    return readSpriteSheet(xml.data(), xml.size(), out, error);
}

}  // namespace engine
