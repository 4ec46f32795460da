/*
 * Checks text labels by measuring their content size and by drawing them into a small canvas and
 * looking at the lit pixels. The fixture's render puts one label alone on black, and ink reduces
 * the canvas to a bounding box and a pixel count, which most of the drawing tests compare with the
 * label's box. Fonts that cannot be loaded are judged by the log as well, so tests that look for a
 * message a second time clear the log first. TrueType labels fall back to a default font, while
 * bitmap font labels come back as null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/render/Canvas.h"
#include "engine/render/Label.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/storage/FileUtils.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class LabelTest : public clinic::test::EngineTest {
protected:
    // Draws `label` alone into a w x h canvas cleared to black, its bottom-left corner at (x, y).
    Canvas* render(Label* label, int w, int h, float x = 0.f, float y = 0.f) {
        // The label's anchor and position are overwritten here and stay so afterwards; its content
        // size can still be compared with labels that were never drawn.
        Node* root = Node::create();
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        label->setPosition(x, y);
        root->addChild(label);
        Canvas* canvas = Canvas::create(w, h);
        canvas->setClearColor(Color4B(0, 0, 0, 255));
        canvas->drawScene(root);
        // Detached again so that the same label can be rendered a second time under a new root, as
        // the colour and opacity tests do.
        label->removeFromParent();
        return canvas;
    }

    // The bounds start inside out, so the first lit pixel sets all four. With no ink, count is 0
    // and minX stays above maxX, which is why tests check count before they trust the box.
    struct Ink {
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, count = 0;
    };
    // Pixels brighter than the background; y from the bottom.
    static Ink ink(Canvas* c) {
        Ink k;
        for (int y = 0; y < c->getHeight(); ++y)
            for (int x = 0; x < c->getWidth(); ++x) {
                Color4B p = c->getPixel(x, y);
                // The limit is on the sum of the channels: white ink needs about 40 in each, pure
                // red or green needs 120 in its single channel. Fainter edge pixels from smoothing
                // are left out of the box.
                if (p.r + p.g + p.b < 120) continue;
                ++k.count;
                k.minX = std::min(k.minX, x);
                k.maxX = std::max(k.maxX, x);
                k.minY = std::min(k.minY, y);
                k.maxY = std::max(k.maxY, y);
            }
        return k;
    }

    static Label* ttf(const std::string& text, float size) {
        return Label::createWithTTF(text, CLINIC_TTF_FONT, size);
    }
};

TEST_F(LabelTest, ContentSizeFollowsTextSizeAndLines) {
    Label* one = ttf("Hello", 24);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(one->getStringNumLines(), 1);
    Size s = one->getContentSize();
    EXPECT_GT(s.width, 40.f);
    EXPECT_LT(s.width, 80.f);
    // The box height is the line height rounded up to a whole pixel, so the two getters may differ
    // by a fraction.
    EXPECT_EQ(s.height, std::ceil(one->getLineHeight()));
    EXPECT_GT(one->getLineHeight(), 24.f);
    EXPECT_LT(one->getLineHeight(), 32.f);

    Label* big = ttf("Hello", 48);
    // Twice the font size gives about twice the width; the 2 pixels allow for rounding.
    EXPECT_NEAR(big->getContentSize().width, 2.f * s.width, 2.f);

    Label* two = ttf("Hello\nWorld!!", 24);
    EXPECT_EQ(two->getStringNumLines(), 2);
    // Rounding comes after the lines are added up. With a line height of 27.4, two lines give
    // ceil(54.8) = 55, not 2 * 28 = 56.
    EXPECT_EQ(two->getContentSize().height, std::ceil(2.f * one->getLineHeight()));
    EXPECT_GT(two->getContentSize().width, s.width);

    one->setString("Hello Hello");
    EXPECT_GT(one->getContentSize().width, 1.8f * s.width);
    // Empty text has no lines and no size, but the label stays usable: a font size set while it is
    // empty applies to the next string, which must then measure the same as a label created at 48.
    one->setString("");
    EXPECT_EQ(one->getContentSize(), Size::ZERO);
    EXPECT_EQ(one->getStringNumLines(), 0);
    one->setFontSize(48);
    one->setString("Hello");
    EXPECT_EQ(one->getContentSize(), big->getContentSize());
}

TEST_F(LabelTest, TheCheckUpScenesFontIsInThePack) {
    Label* label = Label::createWithTTF("96.8", "Levels/Level5/fonts/Dimbo.ttf", 42, Size::ZERO,
                                        TextHAlignment::LEFT, TextVAlignment::TOP);
    ASSERT_NE(label, nullptr);
    // A label alone proves nothing here, because a missing font would give one too. The absent
    // warning shows that the named file was used.
    EXPECT_FALSE(logContains("using the default font"));
    EXPECT_GT(ink(render(label, 120, 60)).count, 50);
}

TEST_F(LabelTest, MissingFontFallsBackToTheDefaultFont) {
    Label* label = Label::createWithTTF("96.8", "Levels/Level5/fonts/NoSuchFont.ttf", 42, Size::ZERO,
                                        TextHAlignment::LEFT, TextVAlignment::TOP);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(logContains("using the default font instead of \"Levels/Level5/fonts/NoSuchFont.ttf\""));
    // Equal to the size of a label made with the default font directly, so the fallback keeps the
    // requested size of 42.
    EXPECT_EQ(label->getContentSize(), ttf("96.8", 42)->getContentSize());
    EXPECT_GT(ink(render(label, 120, 60)).count, 50);
    // A system font name is no file: the default font, without a warning.
    clearLog();
    // The log was just cleared because the warning for NoSuchFont.ttf contains "default font" and
    // would make the check below fail.
    Label* system = Label::createWithSystemFont("96.8", "Arial", 42);
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(logContains("default font"));
    EXPECT_EQ(system->getContentSize(), label->getContentSize());
}

TEST_F(LabelTest, DamagedFontFilesFallBackToTheDefaultFont) {
    FileUtils* files = FileUtils::getInstance();
    const std::string font = files->getStringFromFile(CLINIC_TTF_FONT);
    // The damaged copies are made from these bytes, so a missing or tiny file must stop the test
    // before entry() indexes into it.
    ASSERT_GT(font.size(), 100000u);
    // The table directory's entry of a table, by its tag.
    auto entry = [&](const std::string& bytes, const char* tag) {
        // The table count is a big-endian 16-bit number at bytes 4 and 5: 0x00 0x13 would be 19.
        // The casts to std::uint8_t keep a byte above 0x7f from being sign-extended.
        const std::size_t count = std::size_t(std::uint8_t(bytes[4])) << 8 | std::uint8_t(bytes[5]);
        // Directory entries follow the 12-byte header, 16 bytes each, with the tag first; entry 2
        // starts at 12 + 32 = 44.
        for (std::size_t i = 0; i < count; ++i)
            if (bytes.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
        return std::string::npos;
    };
    std::string glyphsAway = font;
    const std::size_t glyf = entry(font, "glyf");
    ASSERT_NE(glyf, std::string::npos);
    // An entry holds a tag, a checksum, an offset and a length, 4 bytes each, so the offset sits 8
    // bytes in. The directory stays well formed and only the place it points to is out of range.
    glyphsAway.replace(glyf + 8, 4, "\x7f\xff\xff\xf0", 4);  // the outlines' offset far past the end
    // The first file is only a header. Its count bytes 02 00 announce 512 tables, which would need
    // 12 + 16 * 512 = 8204 bytes, but there are 12. The explicit length is needed because the text
    // contains zero bytes.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"tables_past_the_end.ttf", std::string("\x00\x01\x00\x00\x02\x00\x00\x00\x03\xff\xff\xff", 12)},
        {"cut_in_half.ttf", font.substr(0, font.size() / 2)},
        {"outlines_past_the_end.ttf", glyphsAway},
    };
    const std::string folder = ::testing::TempDir() + "label_damaged_fonts/";
    files->createDirectory(folder);
    const Size expected = ttf("96.8", 42)->getContentSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(files->writeStringToFile(c.bytes, folder + c.name));
        // Cleared for each file, so that a warning from the previous one cannot satisfy the checks
        // below.
        clearLog();
        Label* label = Label::createWithTTF("96.8", folder + c.name, 42, Size::ZERO, TextHAlignment::LEFT,
                                            TextVAlignment::TOP);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(logContains("is not a readable TrueType font"));
        EXPECT_TRUE(logContains("using the default font instead of"));
        EXPECT_EQ(label->getContentSize(), expected);
        EXPECT_GT(ink(render(label, 120, 60)).count, 50);
    }
}

TEST_F(LabelTest, Utf8TextCountsCodePointsAndSurvivesBadBytes) {
    struct Case {
        const char* text;
        int length;
    };
    // Bad bytes count one each: 0xff between two letters gives 3, and a three-byte sequence cut
    // after two bytes gives 2. "b" is a literal of its own because "\xffb" would be read as one
    // longer hex escape.
    const Case cases[] = {
        {"abc", 3},
        {"caf\xc3\xa9", 4},
        {"\xe4\xb8\xad\xe6\x96\x87", 2},
        {"\xf0\x9f\x98\x80", 1},
        {"a\xff"
         "b",
         3},
        {"\xe4\xb8", 2},
    };
    for (const Case& c : cases) {
        Label* label = ttf(c.text, 20);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getStringLength(), c.length) << c.text;
        EXPECT_GT(label->getContentSize().width, 0.f) << c.text;
    }
    // DejaVu has no Chinese glyphs: each missing one is reported once, drawn as the font's box.
    Label* chinese = ttf("\xe4\xb8\xad\xe4\xb8\xad", 20);
    chinese->setString("\xe4\xb8\xad!");
    // The log is not cleared after the loop, whose third case also contains U+4E2D. One line has
    // to cover that label, this one with the character twice, and its new string.
    EXPECT_EQ(logCount(std::string("Label: \"") + CLINIC_TTF_FONT + "\" has no glyph U+4E2D"), 1);
}

TEST_F(LabelTest, FixedWidthWrapsAtBlanksAndInsideLongWords) {
    // A height of 0 leaves the box open downwards: the width stays at exactly 100 even if the
    // lines are shorter, and the height follows the number of lines.
    Label* label = Label::createWithTTF("the quick brown fox jumps", CLINIC_TTF_FONT, 20, Size(100, 0));
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_EQ(label->getContentSize().width, 100.f);
    EXPECT_EQ(label->getContentSize().height, std::ceil(label->getStringNumLines() * label->getLineHeight()));
    // The canvas is wider than the box, so a line that ran past 100 would show up in maxX.
    Ink k = ink(render(label, 140, 200));
    EXPECT_LE(k.maxX, 100);

    // There is no blank to break at, so the word itself is split to stay within 60 pixels.
    Label* word = Label::createWithTTF("abcdefghijklmnopqrstuvwxyz", CLINIC_TTF_FONT, 20, Size(60, 0));
    EXPECT_GE(word->getStringNumLines(), 4);
    EXPECT_LE(ink(render(word, 140, 300)).maxX, 60);

    // With both sides given the box no longer grows. Six lines at size 20 need far more than 40
    // pixels, and the taller canvas would show what spills over.
    Label* fixed = Label::createWithTTF("a\nb\nc\nd\ne\nf", CLINIC_TTF_FONT, 20, Size(50, 40));
    EXPECT_EQ(fixed->getContentSize(), Size(50, 40));
    EXPECT_LT(ink(render(fixed, 100, 100)).maxY, 40);  // what overflows is cut
}

TEST_F(LabelTest, AlignmentPlacesTheTextInItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        int left, right, bottom, top;  // where the ink must be, +-4 pixels; -1: not checked
    };
    // The centred case names no edge; it is checked by the two sums at the end of the loop.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, -1, -1, 100},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, -1, 200, 0, -1},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithTTF("Mmm", CLINIC_TTF_FONT, 30, Size(200, 100), c.h, c.v);
        Ink k = ink(render(label, 200, 100));
        ASSERT_GT(k.count, 0);
        if (c.left >= 0) {
            EXPECT_NEAR(k.minX, c.left, 4);
        }
        if (c.right >= 0) {
            // Box edges are coordinates but ink bounds are pixel indexes, so the last pixel inside
            // a right edge of 200 is 199.
            EXPECT_NEAR(k.maxX, c.right - 1, 4);
        }
        if (c.bottom >= 0) {
            EXPECT_NEAR(k.minY, c.bottom, 10);  // the descent sits below the ink
        }
        if (c.top >= 0) {
            EXPECT_NEAR(k.maxY, c.top - 1, 10);  // the ascent sits above it
        }
        if (c.h == TextHAlignment::CENTER) {
            // For centred ink the two bounds add up to about the box width, for example 80 + 119 =
            // 199 in a box of 200, whatever the width of the text.
            EXPECT_NEAR(k.minX + k.maxX, 200, 4);
        }
        if (c.v == TextVAlignment::CENTER) {
            EXPECT_NEAR(k.minY + k.maxY, 100, 10);
        }
    }
}

TEST_F(LabelTest, ColourOpacityAndTextColourTintTheInk) {
    Label* label = ttf("HH", 30);
    label->setColor(Color3B(255, 0, 0));
    Canvas* red = render(label, 60, 40);
    Ink k = ink(red);
    ASSERT_GT(k.count, 0);
    // The whole box is scanned, smoothed edges and background included: black has no green or blue
    // either, so each pixel must be some shade of red.
    for (int x = k.minX; x <= k.maxX; ++x)
        for (int y = k.minY; y <= k.maxY; ++y) {
            Color4B p = red->getPixel(x, y);
            EXPECT_EQ(p.g, 0);
            EXPECT_EQ(p.b, 0);
        }

    // Back to white, so that the green text colour is the only tint in the next picture.
    label->setColor(Color3B::WHITE);
    label->setTextColor(Color4B(0, 255, 0, 255));
    Canvas* green = render(label, 60, 40);
    // Red and green ink both light a single channel, so the same pixels pass the brightness limit.
    EXPECT_EQ(ink(green).count, k.count);
    EXPECT_EQ(green->getPixel(k.minX + 1, k.minY + 1).r, 0);

    label->setTextColor(Color4B::WHITE);
    label->setOpacity(0);
    EXPECT_EQ(ink(render(label, 60, 40)).count, 0);
}

TEST_F(LabelTest, RenderingIsStable) {
    Label* label = ttf("Hi 42!", 20);
    // Canvas size, offset, text and font size all belong to the golden value below; changing one
    // of them means taking the value again.
    Canvas* canvas = render(label, 80, 30, 2, 2);
    // A golden value: rasterising the same text with the same font must not change.
    EXPECT_EQ(canvas->checksum(), 703040188u) << "update the golden value only for an intended change";
}

TEST_F(LabelTest, BitmapFontLabelsFromTheGeneratedFont) {
    Label* label = Label::createWithBMFont("EngineTests/digits.fnt", "+12", TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isBMFont());
    // No font size is passed for a bitmap font: the line height comes from the .fnt file, and one
    // line is exactly that high.
    EXPECT_EQ(label->getLineHeight(), 24.f);
    Size s = label->getContentSize();
    EXPECT_EQ(s.height, 24.f);
    EXPECT_GT(s.width, 30.f);
    Ink k = ink(render(label, 80, 40, 10, 5));
    ASSERT_GT(k.count, 30);
    // The label was drawn at (10, 5), so its ink must lie between there and that corner plus the
    // content size.
    EXPECT_GE(k.minX, 10);
    EXPECT_LE(k.maxX, 10 + static_cast<int>(s.width));
    EXPECT_GE(k.minY, 5);
    EXPECT_LE(k.maxY, 5 + 24);

    label->setString("-3");
    EXPECT_LT(label->getContentSize().width, s.width);
    label->setOpacity(128);
    Canvas* faded = render(label, 80, 40);
    Ink f = ink(faded);
    ASSERT_GT(f.count, 0);
    int brightest = 0;
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 40; ++y) brightest = std::max<int>(brightest, faded->getPixel(x, y).r);
    // Over black, full white at opacity 128 comes out at about 255 * 128 / 255 = 128. Such a pixel
    // sums to 384, still enough to count as ink.
    EXPECT_NEAR(brightest, 128, 3);

    clearLog();
    label->setString("A3A");
    // The missing letter occurs twice in "A3A" but is reported once, and both still count towards
    // the string length.
    EXPECT_EQ(logCount("Label: \"EngineTests/digits.fnt\" has no glyph U+0041"), 1);
    EXPECT_EQ(label->getStringLength(), 3);
}

TEST_F(LabelTest, BitmapFontLabelCreation) {
    // The arguments are the other way round from Label::createWithBMFont: here the text comes
    // first, then the font file.
    LabelBMFont* centred = LabelBMFont::create("+5", "EngineTests/digits.fnt");
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(centred->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    // Unlike a TrueType label, a bitmap font label has no default font to fall back on, so a
    // missing or malformed file gives null and a log line.
    EXPECT_EQ(Label::createWithBMFont("fonts/missing.fnt", "1"), nullptr);
    EXPECT_TRUE(logContains("BMFont: \"fonts/missing.fnt\" not found"));
    EXPECT_EQ(Label::createWithBMFont(std::string(CLINIC_TEST_DATA_DIR) + "/data/bad.fnt", "1"), nullptr);
    EXPECT_TRUE(logContains("is malformed"));
    // The game's own fonts are generated too.
    EXPECT_NE(Label::createWithBMFont("fonts/mininumber_1.fnt", "+2"), nullptr);
    EXPECT_NE(Label::createWithBMFont("fonts/mininumber_2.fnt", "-3"), nullptr);
}

}  // namespace
