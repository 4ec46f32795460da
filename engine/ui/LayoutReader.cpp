/*
 * Turns layout text into a tree of widgets. The file entry point reads the text and the string one
 * parses it, then widgetFromLayout builds the root, places it and pins its direct children to the
 * visible edges. Deeper levels come from widgetFromDesc, which recurses with positions as written.
 * Both builders use makeConfigured for a single widget, and that uses makeWidget for what depends
 * on the kind. A root that cannot be made gives null; a child that cannot be made is left out.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFormat.h"
#include "engine/ui/LayoutPlacement.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace engine {
namespace ui {

namespace {

// Creates the widget for the kind and applies the fields that kind interprets itself. A missing
// colour, an empty picture or font name, or a font size of 0 is skipped, so the widget's own
// default stays.
Widget* makeWidget(const WidgetDesc& d) {
    switch (d.kind) {
        case WidgetKind::Layout: {
            Layout* l = Layout::create();
            if (!l) return nullptr;
            if (d.backgroundColor) {
                l->setBackGroundColor(Color3B(d.backgroundColor->r, d.backgroundColor->g, d.backgroundColor->b));
                l->setBackGroundColorOpacity(d.backgroundColor->a);
            }
            if (!d.picture.empty()) l->setBackGroundImage(d.picture.name, d.picture.resType);
            l->setClippingEnabled(d.clipping);
            return l;
        }
        case WidgetKind::ScrollView: {
            ScrollView* s = ScrollView::create();
            if (!s) return nullptr;
            if (d.backgroundColor) {
                s->setBackGroundColor(Color3B(d.backgroundColor->r, d.backgroundColor->g, d.backgroundColor->b));
                s->setBackGroundColorOpacity(d.backgroundColor->a);
            }
            if (!d.picture.empty()) s->setBackGroundImage(d.picture.name, d.picture.resType);
            s->setDirection(d.direction);
            s->setBounceEnabled(d.bounce);
            return s;
        }
        case WidgetKind::Button: {
            Button* b = Button::create();
            if (!b) return nullptr;
            if (!d.picture.empty()) b->loadTextureNormal(d.picture.name, d.picture.resType);
            if (!d.pressed.empty()) b->loadTexturePressed(d.pressed.name, d.pressed.resType);
            if (!d.disabled.empty()) b->loadTextureDisabled(d.disabled.name, d.disabled.resType);
            if (!d.font.empty()) b->setTitleFontName(d.font);
            if (d.fontSize > 0.f) b->setTitleFontSize(d.fontSize);
            if (d.textColor) b->setTitleColor(*d.textColor);
            if (!d.text.empty()) b->setTitleText(d.text);
            return b;
        }
        case WidgetKind::CheckBox: {
            CheckBox* c = CheckBox::create();
            if (!c) return nullptr;
            if (!d.picture.empty()) c->loadTextureBackGround(d.picture.name, d.picture.resType);
            if (!d.pressed.empty()) c->loadTextureBackGroundSelected(d.pressed.name, d.pressed.resType);
            if (!d.disabled.empty()) c->loadTextureBackGroundDisabled(d.disabled.name, d.disabled.resType);
            if (!d.cross.empty()) c->loadTextureFrontCross(d.cross.name, d.cross.resType);
            c->setSelected(d.selected);
            return c;
        }
        case WidgetKind::Text: {
            Text* t = Text::create();
            if (!t) return nullptr;
            if (!d.font.empty()) t->setFontName(d.font);
            if (d.fontSize > 0.f) t->setFontSize(d.fontSize);
            // The text colour is made fully opaque here; fading is left to the opacity set in
            // makeConfigured.
            if (d.textColor) t->setTextColor(Color4B(d.textColor->r, d.textColor->g, d.textColor->b, 255));
            t->setString(d.text);
            return t;
        }
        case WidgetKind::TextBMFont: {
            TextBMFont* t = TextBMFont::create();
            if (!t) return nullptr;
            // Without a font there is no label yet, so this only stores the text; setFntFile then
            // builds the label from it.
            t->setString(d.text);
            if (!d.font.empty()) t->setFntFile(d.font);
            return t;
        }
        case WidgetKind::ImageView: {
            ImageView* v = ImageView::create();
            if (!v) return nullptr;
            if (!d.picture.empty()) v->loadTexture(d.picture.name, d.picture.resType);
            return v;
        }
        case WidgetKind::Widget:
            break;
    }
    return Widget::create();
}

// One widget with its own fields, without its children.
Widget* makeConfigured(const WidgetDesc& d) {
    Widget* w = makeWidget(d);
    if (!w) return nullptr;
    w->setName(d.name);
    w->setTag(d.tag);
    if (d.anchor) w->setAnchorPoint(*d.anchor);
    // The flag has to be cleared first: setContentSize makes a Text refresh its label, and with
    // the flag still set that would put the text's own size back.
    if (d.size) {
        // A size from the layout wins over the picture's or text's own size.
        w->ignoreContentAdaptWithSize(false);
        w->setContentSize(*d.size);
    }
    if (d.kind == WidgetKind::ScrollView) {
        auto* s = static_cast<ScrollView*>(w);
        // The view's size must be set by now, because the inner size is raised to at least that.
        // Without an inner size in the layout the container equals the view and there is nothing
        // to scroll.
        s->setInnerContainerSize(d.innerSize ? *d.innerSize : s->getContentSize());
        s->setClippingEnabled(true);
    } else if (d.kind == WidgetKind::Layout) {
        static_cast<Layout*>(w)->setClippingEnabled(d.clipping);
    }
    w->setPosition(d.position);
    w->setScale(d.scaleX, d.scaleY);
    w->setRotation(d.rotation);
    w->setVisible(d.visible);
    w->setEnabled(d.enabled);
    // Left alone when the layout does not say, so a type's own choice stays, such as the scroll
    // view turning touch on in init.
    if (d.touchEnabled) w->setTouchEnabled(*d.touchEnabled);
    w->setOpacity(d.opacity);
    if (d.color) w->setColor(*d.color);
    return w;
}

}  // namespace

Widget* LayoutReader::widgetFromDesc(const WidgetDesc& d) {
    Widget* w = makeConfigured(d);
    if (!w) return nullptr;
    for (const WidgetDesc& c : d.children) {
        // A child that cannot be made is dropped with its subtree, and its siblings still load.
        if (Widget* child = widgetFromDesc(c)) w->addChild(child, c.z);
    }
    return w;
}

Widget* LayoutReader::widgetFromLayout(const LayoutDesc& layout, const LayoutPlacement& placement) {
    const WidgetDesc& d = layout.root;
    Widget* root = makeConfigured(d);
    if (!root) return nullptr;
    // Replaces the position makeConfigured wrote, and must come before the children, since pinning
    // converts through the root's transform.
    root->setPosition(placement.rootPosition(d.position));
    for (const WidgetDesc& c : d.children) {
        Widget* child = widgetFromDesc(c);
        if (!child) continue;
        root->addChild(child, c.z);
        // Centred on both axes: the position set by widgetFromDesc stands.
        if (c.alignX == AlignX::Center && c.alignY == AlignY::Center) continue;
        // The pinned axis goes through the parent's transform (a scroll view's inner container
        // included); the other keeps its value in the root's space.
        const Vec2 local =
            child->getParent()->convertToNodeSpace(placement.windowPoint(c.position, c.alignX, c.alignY));
        // For an unscaled root whose lower-left corner is at window x 100, a pinned window x of
        // 970 becomes 870 here.
        child->setPosition(c.alignX == AlignX::Center ? c.position.x : local.x,
                           c.alignY == AlignY::Center ? c.position.y : local.y);
    }
    return root;
}

Widget* LayoutReader::widgetFromJsonString(const std::string& text, const std::string& source) {
    LayoutDesc desc;
    if (!LayoutFormat::parse(text, source, desc)) return nullptr;
    // The director is read now, so the tree does not follow later window changes.
    return widgetFromLayout(desc, LayoutPlacement::current(desc.designSize));
}

Widget* LayoutReader::widgetFromJsonFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        engine::log("LayoutReader: layout file \"%s\" not found", path.c_str());
        return nullptr;
    }
    return widgetFromJsonString(files->getStringFromFile(path), path);
}

}  // namespace ui
}  // namespace engine
