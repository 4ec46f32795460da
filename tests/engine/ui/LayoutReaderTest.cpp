#include <gtest/gtest.h>

#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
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
        auto* texture = new Texture2D();
        ASSERT_TRUE(texture->initWithData(rgba.data(), 40, 30));
        texture->autorelease();
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 40, 30)),
                                                        "test_frame.png");
    }
    void TearDown() override {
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
    const Expect kinds[] = {{"box_l", "Layout"},          {"btn_yes", "Button"}, {"cb_inside", "CheckBox"},
                            {"pic", "ImageView"},         {"text", "Text"},      {"text_rewards_1", "TextBMFont"},
                            {"ScrollView", "ScrollView"}, {"items_1", "Button"}};
    for (const Expect& e : kinds) {
        Widget* w = Helper::seekWidgetByName(root, e.name);
        ASSERT_NE(w, nullptr) << e.name;
        EXPECT_EQ(w->getDescription(), e.description) << e.name;
    }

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
    EXPECT_EQ(LayoutReader::widgetFromJsonFile(""), nullptr);
}

TEST_F(LayoutReaderTest, AMissingPictureIsLoggedOnceAndTheLayoutStillLoads) {
    const std::string text = R"({"root": {"kind": "Layout", "children": [
        {"kind": "ImageView", "name": "a", "picture": "missing/only_here.png"},
        {"kind": "Button", "name": "b", "picture": {"name": "missing/only_here.png", "resType": "local"}}]}})";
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

}  // namespace
