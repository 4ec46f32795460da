/*
 * Turns layout text into a LayoutDesc tree without making any widgets. LayoutFormat::parse checks
 * the document and design size, then readWidget walks the widget objects recursively, using one
 * FieldReader per object. A field reader leaves its output untouched when the key is absent or its
 * value is rejected, so the defaults in WidgetDesc survive. Thus a bad field costs a log line,
 * while a missing root or unparsable text fails the whole parse.
 */
#include "engine/ui/LayoutFormat.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace engine {
namespace ui {

namespace {

using nlohmann::json;

// Coordinates beyond this are treated as malformed (they would overflow a float cast).
constexpr double kMaxCoordinate = 1e7;

// Pairs a kind with its name in the file. The table serves both directions, readWidget and
// widgetKindName, so a new WidgetKind needs a row here to be recognised by either.
struct KindName {
    WidgetKind kind;
    const char* name;
};
constexpr KindName kKinds[] = {
    {WidgetKind::Widget, "Widget"},       {WidgetKind::Layout, "Layout"},
    {WidgetKind::Button, "Button"},       {WidgetKind::CheckBox, "CheckBox"},
    {WidgetKind::Text, "Text"},           {WidgetKind::TextBMFont, "TextBMFont"},
    {WidgetKind::ImageView, "ImageView"}, {WidgetKind::ScrollView, "ScrollView"},
};

// Reads the fields of one widget object; logs each bad field once with its widget's name.
class FieldReader {
public:
    FieldReader(const json& obj, const std::string& source, const std::string& widget)
        : m_obj(obj), m_source(source), m_widget(widget) {}

    // Null means the key is absent. A key written with a JSON null still gives a pointer, so the
    // typed readers log it as bad. The pointer refers into the parsed document and lives no longer
    // than that.
    const json* find(const char* key) const {
        auto it = m_obj.find(key);
        return it == m_obj.end() ? nullptr : &*it;
    }

    // Only logs; the default stays because callers do not write their output on this path.
    void bad(const char* key, const char* expected) const {
        engine::log("LayoutReader: %s: widget \"%s\": \"%s\" is not %s; default used", m_source.c_str(),
                    m_widget.c_str(), key, expected);
    }

    // Writes out only on success and does not log, so callers can try another form first. The
    // range is tested on the double, before the cast: 1e7 passes, 2e7 does not. Static, because
    // parse uses it for the design size with no reader at hand.
    static bool toFloat(const json& v, float& out) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) return false;
        out = static_cast<float>(d);
        return true;
    }

