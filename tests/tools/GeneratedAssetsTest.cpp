/*
 * Checks the placeholder assets that the build has written, reading them with the engine's own
 * loaders. Sheets, pictures and fonts are compared with fixed expectations, while the list of
 * sounds is gathered by scanning the game's sources, so a newly named sound is covered without
 * editing the test. The checks read files only and depend on the asset and source folders compiled
 * in as macros.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/audio/AudioEngine.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteSheetReader.h"

#include <filesystem>
#include <regex>

namespace {

const std::string kGenerated = CLINIC_GEN_ASSETS_DIR;

// A file that cannot be opened gives an empty string, so a missing asset shows up as a failed
// parse or a failed header check. Binary mode keeps the bytes unchanged.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The build made the pictures of the manifests; the engine reads them back.
TEST(GeneratedAssets, SheetsParseBackWithTheEngineReader) {
    engine::SheetData sheet;
    std::string error;
    ASSERT_TRUE(engine::readSpriteSheet(readAll(kGenerated + "/EngineTests/anim_sheet.plist"), sheet, error))
        << error;
    EXPECT_EQ(sheet.format, 2);
    EXPECT_EQ(sheet.textureFileName, "anim_sheet.png");
    // Created with `new` and owned here, hence the `release` at the end.
    engine::Image* texture = new engine::Image();
    ASSERT_TRUE(texture->initWithImageFile(kGenerated + "/EngineTests/anim_sheet.png"));
    std::set<std::string> names;
    for (const engine::SheetFrame& f : sheet.frames) {
        names.insert(f.name);
        EXPECT_FALSE(f.rotated);
        EXPECT_EQ(f.offset, engine::Vec2());
        EXPECT_EQ(f.sourceSize, f.rect.size);
        EXPECT_LE(f.rect.getMaxX(), texture->getWidth()) << f.name;
        EXPECT_LE(f.rect.getMaxY(), texture->getHeight()) << f.name;
        // The frame is opaque inside its border.
        const std::uint8_t* px =
            texture->getData() + (static_cast<std::size_t>(f.rect.getMinY() + 2) * texture->getWidth() +
                                  static_cast<std::size_t>(f.rect.getMinX() + 2)) *
                                     4;
        EXPECT_EQ(px[3], 255) << f.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"anim_0.png", "anim_1.png", "anim_2.png", "anim_3.png"}));
    // The set above would hide a name listed twice; the count would not.
    EXPECT_EQ(sheet.frames.size(), 4u);
    texture->release();
}

TEST(GeneratedAssets, PicturesAndFontsHaveTheirListedSizes) {
    struct Case {
        const char* path;
        int width, height;
    };
    const Case cases[] = {
        {"EngineTests/red_64x32.png", 64, 32},
        {"EngineTests/blue_photo.jpg", 120, 80},
        {"EngineTests/green_circle.png", 50, 50},
        {"EngineTests/tiny.png", 4, 4},
    };
    for (const Case& c : cases) {
        engine::Image* image = new engine::Image();
        ASSERT_TRUE(image->initWithImageFile(kGenerated + "/" + c.path)) << c.path;
        EXPECT_EQ(image->getWidth(), c.width) << c.path;
        EXPECT_EQ(image->getHeight(), c.height) << c.path;
        image->release();
    }
    for (const char* fnt : {"fonts/mininumber_1.fnt", "fonts/mininumber_2.fnt"}) {
        std::string error;
        engine::BMFontConfiguration* font =
            engine::BMFontConfiguration::createWithString(readAll(kGenerated + "/" + fnt), "", error);
        ASSERT_NE(font, nullptr) << fnt << ": " << error;
        EXPECT_EQ(font->getSkippedCount(), 0);
        // Digits and both signs must each have a glyph in both fonts.
        for (char32_t c : std::u32string(U"0123456789+-")) EXPECT_NE(font->getChar(c), nullptr) << fnt;
    }
}

// Every sound file the game's code names plays a generated WAV (story pages by number).
TEST(GeneratedAssets, EverySoundTheGameNamesHasAGeneratedWav) {
    // Seeded by hand because the pattern below skips names built from a format string.
    std::set<std::string> names{"Sounds/story/story1.mp3", "Sounds/story/story2.mp3",
                                "Sounds/story/story3.mp3"};
    // Captures a quoted .mp3 path without its quotes. Excluding the quote keeps a match inside one
    // literal, and excluding % drops templates such as "story%d.mp3", which name no single file.
    const std::regex literal("\"([^\"%]*\\.mp3)\"");
    for (const char* dir : {"/Classes", "/jni"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(CLINIC_SOURCE_DIR) + dir)) {
            std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::string text = readAll(entry.path().string());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                names.insert((*it)[1].str());
        }
    }
    // Keeps the test from passing on an empty scan, as the loop below would then check nothing.
    ASSERT_GT(names.size(), 100u);
    for (const std::string& name : names) {
        std::string path = engine::AudioEngine::soundFilePath(name);
        // Swaps the four characters ".mp3" for ".wav": "Sounds/story/story1.mp3" must resolve to
        // story1.wav in the same subfolder of the generated assets.
        std::string wav = kGenerated + "/" + name.substr(0, name.size() - 4) + ".wav";
        EXPECT_EQ(path, wav) << name;
        EXPECT_EQ(readAll(wav).substr(0, 4), "RIFF") << name;
    }
}

// Voices with words are speech (seconds long) where espeak-ng is installed; without words, a tone.
TEST(GeneratedAssets, VoicesAreSpokenWhereTheSpeakerIsInstalled) {
    if (!std::filesystem::exists("/usr/bin/espeak-ng")) GTEST_SKIP() << "espeak-ng is not installed";
    auto seconds = [](const std::string& name) {
        // Takes off the 44-byte header and divides by 2 bytes per mono sample at 22050 Hz, so a
        // file of 44144 bytes lasts 1 s.
        return (readAll(kGenerated + "/" + name).size() - 44) / (2.0 * 22050.0);
    };
    EXPECT_GT(seconds("Sounds/LevelScene/Lv4_enter.wav"), 3.0);
    EXPECT_GT(seconds("Sounds/story/story1.wav"), 1.5);
    // The short length tells a tone from speech.
    EXPECT_LT(seconds("Sounds/story/story3.wav"), 1.0);
}

}  // namespace
