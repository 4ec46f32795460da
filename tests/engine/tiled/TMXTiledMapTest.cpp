/*
 * Loads tile maps from disk or from text and checks them through the node interface and in drawn
 * pixels. For each test the fixture writes a two-colour tileset and a small map that refers to it
 * into one folder. Drawing tests clear the canvas to blue, which no tile contains, so a blue pixel
 * means that nothing was drawn there. A map that cannot be read gives null, while a missing
 * tileset image only leaves its tiles undrawn.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/tiled/TMXLayer.h"
#include "engine/tiled/TMXObjectGroup.h"
#include "engine/tiled/TMXTiledMap.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A 2 x 2 map of 16-pixel tiles over a tileset of two tiles: red (gid 1) and green (gid 2),
// written into a fresh folder so that the image is found beside the map.
class TMXTiledMapTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        // The base fixture is set up first. A failed ASSERT further down ends SetUp, and the test
        // body is then not run.
        EngineTest::SetUp();
        // The folder carries the test's name, so one test does not read files left by another.
        dir = ::testing::TempDir() + "tmx_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        std::string mk = "mkdir -p '" + dir + "'";
        ASSERT_EQ(std::system(mk.c_str()), 0);
        // Filled with 255 so that alpha is already opaque; the loop below sets only the three
        // colour bytes.
        std::vector<std::uint8_t> rgba(32 * 16 * 4, 255);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Four bytes per pixel, row by row: pixel (16, 1) starts at (32 + 16) * 4 = 192.
                std::uint8_t* p = &rgba[(y * 32 + x) * 4];
                p[0] = x < 16 ? 255 : 0;
                p[1] = x < 16 ? 0 : 255;
                p[2] = 0;
            }
        }
        auto* image = new Image();
        ASSERT_TRUE(image->initWithRawData(rgba.data(), 32, 16));
        ASSERT_TRUE(image->saveToFile(dir + "tiles.png"));
        // The image was made with new, so the reference is given back here once the file is
        // written.
        image->release();
        // The stream is a temporary: it is closed at the end of this statement, so the whole map
        // is on disk before a test opens it.
        std::ofstream(dir + "map.tmx") << R"(<?xml version="1.0"?>
<map version="1.0" orientation="orthogonal" width="2" height="2" tilewidth="16" tileheight="16">
 <properties><property name="theme" value="town"/></properties>
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="16"><image source="tiles.png" width="32" height="16"/></tileset>
 <layer name="ground" width="2" height="2"><data encoding="csv">1,2,
0,1</data></layer>
 <objectgroup name="build">
  <object name="build_1" x="4" y="8" width="10" height="6"><properties><property name="way_point" value="3"/></properties></object>
 </objectgroup>
 <objectgroup name="level"/>
</map>)";
    }
    std::string dir;
};

TEST_F(TMXTiledMapTest, LoadsSizesLayersAndObjectGroups) {
    TMXTiledMap* map = TMXTiledMap::create(dir + "map.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(2, 2));
    EXPECT_EQ(map->getTileSize(), Size(16, 16));
    // 2 tiles of 16 pixels each way.
    EXPECT_EQ(map->getContentSize(), Size(32, 32));
    EXPECT_EQ(map->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(map->getProperty("theme").asString(), "town");

    TMXLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    // Tile coordinates are (column, row) with row 0 at the top, as in the file. An empty cell and
    // a cell outside the map both give 0.
    EXPECT_EQ(ground->getTileGIDAt(Vec2(1, 0)), 2u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(0, 1)), 0u);
    EXPECT_EQ(ground->getTileGIDAt(Vec2(5, 5)), 0u);
    EXPECT_EQ(map->getLayer("sky"), nullptr);

    TMXObjectGroup* build = map->getObjectGroup("build");
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(build->getObjects().size(), 1u);
    const ValueMap& obj = build->getObjects()[0].asValueMapRef();
    EXPECT_EQ(obj.at("name").asString(), "build_1");
    EXPECT_EQ(obj.at("x").asFloat(), 4.f);
    // Flipped to y-up and measured to the lower edge: 32 - 8 - 6 = 18.
    EXPECT_EQ(obj.at("y").asFloat(), 32.f - 8.f - 6.f);
    EXPECT_EQ(obj.at("way_point").asInt(), 3);
    EXPECT_EQ(build->getObject("build_1").at("height").asFloat(), 6.f);
    // An unknown object gives an empty map rather than null, but an unknown group gives null. An
    // empty group exists, so callers have to tell "none" from "no objects".
    EXPECT_TRUE(build->getObject("none").empty());
    ASSERT_NE(map->getObjectGroup("level"), nullptr);
    EXPECT_TRUE(map->getObjectGroup("level")->getObjects().empty());
    EXPECT_EQ(map->getObjectGroup("way_points"), nullptr);
}

TEST_F(TMXTiledMapTest, DrawsEachTileFromItsTileset) {
    TMXTiledMap* map = TMXTiledMap::create(dir + "map.tmx");
    ASSERT_NE(map, nullptr);
    // The canvas is as large as the map, so each tile covers a 16-pixel square with its centre at
    // 8 or 24.
    Canvas* canvas = Canvas::create(32, 32);
    canvas->setClearColor(Color4B(0, 0, 255, 255));
    canvas->drawScene(map);
    // Row 0 of the file is the top row of the map.
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(8, 24)), Color4B(255, 0, 0, 255));
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(24, 24)), Color4B(0, 255, 0, 255));
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(8, 8)), Color4B(0, 0, 255, 255));  // gid 0: nothing
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(24, 8)), Color4B(255, 0, 0, 255));

    // The gid comes first, then the tile coordinates. (0, 1) is the lower left cell, empty until
    // now; drawing again must pick up the change without reloading the map.
    map->getLayer("ground")->setTileGID(2, Vec2(0, 1));
    canvas->drawScene(map);
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(8, 8)), Color4B(0, 255, 0, 255));
}

TEST_F(TMXTiledMapTest, MissingOrMalformedMapsGiveNull) {
    EXPECT_EQ(TMXTiledMap::create(dir + "absent.tmx"), nullptr);
    EXPECT_TRUE(logContains("absent.tmx"));
    // The tag is cut off before it closes, so the file exists but is no XML. The log must name it,
    // as it does for the absent file.
    std::ofstream(dir + "broken.tmx") << "<map width=\"2\"";
    EXPECT_EQ(TMXTiledMap::create(dir + "broken.tmx"), nullptr);
    EXPECT_TRUE(logContains("broken.tmx"));
    EXPECT_EQ(TMXTiledMap::create(""), nullptr);
}

TEST_F(TMXTiledMapTest, AMissingTilesetImageDrawsNothing) {
    // With no file path to derive it from, the folder for images is passed as the second argument.
    TMXTiledMap* map = TMXTiledMap::createWithXML(
        R"(<map width="1" height="1" tilewidth="16" tileheight="16">
  <tileset firstgid="1" name="t" tilewidth="16" tileheight="16"><image source="nowhere.png"/></tileset>
  <layer name="l" width="1" height="1"><data encoding="csv">1</data></layer></map>)",
        dir);
    ASSERT_NE(map, nullptr);
    Canvas* canvas = Canvas::create(16, 16);
    canvas->setClearColor(Color4B(0, 0, 255, 255));
    canvas->drawScene(map);
    // The cell has gid 1 but its picture could not be loaded, so the background shows through.
    EXPECT_EQ(canvas->getPixelAtPoint(Vec2(8, 8)), Color4B(0, 0, 255, 255));
}

}  // namespace
