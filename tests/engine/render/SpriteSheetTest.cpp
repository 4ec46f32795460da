/*
 * Checks how sprite sheets become frames, first with the parser alone and then through the frame
 * cache. Two helpers build plist text in memory; the parser tests pass it straight to
 * readSpriteSheet, while the cache tests write it to files and load it by name. The frame cache is
 * a shared instance that finds frames by name, and its frames refer to textures from the texture
 * cache or to one the caller supplies, so the fixture destroys both caches after a test. A sheet
 * has to be added before its frames can be looked up or shown by a sprite.
 */
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheetReader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/RenderTestUtil.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Builds one frame entry with the format 2 key names. Values go in as given, without checks or
// escaping, which lets tests feed malformed numbers. An empty sourceSize leaves the key out, so
// the reader has to fall back to the frame's size.
std::string frameDict(const std::string& name, const std::string& frame, const std::string& offset = "{0,0}",
                      bool rotated = false, const std::string& sourceSize = "") {
    std::string src = sourceSize.empty() ? "" : "<key>sourceSize</key><string>" + sourceSize + "</string>";
    return "<key>" + name + "</key><dict><key>frame</key><string>" + frame + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key><" + (rotated ? "true" : "false") + "/>" + src + "</dict>";
}

// The frames text is inserted unchanged, so several frameDict results can be joined with + before
// the call.
std::string sheet(const std::string& frames, const std::string& texture = "sheet.png", int format = 2) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict></dict></plist>";
}

// Reads one sheet with format 2 keys and one with format 3 keys. Uneven spacing inside the braces
// must not matter, and the rect of a rotated frame comes back as written, 10 by 20, without its
// sides swapped.
TEST(SpriteSheetReader, ReadsFrameGeometryOfTheCommonFormats) {
    SheetData data;
    std::string error;
    ASSERT_TRUE(readSpriteSheet(sheet(frameDict("a.png", "{{2,3},{10,20}}", "{1,-2}", true, "{14, 24}") +
                                      frameDict("b.png", "{ { 0 , 0 } , { 4 , 4 } }")),
                                data, error))
        << error;
    EXPECT_EQ(data.format, 2);
    EXPECT_EQ(data.textureFileName, "sheet.png");
    ASSERT_EQ(data.frames.size(), 2u);
    EXPECT_EQ(data.frames[0].name, "a.png");
    EXPECT_EQ(data.frames[0].rect, Rect(2, 3, 10, 20));
    EXPECT_EQ(data.frames[0].offset, Vec2(1, -2));
    EXPECT_TRUE(data.frames[0].rotated);
    EXPECT_EQ(data.frames[0].sourceSize, Size(14, 24));
    EXPECT_EQ(data.frames[1].sourceSize, Size(4, 4)) << "no sourceSize: the frame's own size";

    const std::string format3 =
        "<plist><dict><key>frames</key><dict><key>c.png</key><dict><key>textureRect</key><string>{{1,2},{3,4}}"
        "</string><key>spriteOffset</key><string>{0,1}</string><key>spriteSourceSize</key><string>{5,6}</string>"
        "<key>textureRotated</key><true/></dict></dict><key>metadata</key><dict><key>format</key><integer>3"
        "</integer></dict></dict></plist>";
    // The same data object is filled a second time and ends with one frame, so a read replaces the
    // frames of the earlier read instead of adding to them.
    ASSERT_TRUE(readSpriteSheet(format3, data, error)) << error;
    ASSERT_EQ(data.frames.size(), 1u);
    EXPECT_EQ(data.frames[0].rect, Rect(1, 2, 3, 4));
    EXPECT_EQ(data.frames[0].sourceSize, Size(5, 6));
    EXPECT_TRUE(data.frames[0].rotated);
}

