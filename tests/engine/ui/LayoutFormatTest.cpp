/*
 * Parses widget layouts written as JSON into a tree of WidgetDesc and checks the fields that come
 * out. Fields that are not given keep a default or stay empty optionals. The tests follow three
 * levels of trouble: a document without a root object is refused, a bad field or child is logged
 * and left out while the rest loads, and nesting beyond a limit is cut off. LogCapture is created
 * before parsing so that the messages can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/ui/LayoutFormat.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Collects engine log lines for the life of a test.
class LogCapture {
public:
    LogCapture() {
        // The sink keeps `this` and appends to `lines`, so it must be removed when the object goes
        // out of scope.
        m_id = Log::addSink([this](const LogLine& l) { lines.push_back(l.text); });
    }
    ~LogCapture() { Log::removeSink(m_id); }
    bool contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    // The handle from addSink, needed to take out this sink and no other.
    int m_id;
};

TEST(LayoutFormat, ReadsEveryFieldOfAWidgetTree) {
    // The numbers differ from the defaults on purpose: had the reader ignored a field such as
    // visible, opacity or z, the check on it would fail.
    const char* text = R"({
      "format": "clinic-layout", "version": 1, "designSize": [640, 960],
      "root": {"kind": "Layout", "name": "root", "size": [640, 960], "touchEnabled": false,
               "backgroundColor": [10, 20, 30, 40], "clipping": true,
        "children": [
          {"kind": "Button", "name": "btn_home", "tag": 7, "z": 3, "position": [100, 200.5],
           "anchor": [0.5, 0], "size": [80, 60], "scale": [2, -1], "rotation": 45, "visible": false,
           "enabled": false, "opacity": 128, "color": [1, 2, 3],
           "picture": {"name": "btn_home.png", "resType": "plist"}, "pressed": "UI/pressed.png",
           "disabled": {"name": "UI/off.png"}, "text": "Go", "font": "fonts/a.ttf", "fontSize": 28,
           "textColor": [9, 8, 7]},
          {"kind": "CheckBox", "name": "cb", "selected": true, "picture": "box.png", "cross": "mark.png"},
          {"kind": "ScrollView", "name": "ScrollView", "innerSize": [900, 100], "direction": "horizontal",
           "bounce": true, "scale": 0.5,
           "children": [{"kind": "TextBMFont", "name": "n", "text": "1/6", "font": "fonts/mininumber_1.fnt"}]}
        ]}
    })";
    LayoutDesc d;
    ASSERT_TRUE(LayoutFormat::parse(text, "t", d));
    EXPECT_EQ(d.root.kind, WidgetKind::Layout);
    // Compared as an optional, so the check fails both for true and for a value that was never
    // set.
    EXPECT_EQ(d.root.touchEnabled, std::optional<bool>(false));
    EXPECT_EQ(*d.root.backgroundColor, Color4B(10, 20, 30, 40));
    EXPECT_TRUE(d.root.clipping);
    ASSERT_EQ(d.root.children.size(), 3u);

    const WidgetDesc& b = d.root.children[0];
    EXPECT_EQ(b.kind, WidgetKind::Button);
    EXPECT_EQ(b.name, "btn_home");
    EXPECT_EQ(b.tag, 7);
    EXPECT_EQ(b.z, 3);
    EXPECT_EQ(b.position, Vec2(100, 200.5f));
    EXPECT_EQ(*b.anchor, Vec2(0.5f, 0));
    EXPECT_EQ(*b.size, Size(80, 60));
    // A pair sets the two scales separately, and a negative one is allowed.
    EXPECT_EQ(b.scaleX, 2.f);
    EXPECT_EQ(b.scaleY, -1.f);
    EXPECT_EQ(b.rotation, 45.f);
    EXPECT_FALSE(b.visible);
    EXPECT_FALSE(b.enabled);
    EXPECT_EQ(b.opacity, 128);
    EXPECT_EQ(*b.color, Color3B(1, 2, 3));
    EXPECT_EQ(b.picture.name, "btn_home.png");
    // A picture is either a plain string or an object with a name. The resource type is LOCAL
    // unless the object says "plist", so the string for "pressed" and the object without resType
    // for "disabled" both come out as LOCAL.
    EXPECT_EQ(b.picture.resType, TextureResType::PLIST);
    EXPECT_EQ(b.pressed.name, "UI/pressed.png");
    EXPECT_EQ(b.pressed.resType, TextureResType::LOCAL);
    EXPECT_EQ(b.disabled.resType, TextureResType::LOCAL);
    EXPECT_EQ(b.text, "Go");
    EXPECT_EQ(b.font, "fonts/a.ttf");
    EXPECT_EQ(b.fontSize, 28.f);
    EXPECT_EQ(*b.textColor, Color3B(9, 8, 7));

    const WidgetDesc& cb = d.root.children[1];
    EXPECT_TRUE(cb.selected);
    EXPECT_EQ(cb.cross.name, "mark.png");
    // These stay empty because the check box does not mention them, which lets code that builds
    // the widget tell "not given" from a given value.
    EXPECT_FALSE(cb.anchor.has_value());
    EXPECT_FALSE(cb.touchEnabled.has_value());

    const WidgetDesc& sv = d.root.children[2];
    EXPECT_EQ(*sv.innerSize, Size(900, 100));
    EXPECT_EQ(sv.direction, ScrollDirection::HORIZONTAL);
    EXPECT_TRUE(sv.bounce);
    // A single number for "scale" applies to both axes.
    EXPECT_EQ(sv.scaleX, 0.5f);
    EXPECT_EQ(sv.scaleY, 0.5f);
    ASSERT_EQ(sv.children.size(), 1u);
    EXPECT_EQ(sv.children[0].kind, WidgetKind::TextBMFont);
    EXPECT_EQ(sv.children[0].text, "1/6");
}

TEST(LayoutFormat, KindNamesAreTheDescriptionTexts) {
    const std::pair<const char*, WidgetKind> kinds[] = {
        {"Widget", WidgetKind::Widget},       {"Layout", WidgetKind::Layout},
        {"Button", WidgetKind::Button},       {"CheckBox", WidgetKind::CheckBox},
        {"Text", WidgetKind::Text},           {"TextBMFont", WidgetKind::TextBMFont},
        {"ImageView", WidgetKind::ImageView}, {"ScrollView", WidgetKind::ScrollView},
    };
    for (const auto& k : kinds) {
        LayoutDesc d;
        // The root here has nothing but a kind, so format, version and design size may be left
        // out.
        ASSERT_TRUE(LayoutFormat::parse(std::string(R"({"root": {"kind": ")") + k.first + "\"}}", "t", d));
        EXPECT_EQ(d.root.kind, k.second) << k.first;
        // The name is also mapped back, which catches a kind that is spelled differently in the
        // two directions.
        EXPECT_STREQ(widgetKindName(k.second), k.first);
    }
}

TEST(LayoutFormat, DocumentsThatAreNoLayoutAreRefusedWithALogLine) {
    // Some texts are not JSON at all. The others are valid JSON but have no object under "root":
    // it is absent, a number or an array, or the document itself is an array or a string.
    const char* cases[] = {
        "",
        "not json",
        "{\"root\": {\"kind\": \"Layout\"",  // truncated
        "[1, 2]",
        "{}",
        "{\"root\": 3}",
        "{\"root\": [ {} ]}",
        "\"text\"",
    };
    for (const char* text : cases) {
        LogCapture log;
        LayoutDesc d;
        EXPECT_FALSE(LayoutFormat::parse(text, "UI/bad.ExportJson", d)) << text;
        // The name passed in as the second argument must appear in the message, since the caller
        // sees only false.
        EXPECT_TRUE(log.contains("UI/bad.ExportJson")) << text;
    }
}

// A field of the wrong shape is logged and left at its default; the rest of the widget loads.
TEST(LayoutFormat, BadFieldsFallBackToDefaults) {
    struct Case {
        const char* field;
        const char* json;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*check)(const WidgetDesc&);
    };
    // The values fail in different ways: wrong JSON type, wrong number of elements, a number too
    // large for a float or an int, a fraction where a whole number is needed, or a value out of
    // range such as opacity 300 or colour 256. No value is clamped or rounded: opacity goes back
    // to 255 and tag 1.5 becomes -1, not 1.
    const Case cases[] = {
        {"position", R"("position": [1])", [](const WidgetDesc& w) { EXPECT_EQ(w.position, Vec2()); }},
        {"position", R"("position": "1,2")", [](const WidgetDesc& w) { EXPECT_EQ(w.position, Vec2()); }},
        {"position", R"("position": [1e300, 2])", [](const WidgetDesc& w) { EXPECT_EQ(w.position, Vec2()); }},
        {"size", R"("size": [-5, 10])", [](const WidgetDesc& w) { EXPECT_FALSE(w.size.has_value()); }},
        {"tag", R"("tag": 1e12)", [](const WidgetDesc& w) { EXPECT_EQ(w.tag, -1); }},
        {"tag", R"("tag": 99999999999)", [](const WidgetDesc& w) { EXPECT_EQ(w.tag, -1); }},
        {"tag", R"("tag": 1.5)", [](const WidgetDesc& w) { EXPECT_EQ(w.tag, -1); }},
        {"opacity", R"("opacity": 300)", [](const WidgetDesc& w) { EXPECT_EQ(w.opacity, 255); }},
        {"color", R"("color": [1, 2, 256])", [](const WidgetDesc& w) { EXPECT_FALSE(w.color.has_value()); }},
        {"color", R"("color": [1, 2])", [](const WidgetDesc& w) { EXPECT_FALSE(w.color.has_value()); }},
        {"visible", R"("visible": 0)", [](const WidgetDesc& w) { EXPECT_TRUE(w.visible); }},
        {"picture", R"("picture": {"name": "a.png", "resType": "web"})",
         [](const WidgetDesc& w) { EXPECT_TRUE(w.picture.empty()); }},
        {"picture", R"("picture": 5)", [](const WidgetDesc& w) { EXPECT_TRUE(w.picture.empty()); }},
        {"direction", R"("direction": "diagonal")",
         [](const WidgetDesc& w) { EXPECT_EQ(w.direction, ScrollDirection::VERTICAL); }},
        {"fontSize", R"("fontSize": -3)", [](const WidgetDesc& w) { EXPECT_EQ(w.fontSize, 0.f); }},
        {"kind", R"("kind": "Slider")", [](const WidgetDesc& w) { EXPECT_EQ(w.kind, WidgetKind::Widget); }},
        {"children", R"("children": {"kind": "Button"})",
         [](const WidgetDesc& w) { EXPECT_TRUE(w.children.empty()); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        LayoutDesc d;
        // The good "text" field stands beside the bad one, so the check on "kept" shows that one
        // error does not stop the rest of the widget.
        std::string text = std::string(R"({"root": {"name": "w", "text": "kept", )") + c.json + "}}";
        ASSERT_TRUE(LayoutFormat::parse(text, "t", d)) << c.json;
        c.check(d.root);
        EXPECT_EQ(d.root.text, "kept") << c.json;
        // The field name is looked for with its quotes, so that "size" could not be matched by a
        // longer word.
        EXPECT_TRUE(log.contains(std::string("\"") + c.field + "\"")) << c.json;
    }
}

TEST(LayoutFormat, AlignPinsAChildOfTheRootToVisibleEdges) {
    struct Case {
        const char* json;
        AlignX x;
        AlignY y;
    };
    // A pair is always horizontal first, then vertical. The single word is allowed for "center",
    // where both axes are the same.
    const Case good[] = {
        {R"("center")", AlignX::Center, AlignY::Center},
        {R"(["left", "top"])", AlignX::Left, AlignY::Top},
        {R"(["right", "bottom"])", AlignX::Right, AlignY::Bottom},
        {R"(["center", "top"])", AlignX::Center, AlignY::Top},
        {R"(["left", "center"])", AlignX::Left, AlignY::Center},
    };
    for (const Case& c : good) {
        LogCapture log;
        LayoutDesc d;
        // The widget is a child of the root because alignment is read only at that level.
        const std::string text =
            std::string(R"({"root": {"children": [{"name": "b", "position": [60, 65], "align": )") + c.json + "}]}}";
        ASSERT_TRUE(LayoutFormat::parse(text, "t", d)) << c.json;
        ASSERT_EQ(d.root.children.size(), 1u);
        EXPECT_EQ(d.root.children[0].alignX, c.x) << c.json;
        EXPECT_EQ(d.root.children[0].alignY, c.y) << c.json;
        // Parsing only records the alignment; the position stays as written in the file.
        EXPECT_EQ(d.root.children[0].position, Vec2(60, 65)) << c.json;
        EXPECT_TRUE(log.lines.empty()) << c.json;
    }
    // Each is logged with the file and widget, and the child keeps to the design area.
    const char* bad[] = {R"("left")",          R"(["top", "left"])", R"(["left"])",
                         R"(["left", "top", "top"])", R"(["left", "middle"])", R"([1, 2])",
                         R"({"x": "left"})",   R"(true)"};
    for (const char* json : bad) {
        LogCapture log;
        LayoutDesc d;
        const std::string text =
            std::string(R"({"root": {"children": [{"name": "b", "position": [60, 65], "align": )") + json + "}]}}";
        ASSERT_TRUE(LayoutFormat::parse(text, "t.ExportJson", d)) << json;
        ASSERT_EQ(d.root.children.size(), 1u);
        // Nothing is taken over from a half-valid pair: ["left", "middle"] must not leave alignX
        // at Left.
        EXPECT_EQ(d.root.children[0].alignX, AlignX::Center) << json;
        EXPECT_EQ(d.root.children[0].alignY, AlignY::Center) << json;
        EXPECT_EQ(d.root.children[0].position, Vec2(60, 65)) << json;
        EXPECT_TRUE(log.contains("t.ExportJson: widget \"b\": \"align\" is not")) << json;
    }
}

TEST(LayoutFormat, AlignOnTheRootOrDeeperIsLoggedAndIgnored) {
    LogCapture log;
    LayoutDesc d;
    // The valid pairs stand one level too high and one level too low: on the root itself and on a
    // grandchild.
    ASSERT_TRUE(LayoutFormat::parse(R"({"root": {"name": "root", "align": ["left", "top"], "children": [
        {"name": "panel", "children": [{"name": "inner", "align": ["right", "bottom"]}]}]}})",
                                    "t", d));
    EXPECT_EQ(d.root.alignX, AlignX::Center);
    EXPECT_EQ(d.root.alignY, AlignY::Center);
    ASSERT_EQ(d.root.children.size(), 1u);
    ASSERT_EQ(d.root.children[0].children.size(), 1u);
    EXPECT_EQ(d.root.children[0].children[0].alignX, AlignX::Center);
    EXPECT_EQ(d.root.children[0].children[0].alignY, AlignY::Center);
    // Each misplaced entry has its own message with the widget's name, so both can be found in the
    // layout.
    EXPECT_TRUE(log.contains("widget \"root\": \"align\" is read on the root's children only"));
    EXPECT_TRUE(log.contains("widget \"inner\": \"align\" is read on the root's children only"));
}

TEST(LayoutFormat, ChildrenThatAreNoObjectsAreSkipped) {
    LogCapture log;
    LayoutDesc d;
    ASSERT_TRUE(LayoutFormat::parse(R"({"root": {"children": [1, {"name": "a"}, "x", {"name": "b"}]}})", "t", d));
    // The number and the string are left out without leaving gaps, and the two objects keep their
    // order.
    ASSERT_EQ(d.root.children.size(), 2u);
    EXPECT_EQ(d.root.children[0].name, "a");
    EXPECT_EQ(d.root.children[1].name, "b");
    EXPECT_TRUE(log.contains("skipped"));
}

TEST(LayoutFormat, DeepNestingIsCutAtTheDepthLimit) {
    // The text opens 5000 objects inside each other's "children" around an empty innermost one,
    // then closes them in step, so the JSON is valid and only its depth is unusual.
    std::string text = R"({"root": )";
    const int levels = 5000;
    for (int i = 0; i < levels; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < levels; ++i) text += "]}";
    text += "}";
    LogCapture log;
    LayoutDesc d;
    ASSERT_TRUE(LayoutFormat::parse(text, "t", d));
    int depth = 0;
    // Each level has one child, so following the first child reaches the bottom. The root itself
    // is not counted: a limit of 3 would leave the root and three levels below it.
    for (const WidgetDesc* w = &d.root; !w->children.empty(); w = &w->children[0]) ++depth;
    EXPECT_EQ(depth, LayoutFormat::kMaxDepth);
    // The parse still succeeds, so this message is the only sign that the lower levels are gone.
    EXPECT_TRUE(log.contains("nested deeper"));
}

}  // namespace
