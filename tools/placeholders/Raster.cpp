/*
 * Turns picture specs into pixels and pixels into PNG or JPEG bytes. paintPicture starts from a
 * transparent bitmap, lets one painter fill it by shape, then may fit a label over it through
 * Font. Text and ellipses go through Bitmap::blend, which clips and mixes by coverage, while
 * rectangles and dots write their pixels directly. Font wraps stb_truetype: load fills the state
 * that its other methods read, so a Font exists for callers only after a successful load. Colour
 * stays unpremultiplied throughout, and only the JPEG path of encode flattens it.
 */
#include "tools/placeholders/Raster.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace placeholders {

// Integer source-over on unpremultiplied pixels. Opaque red 200 at coverage 128 over opaque red
// 100 gives sa 128, outA 255 and (25600 + 12700) / 255 = 150. Over a transparent pixel the colour
// stays 200 and only the alpha becomes 128.
void Bitmap::blend(int x, int y, Rgba c, int coverage) {
    // Clipping here lets draw pass glyph pixels that hang over the edge of the bitmap.
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
    std::uint8_t* p = at(x, y);
    int sa = c.a * coverage / 255;
    if (sa <= 0) return;
    int da = p[3];
    int outA = sa + da * (255 - sa) / 255;
    if (outA <= 0) return;
    // Dividing by outA takes the alpha back out of the weighted sum; without it, half-covered
    // pixels would be stored too dark.
    auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * sa + d * da * (255 - sa) / 255) / outA); };
    p[0] = mix(c.r, p[0]);
    p[1] = mix(c.g, p[1]);
    p[2] = mix(c.b, p[2]);
    p[3] = static_cast<std::uint8_t>(outA);
}

// Parts outside this bitmap are dropped: at x = -1 the first source column is lost. Transparent
// source pixels overwrite what was there too.
void Bitmap::copyFrom(const Bitmap& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= height) continue;
        for (int col = 0; col < src.width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= width) continue;
            std::copy(src.at(col, row), src.at(col, row) + 4, at(tx, ty));
        }
    }
}

// `info` keeps a pointer into `data`, so the bytes must stay unchanged and live as long as it
// does.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info;
};

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Font> font(new Font());
    font->m_impl.reset(new Impl());
    font->m_impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const unsigned char* bytes = font->m_impl->data.data();
    // The library is given no length, so a file too short for the 12-byte table header is refused
    // before anything is read from it.
    if (font->m_impl->data.size() < 12) return nullptr;
    // Index 0 takes the first font of a collection, or the font itself in a plain file; a negative
    // offset means the format was not recognised.
    int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&font->m_impl->info, bytes, offset)) return nullptr;
    return font;
}

// Adds advances and pair kerning just as draw moves its pen, so text centred by this width lands
// centred. Keep the two in step. Empty text measures 0.
float Font::measure(const std::u32string& text, float px) const {
    const stbtt_fontinfo* info = &m_impl->info;
    float scale = stbtt_ScaleForPixelHeight(info, px);
    float width = 0.f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(text[i]), &advance, &lsb);
        width += advance * scale;
        if (i + 1 < text.size())
            width += stbtt_GetCodepointKernAdvance(info, static_cast<int>(text[i]), static_cast<int>(text[i + 1])) * scale;
    }
    return width;
}

void Font::verticalMetrics(float px, float& ascent, float& descent, float& lineGap) const {
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&m_impl->info, &a, &d, &g);
    float scale = stbtt_ScaleForPixelHeight(&m_impl->info, px);
    ascent = a * scale;
    descent = d * scale;
    lineGap = g * scale;
}