    void readString(const char* key, std::string& out) const {
        if (const json* v = find(key)) {
            if (v->is_string()) out = v->get<std::string>();
            else bad(key, "a text");
        }
    }
    void readBool(const char* key, bool& out) const {
        if (const json* v = find(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else bad(key, "true or false");
        }
    }
    void readOptBool(const char* key, std::optional<bool>& out) const {
        if (const json* v = find(key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else bad(key, "true or false");
        }
    }
    void readInt(const char* key, int& out) const {
        if (const json* v = find(key)) {
            // The limits are compared as double before narrowing, so 3000000000 is logged instead
            // of wrapping. 2.0 is refused too, since it is stored as a floating-point number.
            if (v->is_number_integer() && v->get<double>() >= -2147483648.0 && v->get<double>() <= 2147483647.0)
                out = static_cast<int>(v->get<std::int64_t>());
            else bad(key, "a whole number");
        }
    }
    void readFloat(const char* key, float& out) const {
        if (const json* v = find(key)) {
            float f;
            if (toFloat(*v, f)) out = f;
            else bad(key, "a number");
        }
    }
    // Both numbers go through temporaries, so [10, "x"] changes neither output. False covers an
    // absent key as well as a bad value, but just the bad value is logged.
    bool readPair(const char* key, float& a, float& b) const {
        const json* v = find(key);
        if (!v) return false;
        float x, y;
        if (v->is_array() && v->size() == 2 && toFloat((*v)[0], x) && toFloat((*v)[1], y)) {
            a = x;
            b = y;
            return true;
        }
        bad(key, "a pair of numbers [a, b]");
        return false;
    }
    void readVec(const char* key, Vec2& out) const { readPair(key, out.x, out.y); }
    // Fills a local first, so the optional stays unset, meaning the kind's default, unless the
    // whole pair is good.
    void readOptVec(const char* key, std::optional<Vec2>& out) const {
        Vec2 p;
        if (readPair(key, p.x, p.y)) out = p;
    }
    void readOptSize(const char* key, std::optional<Size>& out) const {
        Size s;
        if (!readPair(key, s.width, s.height)) return;
        // Zero sides are allowed: [0, 50] is kept, while [-1, 50] is logged and leaves the size
        // unset.
        if (s.width < 0.f || s.height < 0.f) {
            bad(key, "a size with no negative side");
            return;
        }
        out = s;
    }
    void readScale(float& sx, float& sy) const {
        const json* v = find("scale");
        if (!v) return;
        float s;
        // A single number scales both axes: 2 gives 2 and 2, while [2, 1] gives 2 across and 1 up.
        // Anything else is logged once, by readPair.
        if (toFloat(*v, s)) {
            sx = sy = s;
            return;
        }
        float a, b;
        if (readPair("scale", a, b)) {
            sx = a;
            sy = b;
        }
    }
    // [r, g, b] or [r, g, b, a], each 0-255.
    bool readColorComponents(const char* key, int& n, std::uint8_t c[4]) const {
        // Components are written as they are checked, so [10, 20, 300] fills two entries and then
        // fails; c is meaningful only when the answer is true. With three components c[3] keeps
        // the caller's value.
        const json* v = find(key);
        if (!v) return false;
        if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
            bool ok = true;
            for (std::size_t i = 0; i < v->size(); ++i) {
                const json& e = (*v)[i];
                if (!e.is_number_integer() || e.get<double>() < 0 || e.get<double>() > 255) {
                    ok = false;
                    break;
                }
                c[i] = static_cast<std::uint8_t>(e.get<int>());
            }
            if (ok) {
                n = static_cast<int>(v->size());
                return true;
            }
        }
        bad(key, "a colour [r, g, b] or [r, g, b, a] of 0-255");
        return false;
    }
    void readColor3(const char* key, std::optional<Color3B>& out) const {
        int n = 0;
        std::uint8_t c[4] = {255, 255, 255, 255};
        if (readColorComponents(key, n, c)) out = Color3B(c[0], c[1], c[2]);
    }
    void readColor4(const char* key, std::optional<Color4B>& out) const {
        int n = 0;
        // The preset 255 is the alpha used when the file gives just [r, g, b], so such a colour is
        // opaque.
        std::uint8_t c[4] = {255, 255, 255, 255};
        if (readColorComponents(key, n, c)) out = Color4B(c[0], c[1], c[2], c[3]);
    }
    // "name" (a file) or {"name": ..., "resType": "local" | "plist"}.
    void readPicture(const char* key, PictureDesc& out) const {
        const json* v = find(key);
        if (!v) return;
        if (v->is_string()) {
            out.name = v->get<std::string>();
            out.resType = TextureResType::LOCAL;
            return;
        }
        if (v->is_object()) {
            auto name = v->find("name");
            auto type = v->find("resType");
            // An absent resType counts as local. An unknown one rejects the whole picture, name
            // included, so a frame name is not mistaken for a file.
            bool typeOk = type == v->end() ||
                          (type->is_string() && (*type == "local" || *type == "plist"));
            if (name != v->end() && name->is_string() && typeOk) {
                out.name = name->get<std::string>();
                out.resType = (type != v->end() && *type == "plist") ? TextureResType::PLIST : TextureResType::LOCAL;
                return;
            }
        }
        bad(key, "a picture (a file name, or {\"name\": ..., \"resType\": \"local\" or \"plist\"})");
    }
    // The words are matched exactly, case included; a rejected value leaves the direction set in
    // WidgetDesc, which is VERTICAL.
    void readDirection(ScrollDirection& out) const {
        const json* v = find("direction");
        if (!v) return;
        if (v->is_string()) {
            const std::string s = v->get<std::string>();
            if (s == "none") { out = ScrollDirection::NONE; return; }
            if (s == "vertical") { out = ScrollDirection::VERTICAL; return; }
            if (s == "horizontal") { out = ScrollDirection::HORIZONTAL; return; }
            if (s == "both") { out = ScrollDirection::BOTH; return; }
        }
        bad("direction", "\"none\", \"vertical\", \"horizontal\" or \"both\"");
    }
    // "center", or [x, y] with x "left", "center" or "right" and y "top", "center" or "bottom".
    // Only a child of the root (depth 1) is pinned; anywhere else the key is logged and dropped.
    void readAlign(int depth, AlignX& x, AlignY& y) const {
        const json* v = find("align");
        if (!v) return;
        if (depth != 1) {
            engine::log("LayoutReader: %s: widget \"%s\": \"align\" is read on the root's children only; ignored",
                        m_source.c_str(), m_widget.c_str());
            return;
        }
        if (v->is_string() && *v == "center") {
            x = AlignX::Center;
            y = AlignY::Center;
            return;
        }
        if (v->is_array() && v->size() == 2 && (*v)[0].is_string() && (*v)[1].is_string()) {
            // h holds the horizontal word and w the vertical one. Both must be valid before either
            // axis is set, so ["left", "middle"] leaves both centred.
            const std::string h = (*v)[0].get<std::string>();
            const std::string w = (*v)[1].get<std::string>();
            const bool hOk = h == "left" || h == "center" || h == "right";
            const bool wOk = w == "top" || w == "center" || w == "bottom";
            if (hOk && wOk) {
                x = h == "left" ? AlignX::Left : h == "right" ? AlignX::Right : AlignX::Center;
                y = w == "top" ? AlignY::Top : w == "bottom" ? AlignY::Bottom : AlignY::Center;
                return;
            }
        }
        bad("align", "\"center\" or [\"left\" | \"center\" | \"right\", \"top\" | \"center\" | \"bottom\"]");
    }

private:
    // References, not copies: the JSON object, source name and widget name must outlive the
    // reader. As m_widget refers to the name in the WidgetDesc, that name has to be settled before
    // anything is logged.
    const json& m_obj;
    const std::string& m_source;
    const std::string& m_widget;
};

// Fills out from one object and recurses into its children. The caller passes a fresh WidgetDesc,
// whose initial values are the defaults; depth is 0 for the root.
void readWidget(const json& obj, const std::string& source, int depth, WidgetDesc& out) {
    // Read ahead of the reader so that log lines can quote it. The contains test is required,
    // because operator[] on a const json must not be given a missing key.
    if (const json* n = obj.contains("name") ? &obj["name"] : nullptr; n && n->is_string())
        out.name = n->get<std::string>();
    FieldReader r(obj, source, out.name);
    if (obj.contains("name") && !obj["name"].is_string()) r.bad("name", "a text");

    if (const json* k = r.find("kind")) {
        bool known = false;
        if (k->is_string()) {
            for (const KindName& kn : kKinds) {
                // Exact match: "button" is not "Button" and ends up as a plain Widget with a log
                // line.
                if (*k == kn.name) {
                    out.kind = kn.kind;
                    known = true;
                }
            }
        }
        if (!known) r.bad("kind", "a known widget kind; a plain Widget is made");
    }
    r.readInt("tag", out.tag);
    r.readInt("z", out.z);
    r.readVec("position", out.position);
    r.readAlign(depth, out.alignX, out.alignY);
    r.readOptVec("anchor", out.anchor);
    r.readOptSize("size", out.size);
    r.readScale(out.scaleX, out.scaleY);
    r.readFloat("rotation", out.rotation);
    r.readBool("visible", out.visible);
    r.readBool("enabled", out.enabled);
    r.readOptBool("touchEnabled", out.touchEnabled);
    if (const json* v = r.find("opacity")) {
        if (v->is_number_integer() && v->get<double>() >= 0 && v->get<double>() <= 255)
            out.opacity = static_cast<std::uint8_t>(v->get<int>());
        else
            r.bad("opacity", "a whole number 0-255");
    }
    r.readColor3("color", out.color);
    r.readPicture("picture", out.picture);
    r.readPicture("pressed", out.pressed);
    r.readPicture("disabled", out.disabled);
    r.readPicture("cross", out.cross);
    r.readString("text", out.text);
    r.readString("font", out.font);
    r.readFloat("fontSize", out.fontSize);
    // readFloat accepts negative numbers, so the sign is checked here; 0 stands for the widget's
    // default size.
    if (out.fontSize < 0.f) {
        r.bad("fontSize", "a positive number");
        out.fontSize = 0.f;
    }
    r.readColor3("textColor", out.textColor);
    r.readBool("selected", out.selected);
    r.readColor4("backgroundColor", out.backgroundColor);
    r.readBool("clipping", out.clipping);
    r.readOptSize("innerSize", out.innerSize);
    r.readDirection(out.direction);
    r.readBool("bounce", out.bounce);

    const json* children = r.find("children");
    if (!children) return;
    if (!children->is_array()) {
        r.bad("children", "a list of widgets");
        return;
    }
    // Bounds the recursion, and with it the stack used by a deeply nested file. A widget at depth
    // 64 is still read, but its children are not, giving at most 65 levels with the root.
    if (depth >= LayoutFormat::kMaxDepth) {
        engine::log("LayoutReader: %s: widget \"%s\": nested deeper than %d levels; its children are dropped",
                    source.c_str(), out.name.c_str(), LayoutFormat::kMaxDepth);
        return;
    }
    out.children.reserve(children->size());
    for (const json& c : *children) {
        // Skipped entries leave no gap, so an index in out.children may differ from the index in
        // the file.
        if (!c.is_object()) {
            engine::log("LayoutReader: %s: widget \"%s\": a child is not a widget object; skipped", source.c_str(),
                        out.name.c_str());
            continue;
        }
        // The child is appended first and parsed in place. The reference from back() stays valid
        // because the nested call grows the child's own list, not this one.
        out.children.emplace_back();
        readWidget(c, source, depth + 1, out.children.back());
    }
}

}  // namespace

