/*
 * Draws widgets into a small off-screen canvas and reads pixels back to check what shows. The
 * fixture makes solid red and green frames, so a colour at a point tells which picture was drawn
 * there, and the black clear colour means that nothing was. Tests add widgets to a bare scene
 * node, change their state and sample again. Sizes are checked directly on the widgets, without a
 * draw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using namespace engine::ui;

namespace {

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kBackground(0, 0, 0, 255);

// Frames "red.png" and "green.png", 20 x 20, in the sprite-frame cache; a 100 x 100 canvas.
class WidgetDrawTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        addFrame("red.png", kRed);
        addFrame("green.png", kGreen);
        canvas = Canvas::create(100, 100);
        canvas->setClearColor(kBackground);
        scene = Node::create();
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineTest::TearDown();
    }
    // Returns void because ASSERT_TRUE can only be used in such functions. The pixels are packed
    // RGBA, 20 x 20 x 4 = 1600 bytes.
    static void addFrame(const char* name, const Color4B& c) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 20 * 20; ++i) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        auto* t = new Texture2D();
        ASSERT_TRUE(t->initWithData(rgba.data(), 20, 20));
        t->autorelease();
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(0, 0, 20, 20)), name);
    }
    // Draws the whole scene anew on each call, so a sample reflects every change made since the
    // last one. Coordinates are those of the scene node.
    Color4B at(float x, float y) {
        canvas->drawScene(scene);
        return canvas->getPixelAtPoint(Vec2(x, y));
    }
    Canvas* canvas = nullptr;
    Node* scene = nullptr;
};

TEST_F(WidgetDrawTest, ButtonShowsTheLookOfItsState) {
    Button* b = Button::create("red.png", "green.png", "", Widget::TextureResType::PLIST);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(20, 20));
    b->setPosition(Vec2(50, 50));  // centred: covers 40..60
    scene->addChild(b);
    EXPECT_EQ(at(50, 50), kRed);
    EXPECT_EQ(at(35, 50), kBackground);
    b->setHighlighted(true);
    EXPECT_EQ(at(50, 50), kGreen);
    // Without a pressed picture the normal one grows while pressed.
    b->loadTexturePressed("");
    EXPECT_EQ(at(50, 50), kRed);
    // x = 39 lies just outside the resting 40..60, so red here can only come from the enlarged
    // picture.
    EXPECT_EQ(at(39, 50), kRed);
    b->setHighlighted(false);
    EXPECT_EQ(at(39, 50), kBackground);
    // Disabled without a disabled picture: the normal one.
    b->setEnabled(false);
    EXPECT_EQ(at(50, 50), kRed);
    // The picture is loaded while the button is already disabled, and the next draw must pick it
    // up.
    b->loadTextureDisabled("green.png", Widget::TextureResType::PLIST);
    EXPECT_EQ(at(50, 50), kGreen);
}

TEST_F(WidgetDrawTest, AMissingPictureDrawsNothingAndKeepsTheGivenSize) {
    ImageView* v = ImageView::create();
    // Turns off sizing by the picture, so the 30 x 30 set next survives both the failed load and
    // the later 4 x 4 photo.
    v->ignoreContentAdaptWithSize(false);
    v->setContentSize(Size(30, 30));
    v->loadTexture("no_such_frame.png", Widget::TextureResType::PLIST);
    v->setPosition(Vec2(50, 50));
    scene->addChild(v);
    EXPECT_EQ(v->getContentSize(), Size(30, 30));
    EXPECT_TRUE(v->getPicture().empty());
    EXPECT_EQ(at(50, 50), kBackground);
    EXPECT_TRUE(logContains("no_such_frame.png"));
    // A photo from an absolute local path, stretched over the given size.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 4 * 4; ++i) rgba.insert(rgba.end(), {0, 255, 0, 255});
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawData(rgba.data(), 4, 4));
    const std::string photo = ::testing::TempDir() + "widget_draw_photo.png";
    ASSERT_TRUE(image->saveToFile(photo));
    // Balances the new above, since this image never goes to the autorelease pool. The test needs
    // only the saved file from here on.
    image->release();
    v->loadTexture(photo);
    EXPECT_FALSE(v->getPicture().empty());
    EXPECT_EQ(v->getContentSize(), Size(30, 30));
    // The widget covers 35..65, while an unstretched 4 x 4 photo would cover only 48..52, so green
    // at 36 proves the stretching.
    EXPECT_EQ(at(36, 36), kGreen);
}

TEST_F(WidgetDrawTest, ClippingPanelsCutTheirChildren) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(30, 30));
    panel->setPosition(Vec2(10, 10));  // covers 10..40
    panel->setBackGroundColor(Color3B(0, 0, 255));
    ImageView* big = ImageView::create("red.png", Widget::TextureResType::PLIST);
    big->ignoreContentAdaptWithSize(false);
    big->setContentSize(Size(80, 80));
    big->setPosition(Vec2(40, 40));  // covers 0..80 in the panel: 10..90 on screen
    panel->addChild(big);
    scene->addChild(panel);
    // (60, 60) is inside the image but outside the panel, so it tells clipping on from clipping
    // off.
    EXPECT_EQ(at(60, 60), kRed);
    panel->setClippingEnabled(true);
    EXPECT_EQ(at(60, 60), kBackground);
    EXPECT_EQ(at(20, 20), kRed);
    // With the image hidden, the panel's own blue background, until now covered by it, must show.
    big->setVisible(false);
    EXPECT_EQ(at(20, 20), kBlue);
}

TEST_F(WidgetDrawTest, TextFollowsItsStringAndDraws) {
    Text* t = Text::create("", "", 20);
    ASSERT_NE(t, nullptr);
    t->setPosition(Vec2(50, 50));
    scene->addChild(t);
    t->setString("MMMM");
    // Kept before the string changes, because setString updates the content size straight away,
    // without a draw.
    const float wide = t->getContentSize().width;
    t->setString("M");
    EXPECT_GT(wide, t->getContentSize().width);
    EXPECT_GT(t->getContentSize().height, 0.f);
    t->setFontSize(40);
    EXPECT_GT(t->getContentSize().height, 30.f);
    t->setTextColor(kGreen);
    // Drawn once and then read with getPixel, since at() would draw the scene again for each of
    // the 10,000 pixels.
    canvas->drawScene(scene);
    // Glyph edges may blend with the black background, so pixels count when mostly green and not
    // by an exact match. The low bound of 20 avoids tying the test to exact glyph shapes.
    int green = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (canvas->getPixel(x, y).g > 128 && canvas->getPixel(x, y).r < 64) ++green;
    EXPECT_GT(green, 20);
    EXPECT_EQ(t->getDescription(), "Text");
}

}  // namespace