// The pen keeps its fraction from glyph to glyph, so rounding errors do not add up along the line.
void Font::draw(Bitmap& into, const std::u32string& text, float px, float x, float baselineY, Rgba colour) const {
    const stbtt_fontinfo* info = &m_impl->info;
    float scale = stbtt_ScaleForPixelHeight(info, px);
    float pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        int cp = static_cast<int>(text[i]);
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, cp, &advance, &lsb);
        // A pen at 10.25 renders the glyph shifted by 0.25 and places it from column 10. Using
        // floor keeps the shift in 0..1 for a negative pen as well.
        float shift = pen - std::floor(pen);
        int x0, y0, x1, y1;
        stbtt_GetCodepointBitmapBoxSubpixel(info, cp, scale, scale, shift, 0.f, &x0, &y0, &x1, &y1);
        int w = x1 - x0, h = y1 - y0;
        // A blank such as the space has an empty box: nothing is drawn, but the pen still advances
        // below.
        if (w > 0 && h > 0) {
            std::vector<unsigned char> alpha(static_cast<std::size_t>(w) * h);
            stbtt_MakeCodepointBitmapSubpixel(info, alpha.data(), w, h, w, scale, scale, shift, 0.f, cp);
            int ox = static_cast<int>(std::floor(pen)) + x0;
            // The baseline is rounded to a whole row, so the glyphs of a line share it; only the
            // horizontal position is subpixel.
            int oy = static_cast<int>(std::lround(baselineY)) + y0;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col)
                    into.blend(ox + col, oy + row, colour, alpha[static_cast<std::size_t>(row) * w + col]);
        }
        pen += advance * scale;
        if (i + 1 < text.size())
            pen += stbtt_GetCodepointKernAdvance(info, cp, static_cast<int>(text[i + 1])) * scale;
    }
}

// Unlike draw, this renders at a whole-pixel position and rounds the advance, since the offsets
// and advance of a Glyph are integers.
Font::Glyph Font::renderGlyph(char32_t codepoint, float px, Rgba colour) const {
    const stbtt_fontinfo* info = &m_impl->info;
    float scale = stbtt_ScaleForPixelHeight(info, px);
    int cp = static_cast<int>(codepoint);
    Glyph glyph;
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info, cp, &advance, &lsb);
    glyph.advance = static_cast<int>(std::lround(advance * scale));
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(info, cp, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A blank glyph returns with its advance set, an empty bitmap and zero offsets, so callers
    // must accept a 0 by 0 bitmap.
    if (w <= 0 || h <= 0) return glyph;
    std::vector<unsigned char> alpha(static_cast<std::size_t>(w) * h);
    stbtt_MakeCodepointBitmap(info, alpha.data(), w, h, w, scale, scale, cp);
    glyph.bitmap = Bitmap(w, h);
    glyph.xoffset = x0;
    glyph.yoffset = y0;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            std::uint8_t* p = glyph.bitmap.at(col, row);
            // The colour is written even where coverage is 0; going through blend would leave
            // those pixels black.
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = static_cast<std::uint8_t>(colour.a * alpha[static_cast<std::size_t>(row) * w + col] / 255);
        }
    return glyph;
}

namespace {

// Halves each channel and caps alpha at 170: {200, 100, 50, 255} becomes {100, 50, 25, 170}. The
// ellipse's rim keeps that alpha, while paintRect puts the fill's alpha back.
Rgba darker(Rgba c) {
    return {static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2), static_cast<std::uint8_t>(c.b / 2),
            static_cast<std::uint8_t>(std::min<int>(c.a, 170))};
}

// Coverage 0..255 of the pixel (x, y) by the ellipse filling the bitmap, 4x4 samples.
int ellipseCoverage(int x, int y, float rx, float ry, float inset) {
    float ax = rx - inset, ay = ry - inset;
    // An inset that uses up the radius leaves no ellipse, and stopping here also avoids dividing
    // by zero.
    if (ax <= 0.f || ay <= 0.f) return 0;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel, scaled so that the ellipse
            // becomes the unit circle.
            float px = (x + (sx + 0.5f) / 4.f - rx) / ax;
            float py = (y + (sy + 0.5f) / 4.f - ry) / ay;
            if (px * px + py * py <= 1.f) ++inside;
        }
    return inside * 255 / 16;
}

void paintRect(Bitmap& bmp, Rgba colour) {
    // A fortieth of the shorter side, kept in 1..3: side 20 gives 1, 100 gives 2, 400 gives 3.
    int border = std::clamp(std::min(bmp.width, bmp.height) / 40, 1, 3);
    // When two borders would leave no interior, the fill colour takes the whole picture.
    if (bmp.width <= 2 * border || bmp.height <= 2 * border) border = 0;
    // The frame keeps the fill's alpha: an opaque picture (a full-screen background) stays opaque
    // to its edge, so nothing below shows through.
    Rgba edge = darker(colour);
    edge.a = colour.a;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            bool onEdge = x < border || y < border || x >= bmp.width - border || y >= bmp.height - border;
            Rgba c = onEdge ? edge : colour;
            std::uint8_t* p = bmp.at(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
}

void paintEllipse(Bitmap& bmp, Rgba colour) {
    float rx = bmp.width / 2.f, ry = bmp.height / 2.f;
    float border = std::clamp(std::min(bmp.width, bmp.height) / 40.f, 1.f, 3.f);
    if (std::min(rx, ry) <= 2.f * border) border = 0.f;
    Rgba edge = darker(colour);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            int outer = ellipseCoverage(x, y, rx, ry, 0.f);
            // With no border, inner equals outer, so the edge blend gets coverage 0 and does
            // nothing.
            int inner = border > 0.f ? ellipseCoverage(x, y, rx, ry, border) : outer;
            bmp.blend(x, y, edge, outer - inner);
            bmp.blend(x, y, colour, inner);
        }
}

