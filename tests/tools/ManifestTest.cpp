/*
 * Checks the manifest parser, the UTF-8 decoder and the sheet packer entirely in memory. Parser
 * tests feed text through parse(), which gathers the manifest, the diagnostics and the verdict in
 * one Parsed value, and allDiagnostics() flattens the messages for searching and for failure
 * output. The tables of bad lines add a good line after each bad one, because the parser is
 * expected to report a problem and carry on. The packing tests call packSheet directly with
 * made-up frame sizes, since it needs no pixels.
 */
#include <gtest/gtest.h>

#include "tools/placeholders/Generator.h"
#include "tools/placeholders/Manifest.h"

using namespace placeholders;

namespace {

struct Parsed {
    Manifest manifest;
    std::vector<Diagnostic> diags;
    bool ok = false;
};

// The fixed source name "t.manifest" comes back at the front of each diagnostic's text, which the
// bad-line test searches for.
Parsed parse(const std::string& text) {
    Parsed p;
    p.ok = parseManifest(text, "t.manifest", p.manifest, p.diags);
    return p;
}

std::string allDiagnostics(const Parsed& p) {
    std::string s;
    for (const Diagnostic& d : p.diags) s += d.text() + "\n";
    return s;
}

TEST(ManifestParse, PictureLines) {
    struct Case {
        const char* line;
        const char* path;
        int w, h;
        Rgba colour;
        Shape shape;
        const char* label;
    };
    // The rows cover the defaults as well as the spelled-out forms: six hex digits give alpha 255
    // while eight carry their own, "red" means the table's 220,50,50, a missing label becomes the
    // file's stem, and "-" asks for no label.
    const Case cases[] = {
        {"a/b/pic.png 64 32 #ff8000", "a/b/pic.png", 64, 32, {255, 128, 0, 255}, Shape::Rect, "pic"},
        {"bg.jpg 640 960 #11223344 big background",
         "bg.jpg",
         640,
         960,
         {0x11, 0x22, 0x33, 0x44},
         Shape::Rect,
         "big background"},
        {"  dot.png 32 32 white shape=dot  ", "dot.png", 32, 32, {255, 255, 255, 255}, Shape::Dot, "dot"},
        {"c.PNG 10 12 red shape=circle -", "c.PNG", 10, 12, {220, 50, 50, 255}, Shape::Circle, ""},
        {"x.jpeg 1 4096 #000000 \xe4\xb8\xad\xe6\x96\x87",
         "x.jpeg",
         1,
         4096,
         {0, 0, 0, 255},
         Shape::Rect,
         "\xe4\xb8\xad\xe6\x96\x87"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(std::string("# comment\n\n") + c.line + "\r\n");
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(p.ok) << allDiagnostics(p);
        // ASSERT rather than EXPECT, because indexing pictures[0] in an empty vector would be
        // undefined behaviour.
        ASSERT_EQ(p.manifest.pictures.size(), 1u);
        const PictureSpec& pic = p.manifest.pictures[0];
        EXPECT_EQ(pic.path, c.path);
        EXPECT_EQ(pic.width, c.w);
        EXPECT_EQ(pic.height, c.h);
        EXPECT_TRUE(pic.colour == c.colour);
        EXPECT_EQ(pic.shape, c.shape);
        EXPECT_EQ(pic.label, c.label);
        EXPECT_EQ(pic.line, 3);
    }
}

TEST(ManifestParse, BadLinesAreReportedAndSkipped) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Several rows sit just past a limit: 0 and 4097 bracket the accepted sizes 1 to 4096, "6x4"
    // starts with a digit but is not a number, and "#ff00" has too few digits.
    const Case cases[] = {
        {"pic.png 64 32", "expected: path width height colour"},
        {"pic.png 0 32 red", "bad size"},
        {"pic.png 64 4097 red", "bad size"},
        {"pic.png 6x4 32 red", "bad size"},
        {"pic.png 64 32 #ff00", "bad colour"},
        {"pic.png 64 32 #gg0000", "bad colour"},
        {"pic.png 64 32 mauve", "bad colour"},
        {"/etc/pic.png 64 32 red", "must be relative"},
        {"../pic.png 64 32 red", "must be relative"},
        {"a//pic.png 64 32 red", "must be relative"},
        {"a/./pic.png 64 32 red", "must be relative"},
        {"a\\pic.png 64 32 red", "must be relative"},
        {"pic.gif 64 32 red", "must end in .png"},
        {"pic.png 64 32 red shpe=circle", "unknown option"},
        {"end", "\"end\" without a sheet"},
        {"sheet s.plist\nend", "has no frames"},
        {"sheet s.plist\nf.png 4 4 red\n", "has no \"end\" line"},
        {"sheet s.plist\nf.png 4 4 red\nf.png 4 4 blue\nend", "listed twice"},
        {"sheet s.txt\nf.png 4 4 red\nend", "must be a relative path ending in .plist"},
        {"sheet s.plist t.jpg\nf.png 4 4 red\nend", "texture \"t.jpg\""},
        {"font f.fnt 3 white 0123", "bad font size"},
        {"font f.txt 20 white 0123", "ending in .fnt"},
        {"font f.fnt 20 white", "expected: font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Parsed p = parse(std::string(c.text) + "\nkept.png 2 2 red\n");
        EXPECT_FALSE(p.ok);
        // Matching a fragment in the joined text leaves the full wording and the number of
        // diagnostics open.
        EXPECT_NE(allDiagnostics(p).find(c.message), std::string::npos) << allDiagnostics(p);
        EXPECT_NE(allDiagnostics(p).find("t.manifest:"), std::string::npos);
        // The good line after the bad one survives (unless it was swallowed by an unclosed sheet).
        bool kept = p.manifest.pictures.size() == 1 && p.manifest.pictures[0].path == "kept.png";
        // With no "end" line, kept.png is read as the last frame of the open sheet, which the
        // parser still hands over. Calling back() is valid because a sheet without frames is not
        // added to the manifest.
        bool inSheet = !p.manifest.sheets.empty() && p.manifest.sheets[0].frames.back().path == "kept.png";
        EXPECT_TRUE(kept || inSheet);
    }
}

TEST(ManifestParse, SheetsAndFonts) {
    Parsed p = parse(
        "sheet Levels/tools.plist\n"
        "  needle1_0.png 40 60 #cc3333 needle\n"
        "  tool3/items_1.png 20 20 blue\n"
        "end\n"
        "sheet Levels/other.plist sub/other_tex.png\n"
        "  a.png 4 4 red\n"
        "end\n"
        "font fonts/n.fnt 24 #ffd23c 0123+-0 \xe4\xb8\xad\n");
    ASSERT_TRUE(p.ok) << allDiagnostics(p);
    EXPECT_TRUE(p.manifest.pictures.empty());
    ASSERT_EQ(p.manifest.sheets.size(), 2u);
    EXPECT_EQ(p.manifest.sheets[0].plistPath, "Levels/tools.plist");
    // No texture was named in the first sheet, so the plist path with its extension swapped is
    // used.
    EXPECT_EQ(p.manifest.sheets[0].texturePath, "Levels/tools.png");
    ASSERT_EQ(p.manifest.sheets[0].frames.size(), 2u);
    EXPECT_EQ(p.manifest.sheets[0].frames[0].label, "needle");
    EXPECT_EQ(p.manifest.sheets[0].frames[1].path, "tool3/items_1.png");
    EXPECT_EQ(p.manifest.sheets[0].frames[1].label, "items_1");
    // A named texture is taken relative to the plist's folder: "Levels/" plus "sub/other_tex.png".
    EXPECT_EQ(p.manifest.sheets[1].texturePath, "Levels/sub/other_tex.png");
    ASSERT_EQ(p.manifest.fonts.size(), 1u);
    const FontSpec& f = p.manifest.fonts[0];
    EXPECT_EQ(f.pagePath, "fonts/n.png");
    EXPECT_EQ(f.size, 24);
    // Space first, duplicates and blanks dropped.
    EXPECT_EQ(f.chars, U" 0123+-\u4e2d");
}

// The frame line under the rejected header must vanish with the sheet. If the header did not open
// a block, frame.png would show up as a second picture and "end" would be reported too.
TEST(ManifestParse, BadSheetHeaderDropsItsFrames) {
    Parsed p = parse("sheet /abs.plist\nframe.png 4 4 red\nend\nafter.png 2 2 red\n");
    EXPECT_FALSE(p.ok);
    EXPECT_TRUE(p.manifest.sheets.empty());
    ASSERT_EQ(p.manifest.pictures.size(), 1u);
    EXPECT_EQ(p.manifest.pictures[0].path, "after.png");
}

TEST(ManifestParse, Utf8Decoding) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // Malformed input gives one U+FFFD for each byte that cannot start a valid sequence, hence two
    // for the truncated and overlong rows and three for the surrogate. The literal "\xff" "a" is
    // split because a hex escape would otherwise swallow the letter a as another digit.
    const Case cases[] = {
        {"ab", U"ab"},
        {"\xc3\xa9", U"\u00e9"},
        {"\xe4\xb8\xad", U"\u4e2d"},
        {"\xf0\x9f\x98\x80", U"\U0001F600"},
        {"\xe4\xb8", U"\uFFFD\uFFFD"},            // truncated
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
        {"\xff"
         "a",
         U"\uFFFDa"},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

TEST(SheetPacking, FramesDoNotOverlapAndStayInside) {
    std::vector<PictureSpec> frames;
    // The modular formulas give a fixed mix of widths from 5 to 64 and heights from 3 to 46, so a
    // failure can be repeated.
    for (int i = 0; i < 37; ++i) {
        PictureSpec f;
        f.width = 5 + (i * 7) % 60;
        f.height = 3 + (i * 13) % 45;
        frames.push_back(f);
    }
    SheetLayout layout;
    ASSERT_TRUE(packSheet(frames, layout));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto& a = layout.placements[i];
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + frames[i].width, layout.width);
        EXPECT_LE(a.y + frames[i].height, layout.height);
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            const auto& b = layout.placements[j];
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching edges pass, so this does not pin the padding.
            bool apart = a.x + frames[i].width <= b.x || b.x + frames[j].width <= a.x ||
                         a.y + frames[i].height <= b.y || b.y + frames[j].height <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
    SheetLayout again;
    ASSERT_TRUE(packSheet(frames, again));
    EXPECT_EQ(again.width, layout.width);
    EXPECT_EQ(again.height, layout.height);
}

// Each frame is within the size limit, but two cannot share a shelf of 4096 pixels. Five shelves
// need 4 * 4002 + 4000 = 20008 pixels of height, which must be refused.
TEST(SheetPacking, TooBigForOneTextureFails) {
    std::vector<PictureSpec> frames(5);
    for (PictureSpec& f : frames) {
        f.width = 4000;
        f.height = 4000;
    }
    SheetLayout layout;
    EXPECT_FALSE(packSheet(frames, layout));
}

}  // namespace

namespace {

TEST(ManifestParse, SoundLines) {
    // The second line has blanks inside the file name and extra blanks around the words: the
    // former must survive and the latter must be trimmed.
    Parsed p = parse(
        "sound effect Sounds/Public/done.mp3\n"
        "sound voice Sounds/Level1/Filling water glass.mp3 |  Fill it up!  \n"
        "sound voice Levels/VoiceOver/13.mp3\n"
        "sound music Sounds/StartPage/Technology.mp3\n");
    ASSERT_TRUE(p.ok) << allDiagnostics(p);
    ASSERT_EQ(p.manifest.sounds.size(), 4u);
    const SoundSpec& spoken = p.manifest.sounds[1];
    EXPECT_EQ(spoken.name, "Sounds/Level1/Filling water glass.mp3");
    // The name keeps the manifest's spelling, while the path is the same name with its extension
    // changed to .wav.
    EXPECT_EQ(spoken.path, "Sounds/Level1/Filling water glass.wav");
    EXPECT_EQ(spoken.kind, SoundKind::Voice);
    EXPECT_EQ(spoken.words, "Fill it up!");
    EXPECT_EQ(spoken.line, 2);
    EXPECT_EQ(p.manifest.sounds[0].path, "Sounds/Public/done.wav");
    EXPECT_EQ(p.manifest.sounds[2].words, "");
    EXPECT_EQ(p.manifest.sounds[3].kind, SoundKind::Music);
}

TEST(ManifestParse, BadSoundLinesAreReportedAndSkipped) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"sound effect", "expected: sound effect|voice|music NAME [| words]"},
        {"sound noise a.mp3", "unknown sound kind \"noise\" (effect, voice or music)"},
        {"sound effect a.mp3 | hello", "only a voice has words"},
        {"sound effect ../up.mp3", "sound \"../up.mp3\" must be relative and stay inside the asset folder"},
        {"sound effect /abs.mp3", "sound \"/abs.mp3\" must be relative and stay inside the asset folder"},
        {"sound voice a.wav", "sound \"a.wav\" is already a .wav name"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(std::string(c.line) + "\nsound effect ok.mp3\n");
        EXPECT_FALSE(p.ok) << c.line;
        // Exactly one diagnostic is expected, so a rejected line must stop at its first problem.
        // The check also guards the diags[0] accesses below.
        ASSERT_EQ(p.diags.size(), 1u) << c.line;
        EXPECT_EQ(p.diags[0].message, c.message);
        EXPECT_EQ(p.diags[0].line, 1);
        ASSERT_EQ(p.manifest.sounds.size(), 1u) << c.line;
        EXPECT_EQ(p.manifest.sounds[0].name, "ok.mp3");
    }
}

}  // namespace