// Faults come in two kinds. If the document, its frames dictionary or its format cannot be used,
// the read returns false with an error text. If a single frame is bad, that frame is left out and
// the read still succeeds, even when no frame remains.
TEST(SpriteSheetReader, DamagedSheetsAreRefusedAndBadFramesSkipped) {
    struct Case {
        const char* what;
        std::string text;
        bool readable;
        std::size_t frames;
    };
    // The truncated text stops after 80 characters, inside the closing tag of the frames key.
    // Among the number cases, {{0,0},{1}} has three values instead of four, 1e999 is too large for
    // a double, and 2.2e110 fits a double but not a float.
    const std::vector<Case> cases = {
        {"empty", "", false, 0},
        {"not XML", "{{0,0},{1,1}}", false, 0},
        {"truncated", sheet(frameDict("a", "{{0,0},{1,1}}")).substr(0, 80), false, 0},
        {"no frames dict", "<plist><dict><key>metadata</key><dict/></dict></plist>", false, 0},
        {"frames not a dict", "<plist><dict><key>frames</key><string>x</string></dict></plist>", false, 0},
        {"unknown format", sheet(frameDict("a", "{{0,0},{1,1}}"), "t.png", 9), false, 0},
        {"three numbers", sheet(frameDict("a", "{{0,0},{1}}") + frameDict("ok", "{{0,0},{1,1}}")), true, 1},
        {"words in numbers", sheet(frameDict("a", "{{0,zero},{1,1}}")), true, 0},
        {"negative size", sheet(frameDict("a", "{{0,0},{-5,1}}")), true, 0},
        {"infinite number", sheet(frameDict("a", "{{0,0},{1e999,1}}")), true, 0},
        {"huge coordinate", sheet(frameDict("a", "{{2.2e110,0},{1,3}}")), true, 0},
        {"bad offset", sheet(frameDict("a", "{{0,0},{1,1}}", "{x}")), true, 0},
        {"frame without dict", sheet("<key>a</key><string>x</string>" + frameDict("b", "{{0,0},{1,1}}")), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SheetData data;
        std::string error;
        EXPECT_EQ(readSpriteSheet(c.text, data, error), c.readable);
        EXPECT_EQ(data.frames.size(), c.frames);
        if (!c.readable) {
            EXPECT_FALSE(error.empty());
        }
    }
}

class SpriteFrameCacheTest : public clinic::test::EngineTest {
protected:
    // Writes an 8x4 picture, left half red and right half blue, and a sheet that cuts it into two
    // 4x4 frames. red.png also gets a 6x6 source size, so trimmed and untrimmed sizes can be told
    // apart.
    void SetUp() override {
        EngineTest::SetUp();
        frames = SpriteFrameCache::getInstance();
        pictures.write("Sheets/sheet.png", 8, 4, [](int x, int) { return x < 4 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); });
        pictures.writeText("Sheets/sheet.plist", sheet(frameDict("red.png", "{{0,0},{4,4}}", "{0,0}", false, "{6,6}") +
                                                        frameDict("blue.png", "{{4,0},{4,4}}")));
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    rendertest::PictureFolder pictures;
    SpriteFrameCache* frames = nullptr;
};

// The sheet names its texture as plain sheet.png, and the cache looks for it in the folder of the
// plist, so it is found under Sheets/sheet.png.
TEST_F(SpriteFrameCacheTest, AddsFramesWithTheTextureTheSheetNamesBesideIt) {
    frames->addSpriteFramesWithFile("Sheets/sheet.plist");
    SpriteFrame* red = frames->getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(red->getOriginalSize(), Size(6, 6));
    EXPECT_EQ(red->getTexture(), TextureCache::getInstance()->getTextureForKey("Sheets/sheet.png"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("Sheets/sheet.plist"));

    Sprite* sprite = Sprite::createWithSpriteFrameName("blue.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(sprite->getSpriteFrame(), frames->getSpriteFrameByName("blue.png"));
    sprite->setSpriteFrame("red.png");
    EXPECT_EQ(sprite->getContentSize(), Size(6, 6)) << "content size is the untrimmed size";
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 4, 4));
}

// A texture passed by the caller takes the place of the one the sheet names, and adding the same
// sheet again moves red.png to the new texture. The four bad calls at the end must leave the
// number of frames as it was.
TEST_F(SpriteFrameCacheTest, TextureGivenByFileOrObjectAndMissingPartsLogged) {
    pictures.writeSolid("other.png", 8, 4, Color4B::WHITE);
    frames->addSpriteFramesWithFile("Sheets/sheet.plist", "other.png");
    Texture2D* other = TextureCache::getInstance()->getTextureForKey("other.png");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("red.png")->getTexture(), other);

    auto* own = new Texture2D();
    std::vector<std::uint8_t> px(8 * 4 * 4, 255);
    ASSERT_TRUE(own->initWithData(px.data(), 8, 4));
    frames->addSpriteFramesWithFile("Sheets/sheet.plist", own);
    EXPECT_EQ(frames->getSpriteFrameByName("red.png")->getTexture(), own);
    own->release();

    std::size_t before = frames->getSpriteFrameCount();
    pictures.writeText("orphan.plist", sheet(frameDict("orphan.png", "{{0,0},{1,1}}"), "absent.png"));
    pictures.writeText("broken.plist", "<plist><dict><key>frames</key>");
    frames->addSpriteFramesWithFile("orphan.plist");
    frames->addSpriteFramesWithFile("broken.plist", "other.png");
    frames->addSpriteFramesWithFile("nowhere.plist");
    // The cast picks the overload that takes a texture object; a null texture adds no frames.
    frames->addSpriteFramesWithFile("Sheets/sheet.plist", static_cast<Texture2D*>(nullptr));
    EXPECT_EQ(frames->getSpriteFrameCount(), before);
    EXPECT_TRUE(logContains("\"absent.png\" of sheet \"orphan.plist\" not found"));
    EXPECT_TRUE(logContains("sheet \"broken.plist\" is damaged"));
    EXPECT_TRUE(logContains("sheet \"nowhere.plist\" not found"));
}

