/*
 * Tests the placeholder generator from manifest text to files on disk. Most tests parse a manifest
 * held in a string, generate outputs in memory and decode them again with the engine's image
 * reader, so both sides must agree on the formats. Others write into temporary folders to check
 * updating and removal, run the command-line tool as a process, or look at synthesized sound
 * through its samples and WAV bytes. Problems come back as diagnostics, whose number and wording
 * are part of what is checked.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/render/Image.h"
#include "tools/placeholders/Generator.h"
#include "tools/placeholders/Sound.h"


namespace fs = std::filesystem;
using namespace placeholders;

namespace {

// Pixels are stored row by row, 4 bytes each, so (2, 2) in a picture 64 wide starts at byte (2 *
// 64 + 2) * 4 = 520. `at` checks no bounds, and its pointer lasts only as long as `rgba` is
// unchanged.
struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

Decoded decode(const std::vector<std::uint8_t>& bytes) {
    Decoded d;
    std::string error;
    // A failed decode gives a 0 x 0 picture, dropping anything partly filled in, so the size
    // checks report it.
    if (!engine::Image::decodeMemory(bytes.data(), bytes.size(), d.rgba, d.width, d.height, error)) d = Decoded{};
    return d;
}

// A parse failure marks the test as failed but still returns the manifest. `name` is what later
// diagnostics show as the source, as in "a.manifest:1".
Manifest manifestOf(const std::string& text, const std::string& name = "t.manifest") {
    Manifest m;
    std::vector<Diagnostic> diags;
    EXPECT_TRUE(parseManifest(text, name, m, diags));
    return m;
}

// Returns the first match or null. The pointer refers into the vector, so the vector must outlive
// it and stay unchanged.
const Output* find(const std::vector<Output>& outputs, const std::string& path) {
    for (const Output& o : outputs)
        if (o.path == path) return &o;
    return nullptr;
}

// Pixels that differ from the fill colour in the middle band: the label's ink.
int inkPixels(const Decoded& d, const std::uint8_t* fill) {
    int n = 0;
    // For a picture 64 x 32 this covers rows 8 to 23 and columns 4 to 59, which leaves the border
    // out. Only red and green are compared: on a red fill a white pixel differs by 255 and counts,
    // while a blended (235, 20) differs by 40 and does not.
    for (int y = d.height / 4; y < d.height * 3 / 4; ++y)
        for (int x = 4; x < d.width - 4; ++x)
            if (std::abs(d.at(x, y)[0] - fill[0]) + std::abs(d.at(x, y)[1] - fill[1]) > 60) ++n;
    return n;
}

// A folder of its own for each instance, removed with its contents when the instance goes out of
// scope, even if an ASSERT leaves the test early.
class TempDir {
public:
    TempDir() {
        // An array rather than a string literal, because mkdtemp writes the final name over the X
        // characters.
        char pattern[] = "/tmp/placeholders-test-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~TempDir() {
        // With an error code `remove_all` reports trouble instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Loads the font once for the whole suite and shares it between the tests, which only pass it on
// to `generate`.
class Generation : public ::testing::Test {
protected:
    // `release` hands ownership to the raw static pointer, so TearDownTestSuite has to delete it.
    // A failed load leaves it null, which the first test asserts against.
    static void SetUpTestSuite() { s_font = Font::load(CLINIC_TTF_FONT).release(); }
    static void TearDownTestSuite() {
        delete s_font;
        s_font = nullptr;
    }
    std::vector<Output> run(const std::vector<Manifest>& manifests, std::vector<Diagnostic>& diags) {
        // Uses 3 for the third argument, where SameManifestsGiveSameBytes also passes 1 and
        // expects identical bytes.
        return generate(manifests, s_font, 3, diags);
    }
    static Font* s_font;
};
Font* Generation::s_font = nullptr;

TEST_F(Generation, PicturesHaveTheirSizeColourBorderAndLabel) {
    ASSERT_NE(s_font, nullptr);
    std::vector<Diagnostic> diags;
    // One line for each variation: a label, "-" for none, a JPEG with no label given, a circle and
    // a dot.
    auto outputs = run({manifestOf("a/red.png 64 32 #ff0000 red\n"
                                   "a/plain.png 64 32 #ff0000 -\n"
                                   "b/photo.jpg 120 80 #3366cc\n"
                                   "c/round.png 50 40 green shape=circle\n"
                                   "d/dot.png 16 16 white shape=dot\n")},
                       diags);
    EXPECT_TRUE(diags.empty());
    ASSERT_EQ(outputs.size(), 5u);

    Decoded red = decode(find(outputs, "a/red.png")->bytes);
    ASSERT_EQ(red.width, 64);
    ASSERT_EQ(red.height, 32);
    const std::uint8_t fill[4] = {255, 0, 0, 255};
    // (2, 2) lies inside the border and shows the fill; (0, 0), checked next, lies on it.
    EXPECT_EQ(red.at(2, 2)[0], 255);
    EXPECT_EQ(red.at(2, 2)[3], 255);
    // The border is darker and as opaque as the fill (a full-screen picture hides what is below).
    EXPECT_LT(red.at(0, 0)[0], 200);
    EXPECT_EQ(red.at(0, 0)[3], 255);
    EXPECT_GT(inkPixels(red, fill), 20);
    // The same fill and size without a label must give no ink at all, which shows that the ink
    // counted above is the label and not the border.
    EXPECT_EQ(inkPixels(decode(find(outputs, "a/plain.png")->bytes), fill), 0);

    const Output* jpg = find(outputs, "b/photo.jpg");
    ASSERT_TRUE(jpg && jpg->bytes.size() > 3);
    // FF D8 opens every JPEG stream, so the extension really selects the encoder and does not just
    // name the file.
    EXPECT_EQ(jpg->bytes[0], 0xFF);
    EXPECT_EQ(jpg->bytes[1], 0xD8);
    Decoded photo = decode(jpg->bytes);
    EXPECT_EQ(photo.width, 120);
    EXPECT_EQ(photo.height, 80);

    Decoded round = decode(find(outputs, "c/round.png")->bytes);
    EXPECT_EQ(round.width, 50);
    EXPECT_EQ(round.height, 40);
    EXPECT_EQ(round.at(0, 0)[3], 0);
    // The centre is (25, 20), so this point is 15 above it and within the shape, while the corner
    // is clear.
    EXPECT_EQ(round.at(25, 5)[3], 255);

    Decoded dot = decode(find(outputs, "d/dot.png")->bytes);
    EXPECT_EQ(dot.at(0, 0)[3], 0);
    EXPECT_GT(dot.at(8, 8)[3], 200);
    // Six pixels above the centre the dot is already fainter: it fades outwards instead of ending
    // in a hard edge.
    EXPECT_LT(dot.at(8, 2)[3], dot.at(8, 8)[3]);
}

TEST_F(Generation, SheetTextureHoldsEachFrameAtItsPlace) {
    std::vector<Diagnostic> diags;
    auto outputs = run({manifestOf("sheet s/sheet.plist\n"
                                   "one.png 20 30 #ff0000 -\n"
                                   "two.png 10 10 #00ff00 -\n"
                                   "end\n")},
                       diags);
    EXPECT_TRUE(diags.empty());
    const Output* plist = find(outputs, "s/sheet.plist");
    const Output* png = find(outputs, "s/sheet.png");
    ASSERT_TRUE(plist && png);
    std::string xml(plist->bytes.begin(), plist->bytes.end());
    // The plist names its picture without the folder "s/", although the output path has it.
    EXPECT_NE(xml.find("<key>textureFileName</key>\n        <string>sheet.png</string>"), std::string::npos);
    EXPECT_NE(xml.find("<integer>2</integer>"), std::string::npos);
    // Tallest first: "one" at the origin, "two" to its right after the padding.
    EXPECT_NE(xml.find("<key>one.png</key>\n        <dict>\n            <key>frame</key>\n            "
                       "<string>{{0,0},{20,30}}</string>"),
              std::string::npos);
    // 20 wide plus 2 of padding puts "two" at x = 22; its 10 more give the width of 32, and the
    // taller frame gives the height of 30.
    EXPECT_NE(xml.find("<string>{{22,0},{10,10}}</string>"), std::string::npos);
    Decoded tex = decode(png->bytes);
    EXPECT_EQ(tex.width, 32);
    EXPECT_EQ(tex.height, 30);
    EXPECT_NE(xml.find("<string>{32,30}</string>"), std::string::npos);
    // (10, 15) falls in "one", which is red, and (27, 5) in "two", which covers x 22..31 and y
    // 0..9 and is green.
    EXPECT_EQ(tex.at(10, 15)[0], 255);
    EXPECT_EQ(tex.at(27, 5)[1], 255);
    EXPECT_EQ(tex.at(27, 20)[3], 0);  // below "two": empty
}

TEST_F(Generation, SameManifestsGiveSameBytes) {
    // Holds a PNG, a JPEG, a sheet and a bitmap font, so each kind of picture output is compared.
    const std::string text =
        "p.png 33 17 #123456 label\nq.jpg 40 40 orange\nsheet s.plist\na.png 5 5 red\nend\nfont f.fnt 20 "
        "white 0123\n";
    std::vector<Diagnostic> d1, d2;
    auto first = run({manifestOf(text)}, d1);
    auto second = generate({manifestOf(text)}, s_font, 1, d2);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Paths are compared by position, so the order of the outputs must repeat as well as their
        // bytes.
        EXPECT_EQ(first[i].path, second[i].path);
        EXPECT_TRUE(first[i].bytes == second[i].bytes) << first[i].path;
    }
}

TEST_F(Generation, APathMadeTwiceKeepsTheFirst) {
    std::vector<Diagnostic> diags;
    auto outputs =
        run({manifestOf("x.png 10 10 #ff0000\n", "a.manifest"),
             manifestOf("x.png 20 20 #00ff00\nsheet x.plist s.png\nf.png 2 2 red\nend\n", "b.manifest")},
            diags);
    ASSERT_EQ(diags.size(), 0u + 1u);
    EXPECT_NE(diags[0].text().find("b.manifest:1: \"x.png\" is already made by a.manifest:1"),
              std::string::npos);
    // Width 10 comes from a.manifest, not the 20 of the later entry. The rest of b.manifest is
    // still made.
    EXPECT_EQ(decode(find(outputs, "x.png")->bytes).width, 10);
    EXPECT_NE(find(outputs, "x.plist"), nullptr);
}

TEST_F(Generation, BitmapFontWithoutATrueTypeFontIsReported) {
    std::vector<Diagnostic> diags;
    // Without a font only the bitmap font is dropped, with one diagnostic; the picture beside it
    // is still produced.
    auto outputs = generate({manifestOf("font f.fnt 20 white 0123\np.png 4 4 red\n")}, nullptr, 1, diags);
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_NE(diags[0].message.find("no TrueType font"), std::string::npos);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].path, "p.png");
}

TEST_F(Generation, WritesOnlyChangesAndRemovesWhatIsNoLongerListed) {
    TempDir dir;
    std::vector<Diagnostic> diags;
    auto outputs = run({manifestOf("keep.png 8 8 red\nsub/gone.png 8 8 blue\n")}, diags);
    ASSERT_TRUE(writeOutputs(dir.path(), outputs, diags));
    // Put in the folder by hand after the first write, so it is in no list of generated files and
    // must survive the second write.
    std::ofstream(dir.path() + "/handmade.txt") << "not ours";
    struct stat before {};
    ASSERT_EQ(stat((dir.path() + "/keep.png").c_str(), &before), 0);

    outputs = run({manifestOf("keep.png 8 8 red\nnew.png 4 4 green\n")}, diags);
    ASSERT_TRUE(writeOutputs(dir.path(), outputs, diags));
    EXPECT_TRUE(diags.empty());
    struct stat after {};
    ASSERT_EQ(stat((dir.path() + "/keep.png").c_str(), &after), 0);
    // Replacing a file by writing a temporary one and renaming it gives a new inode, so an equal
    // inode shows that the file was left in place. Comparing contents could not tell the
    // difference.
    EXPECT_EQ(before.st_ino, after.st_ino) << "an unchanged picture is not rewritten";
    EXPECT_TRUE(fs::exists(dir.path() + "/new.png"));
    EXPECT_FALSE(fs::exists(dir.path() + "/sub/gone.png"));
    EXPECT_TRUE(fs::exists(dir.path() + "/handmade.txt"));
    EXPECT_FALSE(fs::exists(dir.path() + "/keep.png.tmp"));
}

TEST_F(Generation, ListFileCannotRemoveOutsideTheFolder) {
    TempDir dir, outside;
    std::string victim = outside.path() + "/victim.txt";
    std::ofstream(victim) << "x";
    // Plants a list that names the same outside file twice, once by absolute path and once through
    // "..".
    std::ofstream(dir.path() + "/" + kListFileName)
        << victim << "\n../" << fs::path(outside.path()).filename().string() << "/victim.txt\n";
    std::vector<Diagnostic> diags;
    // Passing no outputs makes every listed file a candidate for removal. The entries outside the
    // folder are passed over and the call still succeeds.
    ASSERT_TRUE(writeOutputs(dir.path(), {}, diags));
    EXPECT_TRUE(fs::exists(victim));
}

TEST(PlaceholdersTool, ReadsAFolderOfManifestsAndReportsBadLines) {
    TempDir in, out;
    // Only files ending in .manifest are expected to be read, so three.png from ignored.txt must
    // not appear.
    std::ofstream(in.path() + "/b.manifest") << "two.png 4 4 blue\n";
    std::ofstream(in.path() + "/a.manifest") << "one.png 4 4 red\nbad line\n";
    std::ofstream(in.path() + "/ignored.txt") << "three.png 4 4 red\n";
    auto runTool = [&](const std::string& extra) {
        std::string cmd = std::string(PLACEHOLDERS_TOOL) + " --out " + out.path() + " --font " +
                          CLINIC_TTF_FONT + extra + " " + in.path() + " 2>" + out.path() +
                          "/stderr.txt >/dev/null";
        int status = std::system(cmd.c_str());
        // `system` returns a wait status, not an exit code, so it has to be unpacked. A tool ended
        // by a signal gives -1, which matches neither expected result.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Without --strict a bad line is reported but does not fail the run, and the good line in the
    // same manifest is still made.
    EXPECT_EQ(runTool(""), 0);
    EXPECT_TRUE(fs::exists(out.path() + "/one.png"));
    EXPECT_TRUE(fs::exists(out.path() + "/two.png"));
    EXPECT_FALSE(fs::exists(out.path() + "/three.png"));
    std::ifstream err(out.path() + "/stderr.txt");
    // Read before the strict run below, which overwrites stderr.txt.
    std::string text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("a.manifest:2:"), std::string::npos) << text;
    EXPECT_EQ(runTool(" --strict"), 1);
}

}  // namespace

namespace {

SoundSpec soundSpec(const std::string& name, SoundKind kind, const std::string& words = std::string()) {
    SoundSpec s;
    s.name = name;
    // Replaces what follows the last dot: "Sounds/Public/done.mp3" gets the path
    // "Sounds/Public/done.wav".
    s.path = name.substr(0, name.rfind('.')) + ".wav";
    s.kind = kind;
    s.words = words;
    return s;
}

// Root mean square, used as a measure of loudness: {0, 1000, -1000} gives about 816. Samples are
// widened to double before squaring, and an empty sound counts as 0.
double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    for (std::int16_t v : samples) sum += static_cast<double>(v) * v;
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

TEST(SoundGeneration, WavHeaderAndSamples) {
    std::vector<std::uint8_t> wav = encodeWav({0, 1000, -1000}, 22050);
    // A 44-byte header, then three samples of 2 bytes each.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wav[22], 1);                       // mono
    // WAV numbers are little-endian. The rate field has 4 bytes, but 22050 fits in the lower two.
    EXPECT_EQ(wav[24] | (wav[25] << 8), 22050);  // rate
    EXPECT_EQ(wav[34], 16);                      // bits
    EXPECT_EQ(wav[40] | (wav[41] << 8), 6);      // data bytes
    // Sample 1 starts at 44 + 2 = 46; the cast restores the sign of a 16-bit value.
    EXPECT_EQ(static_cast<std::int16_t>(wav[46] | (wav[47] << 8)), 1000);
}

TEST(SoundGeneration, EffectsAreShapedByTheirNamesAndRepeatable) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"Sounds/Public/button.mp3", 0.03, 0.1},  // a click
        {"Sounds/Public/done.mp3", 0.5, 1.0},     // a chime
        {"Sounds/Public/pop_up_open.mp3", 0.1, 0.3}, {"MiniGames/Sounds/gameover.mp3", 0.4, 0.8},
        {"Sounds/Level2/swab.mp3", 0.2, 0.6},        {"Sounds/Level1/heart.mp3", 0.1, 0.5},
    };
    // Collects whole sample vectors, so two names that gave exactly the same sound would leave
    // fewer entries than cases.
    std::set<std::vector<std::int16_t>> distinct;
    for (const Case& c : cases) {
        SoundSpec sound = soundSpec(c.name, SoundKind::Effect);
        std::vector<std::int16_t> samples = synthesize(sound);
        double seconds = samples.size() / 22050.0;
        EXPECT_GE(seconds, c.minSeconds) << c.name;
        EXPECT_LE(seconds, c.maxSeconds) << c.name;
        EXPECT_GT(rms(samples), 500.0) << c.name << " is too quiet";
        // A second synthesis must match sample for sample, so the result may depend on nothing but
        // the spec.
        EXPECT_EQ(samples, synthesize(sound)) << c.name;
        distinct.insert(samples);
    }
    EXPECT_EQ(distinct.size(), std::size(cases));
    // Music is a quiet loop of eight seconds; a voice without words a soft tone.
    std::vector<std::int16_t> music =
        synthesize(soundSpec("Sounds/StartPage/Technology.mp3", SoundKind::Music));
    // Eight seconds are 176400 samples; the tolerance allows about 220 either way.
    EXPECT_NEAR(music.size() / 22050.0, 8.0, 0.01);
    EXPECT_LT(rms(music), 6000.0);
    EXPECT_GT(rms(music), 300.0);
    std::vector<std::int16_t> tone = synthesize(soundSpec("Levels/VoiceOver/13.mp3", SoundKind::Voice));
    EXPECT_GT(rms(tone), 300.0);
}

TEST(SoundGeneration, VoicesWithoutTheSpeakerAreTonesAndAFailedSpeakerIsReported) {
    Manifest m;
    m.source = "s.manifest";
    // Two sounds with one output path: the first is kept and the second is reported, as with
    // pictures.
    m.sounds = {soundSpec("Sounds/story/story1.mp3", SoundKind::Voice, "Avalanche! Everybody behind me!"),
                soundSpec("Sounds/story/story1.mp3", SoundKind::Voice, "twice")};
    m.sounds[1].line = 2;
    std::vector<Diagnostic> diags;
    std::vector<Output> out = generateSounds({m}, "", diags);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].path, "Sounds/story/story1.wav");
    EXPECT_EQ(std::string(out[0].bytes.begin(), out[0].bytes.begin() + 4), "RIFF");
    ASSERT_EQ(diags.size(), 1u);
    EXPECT_EQ(diags[0].message, "sound \"Sounds/story/story1.wav\" is made twice");

    diags.clear();
    out = generateSounds({m}, "/nonexistent/espeak-ng", diags);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_GT(out[0].bytes.size(), 44u);  // the tone
    // The speaker that cannot be run adds a diagnostic to the single one of the first call, and
    // its message comes first. A playable tone is still written in place of the words.
    ASSERT_EQ(diags.size(), 2u);
    EXPECT_NE(diags[0].message.find("is a tone"), std::string::npos) << diags[0].message;
}

TEST(SoundGeneration, SpeakerGetsTheWordsAsOneArgument) {
    const char* espeak = "/usr/bin/espeak-ng";
    if (access(espeak, X_OK) != 0) GTEST_SKIP() << "espeak-ng is not installed";
    std::string reason;
    // Words that look like options or shell text are spoken, not obeyed.
    std::vector<std::uint8_t> wav = speak(espeak, "--help; rm -rf x $(id)", reason);
    ASSERT_FALSE(wav.empty()) << reason;
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_GT(wav.size(), 22050u);  // over half a second of speech
}

}  // namespace
