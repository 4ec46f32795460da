/*
 * Parses small TMX texts and checks the resulting TMXMapInfo: sizes, tilesets, tile ids, objects
 * and properties. Most tests wrap a fragment with map(), which supplies a valid map and tileset,
 * so only the fragment decides the outcome. Two kinds of failure are kept apart: text that is no
 * usable map makes parse return false, while a bad layer or tileset is dropped with a log line and
 * the rest still loads. LogCapture records those lines while it is in scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/tiled/TMXMapInfo.h"

using namespace engine;

namespace {

class LogCapture {
public:
    // The sink writes into this object through `this`, so the destructor has to remove it before
    // `lines` is gone.
    LogCapture() { m_id = Log::addSink([this](const LogLine& l) { lines.push_back(l.text); }); }
    ~LogCapture() { Log::removeSink(m_id); }
    bool contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    int m_id;
};

// A 3 x 2 map of 32 x 16 tiles (map height 32 pixels).
std::string map(const std::string& body) {
    // The XML declaration must be the very first characters, so the raw string starts right after
    // its opening bracket. The body goes after the tileset, as a direct child of <map>.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="3" height="2" tilewidth="32" tileheight="16">
 <tileset firstgid="1" name="ground" tilewidth="32" tileheight="16" spacing="2" margin="1">
  <image source="tiles/ground.png" width="100" height="60"/>
 </tileset>
)" + body + "</map>";
}

const ValueMap& object(const TMXMapInfo& info, std::size_t group, std::size_t index) {
    // The reference points into `info` and is good only while that lives. at() throws on a wrong
    // index, which fails the test instead of reading past the end.
    return info.objectGroups.at(group).objects.at(index).asValueMapRef();
}

TEST(TMXMapInfo, ReadsSizesTilesetsAndProperties) {
    TMXMapInfo info;
    // The second argument is put in front of image paths; the third is the name used in log lines.
    ASSERT_TRUE(TMXMapInfo::parse(map(R"(<properties><property name="music" value="map.mp3"/></properties>)"),
                                  "MapScene/", "t", info));
    EXPECT_EQ(info.mapSize, Size(3, 2));
    EXPECT_EQ(info.tileSize, Size(32, 16));
    EXPECT_EQ(info.properties.at("music").asString(), "map.mp3");
    ASSERT_EQ(info.tilesets.size(), 1u);
    const TMXTilesetInfo& ts = info.tilesets[0];
    EXPECT_EQ(ts.imagePath, "MapScene/tiles/ground.png");
    EXPECT_EQ(ts.imageSize, Size(100, 60));
    // Columns: (100 - 2 + 2) / 34 = 2. gid 1 is the first tile, gid 4 the second of row 2.
    EXPECT_EQ(ts.rectForGid(1, ts.imageSize), Rect(1, 1, 32, 16));
    // gid 4 is the fourth tile, column 1 and row 1 from zero: x = 1 + 34 = 35 and y = 1 + 18 = 19,
    // with the margin of 1 and the spacing of 2 added to the tile size.
    EXPECT_EQ(ts.rectForGid(4, ts.imageSize), Rect(35, 19, 32, 16));
    // The flip flag shares the number with the gid and must be masked off before the tile is
    // looked up.
    EXPECT_EQ(ts.rectForGid(4 | kTMXFlippedHorizontally, ts.imageSize), Rect(35, 19, 32, 16));
    // gid 0 means an empty cell and belongs to no tileset. The image has 2 columns and 60 / 18 = 3
    // rows, so gid 5 is still inside.
    EXPECT_EQ(info.tilesetForGid(0), nullptr);
    EXPECT_EQ(info.tilesetForGid(5), &ts);
}

// Every encoding gives the same gids, row by row from the top.
TEST(TMXMapInfo, LayerDataInEveryEncoding) {
    // 0x80000004 is 2147483652 in decimal: gid 4 with the horizontal flip bit. Layers keep the
    // flags in the stored number.
    const std::vector<std::uint32_t> expected = {1, 2, 0, 3, 0x80000004u, 1};
    const std::pair<const char*, std::string> cases[] = {
        {"csv", R"(<data encoding="csv">
1,2,0,
3,2147483652,1
</data>)"},
        // The little-endian bytes of the same six gids.
        {"base64", R"(<data encoding="base64">
   AQAAAAIAAAAAAAAAAwAAAAQAAIABAAAA
</data>)"},
        {"xml", R"(<data><tile gid="1"/><tile gid="2"/><tile/><tile gid="3"/><tile gid="2147483652"/><tile gid="1"/></data>)"},
    };
    for (const auto& c : cases) {
        TMXMapInfo info;
        ASSERT_TRUE(TMXMapInfo::parse(map(std::string(R"(<layer name="ground" width="3" height="2">)") + c.second +
                                          "</layer>"),
                                      "", "t", info))
            << c.first;
        ASSERT_EQ(info.layers.size(), 1u) << c.first;
        EXPECT_EQ(info.layers[0].gids, expected) << c.first;
        // Column 1 of row 1 is index 1 * 3 + 1 = 4.
        EXPECT_EQ(info.layers[0].gidAt(1, 1), 0x80000004u);
        // Column 3 does not exist. Without a range check, index 3 would give the first tile of the
        // next row, which is 3.
        EXPECT_EQ(info.layers[0].gidAt(3, 0), 0u);  // outside
    }
}

TEST(TMXMapInfo, UnreadableLayersAreSkippedAndShortOnesPadded) {
    struct Case {
        const char* layer;
        const char* log;
        bool kept;
    };
    // A 3 x 2 layer holds six gids, so seven are refused, while two are kept and filled up with
    // zeros. 99999999999 does not fit in 32 bits. "AQAAAAI=" is well-formed base64 but gives 5
    // bytes, not a whole number of 4-byte gids.
    const Case cases[] = {
        {R"(<layer name="L" width="3" height="2"><data encoding="base64" compression="zlib">eJxjZGBgYAAAAAYAAg==</data></layer>)",
         "zlib-compressed", false},
        {R"(<layer name="L" width="3" height="2"><data encoding="base64" compression="gzip">H4sI</data></layer>)",
         "gzip-compressed", false},
        {R"(<layer name="L" width="3" height="2"><data encoding="csv">1,x,2</data></layer>)", "malformed CSV", false},
        {R"(<layer name="L" width="3" height="2"><data encoding="csv">1,2,3,4,5,6,7</data></layer>)", "malformed CSV",
         false},
        {R"(<layer name="L" width="3" height="2"><data encoding="csv">99999999999</data></layer>)", "malformed CSV",
         false},
        {R"(<layer name="L" width="3" height="2"><data encoding="base64">AQAA*AAA</data></layer>)", "malformed base64",
         false},
        {R"(<layer name="L" width="3" height="2"><data encoding="base64">AQAAAAI=</data></layer>)", "malformed base64",
         false},
        {R"(<layer name="L" width="3" height="2"><data encoding="hex">01</data></layer>)", "unknown encoding", false},
        {R"(<layer name="L" width="-3" height="2"/>)", "is -3 x 2 tiles", false},
        {R"(<layer name="L" width="100000" height="100000"/>)", "is 100000 x 100000 tiles", false},
        {R"(<layer name="L" width="3" height="2"><data encoding="csv">1,2</data></layer>)", "the rest left empty", true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        TMXMapInfo info;
        // The map is accepted in each case; only the layer is lost.
        ASSERT_TRUE(TMXMapInfo::parse(map(c.layer), "", "t", info)) << c.layer;
        EXPECT_EQ(info.layers.size(), c.kept ? 1u : 0u) << c.layer;
        EXPECT_TRUE(log.contains(c.log)) << c.layer;
        if (c.kept) {
            EXPECT_EQ(info.layers[0].gids, (std::vector<std::uint32_t>{1, 2, 0, 0, 0, 0}));
        }
    }
}

TEST(TMXMapInfo, ObjectsAreMapsWithTheLowerLeftCornerYUp) {
    TMXMapInfo info;
    ASSERT_TRUE(TMXMapInfo::parse(map(R"(
 <objectgroup name="way_points">
  <object id="4" name="0" type="road" x="10" y="4" width="20" height="8">
   <properties><property name="carH" value="L"/><property name="carV" value="T"/></properties>
  </object>
  <object name="1" x="5.5" y="30"/>
 </objectgroup>
 <objectgroup name="build">
  <object name="tile" gid="3" x="0" y="32" width="32" height="16"/>
 </objectgroup>)"),
                                  "", "t", info));
    ASSERT_EQ(info.objectGroups.size(), 2u);
    EXPECT_EQ(info.objectGroups[0].name, "way_points");
    const ValueMap& a = object(info, 0, 0);
    EXPECT_EQ(a.at("name").asString(), "0");
    EXPECT_EQ(a.at("type").asString(), "road");
    EXPECT_EQ(a.at("x").asFloat(), 10.f);
    // TMX measures y downwards to the top edge, so the lower edge is 32 - 4 - 8 = 20 from the
    // bottom of the map.
    EXPECT_EQ(a.at("y").asFloat(), 32.f - 4.f - 8.f);
    EXPECT_EQ(a.at("width").asFloat(), 20.f);
    EXPECT_EQ(a.at("height").asFloat(), 8.f);
    EXPECT_EQ(a.at("id").asInt(), 4);
    // Custom properties land in the same map as the object's own attributes.
    EXPECT_EQ(a.at("carH").asString(), "L");
    EXPECT_EQ(a.at("carV").asString(), "T");
    const ValueMap& b = object(info, 0, 1);
    EXPECT_EQ(b.at("x").asFloat(), 5.5f);
    // A missing height counts as 0, so y is 32 - 30 = 2. Absent attributes such as width and type
    // are still present as keys, and at() does not throw.
    EXPECT_EQ(b.at("y").asFloat(), 2.f);
    EXPECT_EQ(b.at("width").asFloat(), 0.f);
    EXPECT_EQ(b.at("type").asString(), "");
    // A tile object's (x, y) is already its bottom-left corner.
    const ValueMap& t = object(info, 1, 0);
    // y is only flipped here, 32 - 32 = 0; taking off the height of 16 as well would put the tile
    // below the map.
    EXPECT_EQ(t.at("y").asFloat(), 0.f);
    EXPECT_EQ(t.at("gid").asInt(), 3);
}

TEST(TMXMapInfo, TextThatIsNoMapIsRefused) {
    // The texts fail at successive stages: not XML, wrong root element, a size missing or zero, a
    // size that is no finite number (1e400 overflows a double), and a map with too many tiles.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not an XML file"},
        {"<map", "not an XML file"},
        {"<level width=\"3\"/>", "no <map>"},
        {R"(<map width="3" height="2" tilewidth="32"/>)", "no positive size"},
        {R"(<map width="0" height="2" tilewidth="32" tileheight="32"/>)", "no positive size"},
        {R"(<map width="abc" height="2" tilewidth="32" tileheight="32"/>)", "is not a number"},
        {R"(<map width="1e400" height="2" tilewidth="32" tileheight="32"/>)", "is not a number"},
        {R"(<map width="100000" height="100000" tilewidth="32" tileheight="32"/>)", "more than"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        TMXMapInfo info;
        EXPECT_FALSE(TMXMapInfo::parse(c.first, "", "MapScene/bad.tmx", info)) << c.first;
        EXPECT_TRUE(log.contains(c.second)) << c.first;
        // The log line has to name the file, since the caller only gets false.
        EXPECT_TRUE(log.contains("MapScene/bad.tmx")) << c.first;
    }
}

TEST(TMXMapInfo, BadTilesetsAreSkipped) {
    LogCapture log;
    TMXMapInfo info;
    ASSERT_TRUE(TMXMapInfo::parse(R"(<map width="2" height="2" tilewidth="8" tileheight="8">
  <tileset firstgid="1" source="external.tsx"/>
  <tileset firstgid="5" name="zero" tilewidth="0" tileheight="8"><image source="a.png"/></tileset>
  <tileset firstgid="9" name="noimage"/>
</map>)",
                                  "", "t", info));
    // The external tileset and the one with a tile width of 0 are dropped. The one without an
    // image is kept, with a warning.
    ASSERT_EQ(info.tilesets.size(), 1u);
    EXPECT_EQ(info.tilesets[0].name, "noimage");
    EXPECT_EQ(info.tilesets[0].tileSize, Size(8, 8));  // the map's tile size
    EXPECT_TRUE(log.contains("external tileset"));
    EXPECT_TRUE(log.contains("no positive tile size"));
    EXPECT_TRUE(log.contains("has no image"));
}

}  // namespace
