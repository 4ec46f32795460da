/*
 * Checks how the layout reader turns JSON layouts into widget trees, from a file, from a string or
 * from an already parsed description. The early tests look widgets up by name and compare them
 * with what the sample layout holds, and cover failed loads and absent pictures. The later ones
 * check placement: a LayoutPlacement built by hand, or the Director's view, gives the window, and
 * expected world positions are worked out from its edges. The fixture puts one sprite frame in the
 * shared cache before each test and takes it out afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/GLView.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFormat.h"
#include "engine/ui/LayoutPlacement.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::ui;

namespace {

const std::string kLayouts = std::string(CLINIC_TEST_DATA_DIR) + "/layouts/";

class LayoutReaderTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A 40 x 30 frame for the button that names it.
        std::vector<std::uint8_t> rgba(40 * 30 * 4, 255);
        // The new texture is handed to the autorelease pool only after initWithData succeeds. A
        // failed ASSERT_TRUE returns from SetUp at once, so the frame is then never registered.
        auto* texture = new Texture2D();
        ASSERT_TRUE(texture->initWithData(rgba.data(), 40, 30));
        texture->autorelease();
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 40, 30)),
                                                        "test_frame.png");
    }
    void TearDown() override {
        // The cache is a singleton, so the frame is removed by name here, before the base class
        // tears down, and does not carry over into the next test.
        SpriteFrameCache::getInstance()->removeSpriteFrameByName("test_frame.png");
        EngineTest::TearDown();
    }
};

TEST_F(LayoutReaderTest, BuildsTheWidgetTreeOfAFile) {
    Widget* root = LayoutReader::widgetFromJsonFile(kLayouts + "sample.ExportJson");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getDescription(), "Button");
    EXPECT_FALSE(root->isTouchEnabled());
    EXPECT_EQ(root->getContentSize(), Size(640, 960));
    EXPECT_EQ(Helper::seekWidgetByName(root, "root"), root);

    struct Expect {
        const char* name;
        const char* description;
    };
    // One row for each widget kind to be found. The loop's ASSERT_NE also proves that the names
    // exist, which later lines rely on when they use "pic" and "items_1" without a null check of
    // their own.
    const Expect kinds[] = {{"box_l", "Layout"},          {"btn_yes", "Button"}, {"cb_inside", "CheckBox"},
                            {"pic", "ImageView"},         {"text", "Text"},      {"text_rewards_1", "TextBMFont"},
                            {"ScrollView", "ScrollView"}, {"items_1", "Button"}};
    for (const Expect& e : kinds) {
        Widget* w = Helper::seekWidgetByName(root, e.name);
        ASSERT_NE(w, nullptr) << e.name;
        EXPECT_EQ(w->getDescription(), e.description) << e.name;
    }

    // dynamic_cast of a null pointer gives null, so the assertion after it catches both a missing
    // widget and one of the wrong type.
    auto* box = dynamic_cast<Layout*>(Helper::seekWidgetByName(root, "box_l"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), 5);
    EXPECT_EQ(box->getPosition(), Vec2(10, 20));
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(box->isTouchEnabled());
    EXPECT_EQ(box->getBackGroundColorOpacity(), 128);

    auto* yes = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn_yes"));
    ASSERT_NE(yes, nullptr);
    EXPECT_TRUE(yes->isTouchEnabled());
    EXPECT_EQ(yes->getLocalZOrder(), 2);
    EXPECT_EQ(yes->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(yes->getContentSize(), Size(40, 30));  // the frame's size
    EXPECT_EQ(yes->getWorldPosition(), Vec2(110, 70));

    EXPECT_FALSE(Helper::seekWidgetByName(root, "pic")->isVisible());
    EXPECT_EQ(dynamic_cast<Text*>(Helper::seekWidgetByName(root, "text"))->getString(), "Hello");
    EXPECT_EQ(dynamic_cast<Text*>(Helper::seekWidgetByName(root, "text"))->getFontSize(), 28.f);
    EXPECT_EQ(dynamic_cast<TextBMFont*>(Helper::seekWidgetByName(root, "text_rewards_1"))->getString(), "12");

    auto* scroll = dynamic_cast<ScrollView*>(Helper::seekWidgetByName(root, "ScrollView"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->isEnabled());
    EXPECT_EQ(scroll->getDirection(), ScrollDirection::HORIZONTAL);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(1200, 160));
    Widget* item = Helper::seekWidgetByName(root, "items_1");
    // A scroll view's children hang under its inner container, yet getChildByName on the view
    // itself must still find them.
    EXPECT_EQ(item->getParent(), scroll->getInnerContainer());
    EXPECT_EQ(scroll->getChildByName("items_1"), item);
    EXPECT_EQ(item->getRotation(), 30.f);
    EXPECT_EQ(item->getScaleX(), 0.5f);
}

TEST_F(LayoutReaderTest, MissingOrMalformedFilesGiveNull) {
    EXPECT_EQ(LayoutReader::widgetFromJsonFile(kLayouts + "absent.ExportJson"), nullptr);
    EXPECT_TRUE(logContains("absent.ExportJson"));
    EXPECT_EQ(LayoutReader::widgetFromJsonFile(kLayouts + "broken.ExportJson"), nullptr);
    EXPECT_TRUE(logContains("broken.ExportJson"));
    // An empty path must give null as well, but unlike the two cases above no log text is expected
    // for it.
    EXPECT_EQ(LayoutReader::widgetFromJsonFile(""), nullptr);
}

// The same absent picture is named in both forms the format takes, a plain string and an object
// with a resType, by two different widget kinds.
TEST_F(LayoutReaderTest, AMissingPictureIsLoggedOnceAndTheLayoutStillLoads) {
    const std::string text = R"({"root": {"kind": "Layout", "children": [
        {"kind": "ImageView", "name": "a", "picture": "missing/only_here.png"},
        {"kind": "Button", "name": "b", "picture": {"name": "missing/only_here.png", "resType": "local"}}]}})";
    // Two loads with two references each make four requests for the picture, and together they may
    // leave only one log line. Finding "b" shows that the failed picture neither stops the
    // siblings after it nor drops the widget.
    for (int i = 0; i < 2; ++i) {
        Widget* root = LayoutReader::widgetFromJsonString(text, "t");
        ASSERT_NE(root, nullptr);
        EXPECT_NE(Helper::seekWidgetByName(root, "b"), nullptr);
    }
    int lines = 0;
    for (const std::string& t : logTexts())
        if (t.find("Widget: picture \"missing/only_here.png\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

// Children of the root pinned to each edge, one in the design area, on the three screens the
// game meets: the design frame, a tall phone (720 x 1560) and a tablet (768 x 1024), as the
// screen adapter maps them (a window that holds the whole 640 x 960 design area).
TEST_F(LayoutReaderTest, TheRootLiesOverTheDesignAreaAndPinnedChildrenAtTheirEdges) {
    const std::string text = R"({"designSize": [640, 960], "root": {"kind": "Layout", "size": [640, 960], "children": [
        {"name": "left_top", "position": [60, 65], "align": ["left", "top"]},
        {"name": "right_top", "position": [60, 65], "align": ["right", "top"]},
        {"name": "centre_top", "position": [190, 60], "align": ["center", "top"]},
        {"name": "left_bottom", "position": [120, 130], "align": ["left", "bottom"]},
        {"name": "right_centre", "position": [100, 90], "align": ["right", "center"]},
        {"name": "design", "position": [320, 480], "align": "center"},
        {"name": "plain", "position": [320, 480], "children": [{"name": "inner", "position": [10, 10]}]}]}})";
    // Parsed once and then built three times, so building a tree must leave the description fit
    // for another placement.
    LayoutDesc layout;
    ASSERT_TRUE(LayoutFormat::parse(text, "t", layout));
    struct Screen {
        const char* name;
        Size window;
        // Half the spare window space on each axis, which centres the design area: (1386.667 -
        // 960) / 2 = 213.333 on the tall phone and (720 - 640) / 2 = 40 on the tablet.
        Vec2 root;
        // World anchor points of the children above, in order.
        Vec2 places[7];
    };
    // Pinned axes count from the window's edge, centred ones from the root. On the tall phone
    // "left_top" has y = 1386.667 - 65 = 1321.667, and "right_centre" has y = 213.333 + 90 =
    // 303.333. On the tablet "right_top" has x = 720 - 60 = 660, and "centre_top" has x = 40 + 190
    // = 230. "plain" has no align and lands where the centred "design" does.
    const Screen screens[] = {
        {"design", Size(640, 960), Vec2(0, 0),
         {{60, 895}, {580, 895}, {190, 900}, {120, 130}, {540, 90}, {320, 480}, {320, 480}}},
        {"tall phone", Size(640, 1386.667f), Vec2(0, 213.333f),
         {{60, 1321.667f}, {580, 1321.667f}, {190, 1326.667f}, {120, 130}, {540, 303.333f}, {320, 693.333f},
          {320, 693.333f}}},
        {"tablet", Size(720, 960), Vec2(40, 0),
         {{60, 895}, {660, 895}, {230, 900}, {120, 130}, {620, 90}, {360, 480}, {360, 480}}},
    };
    // The order must match the places arrays, since both are read with the same index.
    const char* names[] = {"left_top", "right_top", "centre_top", "left_bottom", "right_centre", "design", "plain"};
    for (const Screen& s : screens) {
        const LayoutPlacement placement(s.window, Rect(Vec2::ZERO, s.window), Size(640, 960));
        Widget* root = LayoutReader::widgetFromLayout(layout, placement);
        ASSERT_NE(root, nullptr) << s.name;
        // The window heights are rounded to three decimals, so positions are compared within 0.01
        // and not exactly.
        EXPECT_NEAR(root->getPositionX(), s.root.x, 0.01f) << s.name;
        EXPECT_NEAR(root->getPositionY(), s.root.y, 0.01f) << s.name;
        EXPECT_EQ(root->getContentSize(), Size(640, 960)) << s.name;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            Widget* w = Helper::seekWidgetByName(root, names[i]);
            ASSERT_NE(w, nullptr) << names[i];
            EXPECT_NEAR(w->getWorldPosition().x, s.places[i].x, 0.01f) << s.name << " " << names[i];
            EXPECT_NEAR(w->getWorldPosition().y, s.places[i].y, 0.01f) << s.name << " " << names[i];
        }
        // Below the root's children, positions stay in their parent's space.
        Widget* inner = Helper::seekWidgetByName(root, "inner");
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getPosition(), Vec2(10, 10)) << s.name;
    }
}

TEST_F(LayoutReaderTest, PinnedChildrenKeepToTheEdgesOfAMovedRootOrAScrollView) {
    // The pinned axis goes through the parent's transform; the other stays as written.
    const LayoutPlacement tall(Size(640, 1386.667f), Rect(0, 0, 640, 1386.667f), Size(640, 960));
    LayoutDesc layout;
    // The root is moved by (10, 20) from its usual place, so a child pinned to the window no
    // longer has a local position equal to its written one.
    ASSERT_TRUE(LayoutFormat::parse(R"({"root": {"kind": "Layout", "position": [10, 20], "children": [
        {"name": "pinned", "position": [60, 65], "align": ["left", "top"]},
        {"name": "half", "position": [60, 65], "align": ["center", "top"]}]}})",
                                    "t", layout));
    Widget* root = LayoutReader::widgetFromLayout(layout, tall);
    ASSERT_NE(root, nullptr);
    // The root's own position is added to the centring offset: 213.333 + 20 = 233.333.
    EXPECT_NEAR(root->getPositionY(), 233.333f, 0.01f);
    Widget* pinned = Helper::seekWidgetByName(root, "pinned");
    Widget* half = Helper::seekWidgetByName(root, "half");
    ASSERT_NE(pinned, nullptr);
    ASSERT_NE(half, nullptr);
    // Both axes are pinned, so the root's shift must cancel out: x stays 60 from the left edge and
    // y is 1386.667 - 65 = 1321.667.
    EXPECT_NEAR(pinned->getWorldPosition().x, 60.f, 0.01f);
    EXPECT_NEAR(pinned->getWorldPosition().y, 1321.667f, 0.01f);
    // The centred x is local to the root, so it moves along with it: 10 + 60 = 70. The pinned y
    // ignores the root's shift.
    EXPECT_NEAR(half->getWorldPosition().x, 70.f, 0.01f);
    EXPECT_NEAR(half->getWorldPosition().y, 1321.667f, 0.01f);

    // The same description is parsed into again, so the second parse has to replace the first
    // root. The inner container is 1200 high in a 960 view, which puts another offset between the
    // child and the window.
    ASSERT_TRUE(LayoutFormat::parse(R"({"root": {"kind": "ScrollView", "size": [640, 960], "innerSize": [640, 1200],
        "children": [{"name": "pinned", "position": [60, 65], "align": ["right", "top"]}]}})",
                                    "t", layout));
    root = LayoutReader::widgetFromLayout(layout, tall);
    ASSERT_NE(root, nullptr);
    pinned = Helper::seekWidgetByName(root, "pinned");
    ASSERT_NE(pinned, nullptr);
    // Right and top edges of the window, whatever the inner container's offset: 640 - 60 = 580 and
    // 1386.667 - 65 = 1321.667.
    EXPECT_NEAR(pinned->getWorldPosition().x, 580.f, 0.01f);
    EXPECT_NEAR(pinned->getWorldPosition().y, 1321.667f, 0.01f);
}

TEST_F(LayoutReaderTest, AFileIsPlacedByTheDirectorsWindowAsItIsWhenRead) {
    // A tall phone's frame, mapped as the game's screen adapter maps it.
    RefPtr<GLView> view(GLView::createWithRect("t", Rect(0, 0, 720, 1560)));
    // The view and its design resolution must be set before the layout is read, because no
    // placement is passed in and positions are fixed during the read.
    Director::getInstance()->setOpenGLView(view.get());
    // 720 / 640 and 1560 / 1386.667 both come to 1.125, so the two axes scale alike and the policy
    // has nothing to crop.
    view->setDesignResolutionSize(640, 1386.667f, ResolutionPolicy::NO_BORDER);
    // The string gives no designSize, and the values below are those of a 640 x 960 design area.
    Widget* root = LayoutReader::widgetFromJsonString(R"({"root": {"kind": "Layout", "size": [640, 960], "children": [
        {"name": "btn_map", "position": [60, 65], "align": ["left", "top"]},
        {"name": "box", "position": [320, 480]}]}})",
                                                      "t");
    ASSERT_NE(root, nullptr);
    EXPECT_NEAR(root->getPositionX(), 0.f, 0.01f);
    EXPECT_NEAR(root->getPositionY(), 213.333f, 0.01f);
    Widget* button = Helper::seekWidgetByName(root, "btn_map");
    Widget* box = Helper::seekWidgetByName(root, "box");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(button->getWorldPosition().x, 60.f, 0.01f);
    EXPECT_NEAR(button->getWorldPosition().y, 1321.667f, 0.01f);
    // "box" has no align, so it follows the centred root: y = 213.333 + 480 = 693.333.
    EXPECT_NEAR(box->getWorldPosition().x, 320.f, 0.01f);
    EXPECT_NEAR(box->getWorldPosition().y, 693.333f, 0.01f);
}

}  // namespace