// A soft round spot, brightest in the middle: the usual particle texture.
void paintDot(Bitmap& bmp, Rgba colour) {
    float rx = bmp.width / 2.f, ry = bmp.height / 2.f;
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x) {
            float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d >= 1.f) continue;
            // Squaring makes the spot fade fast: halfway out, an alpha of 255 drops to 64.
            float falloff = (1.f - d) * (1.f - d);
            Rgba c = colour;
            c.a = static_cast<std::uint8_t>(std::lround(colour.a * falloff));
            std::uint8_t* p = bmp.at(x, y);
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
}

void paintLabel(Bitmap& bmp, const std::string& label, Rgba colour, const Font& font) {
    std::u32string text = decodeUtf8(label);
    if (text.empty() || bmp.width < 8 || bmp.height < 8) return;
    // Starts at 40% of the height, at most 40 pixels, then shrinks in proportion to fit 90% of the
    // width: 180 wide with room for 90 turns 40 into 20. Under 6 pixels the label is left out.
    float px = std::min(bmp.height * 0.4f, 40.f);
    float width = font.measure(text, px);
    float room = bmp.width * 0.9f;
    if (width > room && width > 0.f) px *= room / width;
    if (px < 6.f) return;
    float ascent, descent, gap;
    font.verticalMetrics(px, ascent, descent, gap);
    width = font.measure(text, px);
    float x = (bmp.width - width) / 2.f;
    // Descent is negative, so this centres the text box: height 100, ascent 30 and descent -10 put
    // the baseline at 60, with text from 30 to 70.
    float baseline = (bmp.height + ascent + descent) / 2.f;
    // The weights add up to 1000, so the result stays in 0..255: yellow gives 225 and dark ink,
    // blue gives 29 and light ink. Alpha is not considered.
    int luminance = (colour.r * 299 + colour.g * 587 + colour.b * 114) / 1000;
    Rgba ink = luminance > 140 ? Rgba{20, 20, 20, 255} : Rgba{250, 250, 250, 255};
    font.draw(bmp, text, px, x, baseline, ink);
}

// The image writer may call this several times for one picture, so it appends; `context` is the
// vector that encode passed in.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// A null font means no text. A dot returns early and never gets its label.
Bitmap paintPicture(const PictureSpec& item, const Font* font) {
    Bitmap bmp(item.width, item.height);
    switch (item.shape) {
        case Shape::Rect: paintRect(bmp, item.colour); break;
        case Shape::Circle: paintEllipse(bmp, item.colour); break;
        case Shape::Dot: paintDot(bmp, item.colour); return bmp;
    }
    if (font) paintLabel(bmp, item.label, item.colour, *font);
    return bmp;
}

std::vector<std::uint8_t> encode(const Bitmap& bitmap, bool jpeg) {
    std::vector<std::uint8_t> out;
    if (bitmap.width <= 0 || bitmap.height <= 0) return out;
    if (!jpeg) {
        stbi_write_png_to_func(appendBytes, &out, bitmap.width, bitmap.height, 4, bitmap.pixels.data(),
                               bitmap.width * 4);
        return out;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(bitmap.width) * bitmap.height * 3);
    for (std::size_t i = 0, n = static_cast<std::size_t>(bitmap.width) * bitmap.height; i < n; ++i) {
        const std::uint8_t* p = &bitmap.pixels[i * 4];
        // JPEG holds no alpha, so each pixel is laid over white: black at alpha 128 becomes 127,
        // and a fully transparent pixel becomes 255.
        for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = static_cast<std::uint8_t>((p[k] * p[3] + 255 * (255 - p[3])) / 255);
    }
    stbi_write_jpg_to_func(appendBytes, &out, bitmap.width, bitmap.height, 3, rgb.data(), 90);
    return out;
}

}  // namespace placeholders
