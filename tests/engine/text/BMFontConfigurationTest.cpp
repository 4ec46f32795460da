/*
 * Feeds BMFont text descriptions to the reader and checks what comes out: the sizes, page paths,
 * glyphs and kerning of a good file, the error text of an unusable one, and the count of glyphs
 * left out. The first three tests hand text straight to createWithString, which gives null and
 * fills an error string on failure. The last one goes through getOrLoad with an asset name and
 * expects the same object on a second call.
 */
#include <gtest/gtest.h>

#include "engine/render/BMFontConfiguration.h"

using engine::BMFontChar;
using engine::BMFontConfiguration;

namespace {

// One sample mixes several spellings: CRLF line ends, runs of blanks between fields, a quoted file
// name with a blank in it beside a bare one, and char lines that leave out chnl, page or the
// offsets.
const char* const kGood =
    "info face=\"Some Font\" size=-32 bold=0 italic=0 charset=\"\" unicode=1\r\n"
    "common lineHeight=36 base=29 scaleW=128 scaleH=64 pages=2 packed=0\r\n"
    "page id=0 file=\"digits 0.png\"\r\n"
    "page id=1 file=digits_1.png\r\n"
    "chars count=3\r\n"
    "char id=48   x=0  y=0  width=20 height=30 xoffset=1 yoffset=3 xadvance=22 page=0 chnl=15\r\n"
    "char id=19990 x=100 y=30 width=28 height=34 xoffset=-2 yoffset=0 xadvance=30 page=1\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xadvance=9\r\n"
    "kernings count=1\r\n"
    "kerning first=48 second=32 amount=-2\r\n";

TEST(BMFontReader, ReadsCommonPagesGlyphsAndKerning) {
    std::string error;
    BMFontConfiguration* font = BMFontConfiguration::createWithString(kGood, "fonts/", error);
    ASSERT_NE(font, nullptr) << error;
    // The file says size=-32; the reader gives the magnitude.
    EXPECT_EQ(font->getFontSize(), 32);
    EXPECT_EQ(font->getLineHeight(), 36);
    EXPECT_EQ(font->getBase(), 29);
    EXPECT_EQ(font->getScaleW(), 128);
    ASSERT_EQ(font->getPages().size(), 2u);
    EXPECT_EQ(font->getPages()[0], "fonts/digits 0.png");
    EXPECT_EQ(font->getPages()[1], "fonts/digits_1.png");
    const BMFontChar* zero = font->getChar(U'0');
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->width, 20);
    EXPECT_EQ(zero->yoffset, 3);
    EXPECT_EQ(zero->xadvance, 22);
    // U+4E16 is 19990 in decimal, the id on the second char line.
    const BMFontChar* han = font->getChar(U'\u4e16');
    ASSERT_NE(han, nullptr);
    EXPECT_EQ(han->page, 1);
    EXPECT_EQ(han->xoffset, -2);
    // A glyph of 0 x 0 pixels is kept, since its xadvance of 9 still moves the pen.
    EXPECT_NE(font->getChar(U' '), nullptr);
    EXPECT_EQ(font->getChar(U'A'), nullptr);
    EXPECT_EQ(font->getKerning(U'0', U' '), -2);
    // Kerning belongs to an ordered pair: 48 then 32 has an entry, 32 then 48 has none and gives
    // 0.
    EXPECT_EQ(font->getKerning(U' ', U'0'), 0);
    EXPECT_EQ(font->getSkippedCount(), 0);
}

TEST(BMFontReader, RefusesFilesItCannotDraw) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The error names the line type that is absent or bad. In the last text the NUL after the
    // eight leading bytes ends the C string, so "binary" is never seen.
    const Case cases[] = {
        {"", "no \"common\""},
        {"page id=0 file=a.png\nchar id=48 x=0 y=0 width=1 height=1\n", "no \"common\""},
        {"common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n", "no \"page\""},
        {"common lineHeight=0 base=8 scaleW=16 scaleH=16 pages=1\npage id=0 file=a.png\n", "bad \"common\""},
        {"common lineHeight=10 base=8 scaleW=big scaleH=16\npage id=0 file=a.png\n", "bad \"common\""},
        {"common lineHeight=10 scaleW=16 scaleH=99999\npage id=0 file=a.png\n", "bad \"common\""},
        {"common lineHeight=10 scaleW=16 scaleH=16\npage id=0 file=\"\"\n", "bad \"page\""},
        {"common lineHeight=10 scaleW=16 scaleH=16\npage id=-1 file=a.png\n", "bad \"page\""},
        {"\x89PNG\r\n\x1a\n\0\0\0binary", "no \"common\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(BMFontConfiguration::createWithString(c.text, "", error), nullptr) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(BMFontReader, SkipsGlyphsOutsideTheirPageOrUnreadable) {
    const char* text =
        "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=2\n"
        "page id=0 file=a.png\n"
        "char id=65 x=0 y=0 width=8 height=8 xadvance=8\n"         // good
        "char id=66 x=10 y=0 width=8 height=8 xadvance=8\n"        // past the right edge
        "char id=67 x=0 y=0 width=4 height=4 page=1 xadvance=4\n"  // page 1 is not listed
        "char id=68 x=zero y=0 width=4 height=4\n"                 // unreadable
        "char id=69 x=0 y=0 width=4 height=4 page=7\n";            // beyond the page count
    std::string error;
    BMFontConfiguration* font = BMFontConfiguration::createWithString(text, "", error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_NE(font->getChar(U'A'), nullptr);
    for (char32_t c : {U'B', U'C', U'D', U'E'}) EXPECT_EQ(font->getChar(c), nullptr) << static_cast<int>(c);
    // B ends at 10 + 8 = 18, past scaleW 16. It counts as skipped together with C, D and E, while
    // the font itself still loads.
    EXPECT_EQ(font->getSkippedCount(), 4);
}

TEST(BMFontReader, LoadsTheGeneratedFontByAssetName) {
    BMFontConfiguration* font = BMFontConfiguration::getOrLoad("EngineTests/digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getPages().at(0), "EngineTests/digits.png");
    for (char32_t c : U"0123456789+- ") {
        // The range covers the whole literal array, including its closing zero, which is no glyph
        // to look up.
        if (c == 0) continue;
        const BMFontChar* g = font->getChar(c);
        ASSERT_NE(g, nullptr) << static_cast<int>(c);
        EXPECT_GT(g->xadvance, 0);
    }
    EXPECT_EQ(BMFontConfiguration::getOrLoad("EngineTests/digits.fnt"), font);
    EXPECT_EQ(BMFontConfiguration::getOrLoad("EngineTests/no_such.fnt"), nullptr);
}

}  // namespace
