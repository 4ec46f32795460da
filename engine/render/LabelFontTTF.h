#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A TrueType font file read with FreeType, shared by every label that names it.
// Sizes are in pixels per em (the usual meaning of a font size).
class LabelFontTTF : public Ref {
public:
    // Cached by resolved path. A missing or unreadable file logs once and gives null.
    static LabelFontTTF* getOrLoad(const std::string& fontFile);
    // The engine's own font (DejaVu Sans), used when a label's font is missing; may be null
    // only if that file is gone too.
    static LabelFontTTF* getDefault();
    static void purgeCache();

    ~LabelFontTTF() override;

    const std::string& getPath() const { return m_path; }
    bool hasGlyph(char32_t codepoint) const;
    // Horizontal advance and the kerning between two code points, in pixels at `size`.
    float advance(char32_t codepoint, float size) const;
    float kerning(char32_t first, char32_t second, float size) const;
    // Ascent above the baseline and descent below it (both positive), in pixels at `size`.
    void verticalMetrics(float size, float& ascent, float& descent) const;

    struct GlyphBitmap {
        std::vector<std::uint8_t> coverage;  // width * height, rows from the top
        int width = 0, height = 0;
        int left = 0;  // from the pen position to the bitmap's left edge
        int top = 0;   // from the baseline to the bitmap's top edge, y down (negative above)
    };
    // `shiftX` is the pen's fractional pixel position (0 to 1).
    void rasterize(char32_t codepoint, float size, float shiftX, GlyphBitmap& out) const;

private:
    LabelFontTTF();
    bool initWithFile(const std::string& fullPath);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_path;
};

}  // namespace engine
