#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/ui/UITypes.h"

namespace engine {
namespace ui {

// The parsed form of a ".ExportJson" layout file (see assets/README.md, "Layouts"). Parsing is
// pure: no nodes are made, so it can be tested and fuzzed alone. LayoutReader builds widgets
// from it.

enum class WidgetKind { Widget, Layout, Button, CheckBox, Text, TextBMFont, ImageView, ScrollView };

// Where a child of the layout's root counts its position from, per axis (the "align" key):
// the design area (Center, the default) or an edge of the visible area.
enum class AlignX { Center, Left, Right };
enum class AlignY { Center, Bottom, Top };

// The kind's file name, which is also the widget's description text ("Button", ...).
const char* widgetKindName(WidgetKind kind);

struct PictureDesc {
    std::string name;  // file path or sprite-frame name; empty for none
    TextureResType resType = TextureResType::LOCAL;
    bool empty() const { return name.empty(); }
};

struct WidgetDesc {
    WidgetKind kind = WidgetKind::Widget;
    std::string name;
    int tag = -1;
    int z = 0;
    Vec2 position;
    AlignX alignX = AlignX::Center;  // read on the root's children only
    AlignY alignY = AlignY::Center;
    std::optional<Vec2> anchor;  // unset: the kind's default
    std::optional<Size> size;    // unset: the picture's or text's own size
    float scaleX = 1.f;
    float scaleY = 1.f;
    float rotation = 0.f;  // degrees, clockwise
    bool visible = true;
    bool enabled = true;
    std::optional<bool> touchEnabled;  // unset: the kind's default
    std::uint8_t opacity = 255;
    std::optional<Color3B> color;

    // Button: normal, pressed, disabled. CheckBox: box (picture), box pressed, box disabled, and
    // the mark (cross). ImageView: picture. Layout: background image (picture).
    PictureDesc picture;
    PictureDesc pressed;
    PictureDesc disabled;
    PictureDesc cross;

    // Text, TextBMFont (font is the .fnt file), Button (title).
    std::string text;
    std::string font;
    float fontSize = 0.f;  // 0: the widget's default
    std::optional<Color3B> textColor;

    bool selected = false;                  // CheckBox
    std::optional<Color4B> backgroundColor;  // Layout, ScrollView
    bool clipping = false;                   // Layout, ScrollView
    std::optional<Size> innerSize;           // ScrollView
    ScrollDirection direction = ScrollDirection::VERTICAL;
    bool bounce = false;

    std::vector<WidgetDesc> children;
};

struct LayoutDesc {
    Size designSize{640.f, 960.f};
    WidgetDesc root;
};

// Parses layout text. `source` names the file in log lines. Answers false (with a log line) when
// the text is no JSON object or has no "root" widget; fields of a wrong type, unknown kinds, an
// "align" that is not one or is not on a child of the root, and trees nested past kMaxDepth are
// logged and fall back to defaults. Positions are kept as written; LayoutPlacement places them.
class LayoutFormat {
public:
    static constexpr int kMaxDepth = 64;
    static bool parse(const std::string& text, const std::string& source, LayoutDesc& out);
};

}  // namespace ui
}  // namespace engine