// Removal goes by the sheet that last supplied a frame, not by the names a sheet lists: dropping
// the first sheet takes blue.png away but leaves red.png, which goes with later.plist.
TEST_F(SpriteFrameCacheTest, ALaterSheetReplacesFramesOfTheSameName) {
    frames->addSpriteFramesWithFile("Sheets/sheet.plist");
    pictures.writeSolid("later.png", 4, 4, Color4B::WHITE);
    pictures.writeText("later.plist", sheet(frameDict("red.png", "{{1,1},{2,2}}"), "later.png"));
    frames->addSpriteFramesWithFile("later.plist");
    EXPECT_EQ(frames->getSpriteFrameByName("red.png")->getRect(), Rect(1, 1, 2, 2));
    // Removing the first sheet leaves the frame the later sheet brought.
    frames->removeSpriteFramesFromFile("Sheets/sheet.plist");
    EXPECT_NE(frames->findSpriteFrame("red.png"), nullptr);
    EXPECT_EQ(frames->findSpriteFrame("blue.png"), nullptr);
    frames->removeSpriteFramesFromFile("later.plist");
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, RemoveUnusedKeepsFramesAndTexturesOfLiveSprites) {
    frames->addSpriteFramesWithFile("Sheets/sheet.plist");
    Scene* scene = runEmptyScene();
    Sprite* sprite = Sprite::createWithSpriteFrameName("red.png");
    scene->addChild(sprite);
    // The step lets the pool drop its references, so those that remain show real use: the sprite
    // holds red.png and nothing but the cache holds blue.png. Frames are cleaned before textures
    // because a cached frame also refers to its texture and would make it look used.
    stepFrames(1);
    frames->removeUnusedSpriteFrames();
    TextureCache::getInstance()->removeUnusedTextures();
    EXPECT_NE(frames->findSpriteFrame("red.png"), nullptr);
    EXPECT_EQ(frames->findSpriteFrame("blue.png"), nullptr);
    EXPECT_NE(TextureCache::getInstance()->getTextureForKey("Sheets/sheet.png"), nullptr);
    // Frames and textures outlive the caches while a sprite shows them.
    frames->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    EXPECT_EQ(sprite->getSpriteFrame()->getRect(), Rect(0, 0, 4, 4));
    EXPECT_EQ(sprite->getTexture()->getPixelsWide(), 8);
}

// A failed lookup gives null when a sprite is being created, but leaves an existing sprite as it
// was, whether the frame name, the frame pointer or the picture is what is missing.
TEST_F(SpriteFrameCacheTest, MissingFramesNeverCrashASprite) {
    frames->addSpriteFramesWithFile("Sheets/sheet.plist");
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_TRUE(logContains("frame \"nope.png\" is not cached"));
    Sprite* sprite = Sprite::createWithSpriteFrameName("blue.png");
    sprite->setSpriteFrame("nope.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 0, 4, 4)) << "unchanged";
    sprite->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    sprite->setTexture("nope.png");
    EXPECT_EQ(sprite->getTextureRect(), Rect(4, 0, 4, 4));
    // Another sprite's current frame can be shown.
    Sprite* other = Sprite::create("Sheets/sheet.png");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->getContentSize(), Size(8, 4));
    other->setSpriteFrame(sprite->getSpriteFrame());
    EXPECT_TRUE(other->isFrameDisplayed(sprite->getSpriteFrame()));
    EXPECT_EQ(other->getContentSize(), Size(4, 4));
    // The picture is the one already shown, yet the rect grows from the 4x4 frame back to 8x4,
    // because setting a texture by path resets the rect.
    other->setTexture("Sheets/sheet.png");
    EXPECT_EQ(other->getTextureRect(), Rect(0, 0, 8, 4)) << "re-textured from a path: the whole picture";
}

}  // namespace