const char* widgetKindName(WidgetKind kind) {
    for (const KindName& kn : kKinds)
        if (kn.kind == kind) return kn.name;
    // Reached only for a kind with no row in kKinds.
    return "Widget";
}

bool LayoutFormat::parse(const std::string& text, const std::string& source, LayoutDesc& out) {
    // Clears a reused LayoutDesc, so nothing from an earlier parse remains, and a failed parse
    // leaves plain defaults.
    out = LayoutDesc();
    // No exceptions: a parse error gives a discarded value. The parser itself is not recursive.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::log("LayoutReader: %s: not a JSON layout object", source.c_str());
        return false;
    }
    auto root = doc.find("root");
    if (root == doc.end() || !root->is_object()) {
        engine::log("LayoutReader: %s: no \"root\" widget object", source.c_str());
        return false;
    }
    auto design = doc.find("designSize");
    if (design != doc.end()) {
        float w, h;
        // Both sides must be above zero, so [0, 960] is logged and the default size stays. A bad
        // design size does not fail the parse.
        if (design->is_array() && design->size() == 2 && FieldReader::toFloat((*design)[0], w) &&
            FieldReader::toFloat((*design)[1], h) && w > 0.f && h > 0.f)
            out.designSize = Size(w, h);
        else
            engine::log("LayoutReader: %s: \"designSize\" is not [width, height]; 640 x 960 used", source.c_str());
    }
    // Depth starts at 0 here, which makes the root's direct children depth 1, the level where
    // readAlign accepts its key.
    readWidget(*root, source, 0, out.root);
    return true;
}

}  // namespace ui
}  // namespace engine
