// TrueType font files on arbitrary bytes: a font that loads answers metrics and rasterises glyphs
// without reading outside its file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/LabelFontTTF.h"
#include "engine/storage/FileUtils.h"

namespace {

// One path serves all inputs, and each call of the entry point overwrites the file there.
const std::string& fontPath() {
    static const std::string path = [] {
        char pattern[] = "/tmp/clinic-fuzz-ttf-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return (made ? std::string(made) : std::string("/tmp")) + "/fuzz.ttf";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    engine::FileUtils::getInstance()->writeStringToFile(std::string(reinterpret_cast<const char*>(data), size),
                                                        fontPath());
    // The path is the same each time, so a font cached under it from an earlier input could be
    // returned in place of the new bytes.
    engine::LabelFontTTF::purgeCache();
    engine::LabelFontTTF* font = engine::LabelFontTTF::getOrLoad(fontPath());
    if (!font) return 0;
    float ascent = 0, descent = 0;
    font->verticalMetrics(24.f, ascent, descent);
    float width = 0;
    // Plain letters, a digit, a blank, an accented letter, a Chinese character and one beyond
    // U+FFFF, so that lookups cover small and large code points.
    const char32_t text[] = {U'A', U'g', U'7', U' ', U'\u00e9', U'\u4e2d', U'\U0001F600'};
    engine::LabelFontTTF::GlyphBitmap glyph;
    for (std::size_t i = 0; i < sizeof text / sizeof text[0]; ++i) {
        // Advance and kerning are asked for before the glyph test, so characters the font lacks
        // are measured too. The first one has no left neighbour to kern with.
        width += font->advance(text[i], 24.f) + (i ? font->kerning(text[i - 1], text[i], 24.f) : 0.f);
        if (!font->hasGlyph(text[i])) continue;
        font->rasterize(text[i], 24.f, 0.5f, glyph);
        // Coverage holds one entry per pixel: a 12 by 10 glyph must bring 120.
        if (glyph.coverage.size() != std::size_t(glyph.width) * std::size_t(glyph.height)) __builtin_trap();
    }
    // The volatile store keeps the measurements from being optimised away.
    volatile float sink = width + ascent + descent;
    (void)sink;
    engine::LabelFontTTF::purgeCache();
    return 0;
}
