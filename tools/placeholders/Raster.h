#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/placeholders/Manifest.h"

namespace placeholders {

// RGBA8 pixels, top row first, not premultiplied.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // Source-over blend of `colour` with extra coverage 0..255.
    void blend(int x, int y, Rgba colour, int coverage);
    // Copies `src` with its top-left corner at (x, y); no blending.
    void copyFrom(const Bitmap& src, int x, int y);
};

// A TrueType font read with stb_truetype. Thread-safe for drawing once loaded.
class Font {
public:
    ~Font();
    // Null when the file is missing or not a font.
    static std::unique_ptr<Font> load(const std::string& path);

    // Width in pixels of one line of text at `px` pixels per em-height.
    float measure(const std::u32string& text, float px) const;
    // Ascent and descent (negative) in pixels at `px`.
    void verticalMetrics(float px, float& ascent, float& descent, float& lineGap) const;
    // Draws one line with its baseline at `baselineY` and its left edge at `x`.
    void draw(Bitmap& into, const std::u32string& text, float px, float x, float baselineY, Rgba colour) const;

    struct Glyph {
        Bitmap bitmap;  // the colour with the coverage as alpha
        int xoffset = 0;  // from the pen position to the bitmap's left edge
        int yoffset = 0;  // from the baseline to the bitmap's top edge, y down
        int advance = 0;
    };
    Glyph renderGlyph(char32_t codepoint, float px, Rgba colour) const;

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The placeholder for a picture: its shape in its colour, a border, and its label when it fits.
Bitmap paintPicture(const PictureSpec& item, const Font* font);

// PNG, or JPEG (quality 90, flattened on white) when `jpeg`.
std::vector<std::uint8_t> encode(const Bitmap& bitmap, bool jpeg);

}  // namespace placeholders
