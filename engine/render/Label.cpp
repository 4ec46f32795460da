/*
 * Lays out a UTF-8 string as lines of glyphs and draws it either as one rasterized texture (TTF)
 * or as one quad per glyph (bitmap font); a non-null m_bmfont selects the second way. Changes to
 * text, font, size or box run relayout, which rebuilds m_lines and the content size at once but
 * merely marks the texture dirty. The texture is built when getTextTexture next asks for it.
 * Layout measures through callbacks, so both font kinds share the same line breaking.
 */
#include "engine/render/Label.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Canvas.h"
#include "engine/render/LabelFontTTF.h"
#include "engine/render/ResourcePath.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

const float Label::DEFAULT_FONT_SIZE = 12.f;

namespace {

// Caps either side of the text texture; glyph pixels beyond the cap are dropped while rasterizing.
constexpr int kMaxTextureSide = 4096;

// Invalid or truncated sequences become U+FFFD, one per byte.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    std::size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte tell how many bytes follow: 0xC3 >> 5 is 6, so one does.
        // -1 marks a byte that cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // i + extra is the index of the sequence's last byte, so it has to stay below n.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the first byte; each later byte adds six. For C3 A9
        // that is 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (cc >> 6) == 0x2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        // Refuses bad continuation bytes, over-long forms, values past Unicode's end and
        // surrogates. C0 80 decodes to 0, below the minimum of 0x80 for two bytes. Only the first
        // byte is consumed, so the next one is examined afresh as a possible start.
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

void logMissingGlyphOnce(const std::string& font, char32_t cp) {
    // Static, so a pair of font and code point is logged once per run, however often labels are
    // laid out.
    static std::set<std::pair<std::string, char32_t>> seen;
    if (seen.insert({font, cp}).second)
        log("Label: \"%s\" has no glyph U+%04X", font.c_str(), static_cast<unsigned>(cp));
}

}  // namespace

Label::Label() { m_anchorPoint = Vec2::ANCHOR_MIDDLE; }

Label::~Label() {
    safeRelease(m_font);
    safeRelease(m_fallbackFont);
    safeRelease(m_bmfont);
    // Entries can be null where a page had no name or did not load.
    for (Texture2D* page : m_pages) safeRelease(page);
    safeRelease(m_texture);
}

Label* Label::create() {
    auto* label = new (std::nothrow) Label();
    if (label && label->init()) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new (std::nothrow) Label();
    if (label && label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // A system font name ("Arial") is no file here: the default font stands in without a warning.
    bool isFile = !resolveResourcePath(fontName).empty();
    return createWithTTF(text, isFile ? fontName : std::string(), fontSize, dimensions, hAlign, vAlign);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               int maxLineWidth) {
    auto* label = new (std::nothrow) Label();
    if (label && label->initWithBMFont(fntFile, text, hAlign, maxLineWidth)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool Label::init() {
    if (!Node::init()) return false;
    setFontFile(std::string());
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                        const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    m_fontSize = fontSize > 0.f ? fontSize : DEFAULT_FONT_SIZE;
    m_dimensions = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    m_text = text;
    m_codepoints = decodeUtf8(text);
    // Comes last because it ends in relayout, which reads the size, box and code points set above.
    setFontFile(fontFile);
    return true;
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                           int maxLineWidth) {
    if (!Node::init()) return false;
    m_hAlign = hAlign;
    // The line width becomes the box width. Zero turns wrapping off and lets the box follow the
    // text; the height always follows it.
    m_dimensions = Size(static_cast<float>(std::max(0, maxLineWidth)), 0.f);
    m_text = text;
    m_codepoints = decodeUtf8(text);
    return setBMFontFilePath(fntFile);
}

void Label::setString(const std::string& text) {
    // Setting the same text again, for instance on every frame, costs neither a layout nor a new
    // texture.
    if (text == m_text) return;
    m_text = text;
    m_codepoints = decodeUtf8(text);
    relayout();
}

// Counts lines after wrapping, so it can exceed the number of newlines plus one; empty text has 0.
int Label::getStringNumLines() const { return static_cast<int>(m_lines.size()); }

void Label::setFontFile(const std::string& fontFile) {
    LabelFontTTF* font = fontFile.empty() ? nullptr : LabelFontTTF::getOrLoad(fontFile);
    LabelFontTTF* fallback = LabelFontTTF::getDefault();
    if (!font) {
        if (!fontFile.empty()) log("Label: using the default font instead of \"%s\"", fontFile.c_str());
        font = fallback;
    }
    // Retain comes before release because the new font may be the same object as the old one,
    // whose count could otherwise reach zero in between.
    safeRetain(font);
    safeRelease(m_font);
    m_font = font;
    // Kept only when it differs from the main font; a null here spares fontFor a second lookup in
    // the same font.
    LabelFontTTF* second = fallback != font ? fallback : nullptr;
    safeRetain(second);
    safeRelease(m_fallbackFont);
    m_fallbackFont = second;
    m_fontFile = fontFile;
    // Clearing m_bmfont is what switches layout and drawing back to TTF, so it has to happen
    // before relayout.
    if (m_bmfont) {
        m_bmfont->release();
        m_bmfont = nullptr;
        for (Texture2D* page : m_pages) safeRelease(page);
        m_pages.clear();
        m_fntFile.clear();
    }
    relayout();
}

void Label::setFontSize(float size) {
    if (size <= 0.f || size == m_fontSize) return;
    m_fontSize = size;
    relayout();
}

// Nothing is marked dirty: the texture holds white glyphs, and draw multiplies this colour in.
void Label::setTextColor(const Color4B& color) { m_textColor = color; }

bool Label::setBMFontFilePath(const std::string& fntFile) {
    BMFontConfiguration* config = BMFontConfiguration::getOrLoad(fntFile);
    // Returns before any member is touched, so the label keeps the font it had.
    if (!config) {
        log("Label: cannot use the bitmap font \"%s\"", fntFile.c_str());
        return false;
    }
    std::vector<Texture2D*> pages;
    for (const std::string& page : config->getPages()) {
        // A page that is missing still takes its place as a null entry, because characters refer
        // to pages by index. drawBMFont skips glyphs whose page is null.
        Texture2D* tex = page.empty() ? nullptr : TextureCache::getInstance()->addImage(page);
        safeRetain(tex);
        pages.push_back(tex);
    }
    config->retain();
    safeRelease(m_bmfont);
    m_bmfont = config;
    // The new pages were retained in the loop above, so a texture used by both the old and the new
    // font survives this.
    for (Texture2D* page : m_pages) safeRelease(page);
    m_pages = std::move(pages);
    m_fntFile = fntFile;
    relayout();
    return true;
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    if (h == m_hAlign) return;
    m_hAlign = h;
    // Line breaks do not depend on alignment, so no relayout is needed. The TTF texture has the
    // line positions baked in and must be redrawn; bitmap text reads the alignment on each draw.
    m_textureDirty = true;
}

void Label::setVerticalAlignment(TextVAlignment v) {
    if (v == m_vAlign) return;
    m_vAlign = v;
    m_textureDirty = true;
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    setHorizontalAlignment(h);
    setVerticalAlignment(v);
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, the value that means "fit the text" on that axis.
    Size dims(std::max(0.f, width), std::max(0.f, height));
    if (dims == m_dimensions) return;
    m_dimensions = dims;
    relayout();
}

void Label::relayout() {
    m_lines.clear();
    if (m_bmfont) layoutBMFont();
    else layoutTTF();
    float widest = 0.f;
    for (const Line& line : m_lines) widest = std::max(widest, line.width);
    // Rounded up so that the last fraction of a glyph is not cut off: three lines of 14.5 make
    // 43.5, stored as 44.
    m_textSize = Size(std::ceil(widest), std::ceil(m_lineHeight * static_cast<float>(m_lines.size())));
    // Each axis is decided on its own: a box of 200 by 0 wraps at 200 and grows in height with the
    // lines.
    Size box(m_dimensions.width > 0.f ? m_dimensions.width : m_textSize.width,
             m_dimensions.height > 0.f ? m_dimensions.height : m_textSize.height);
    setContentSize(box);
    m_textureDirty = true;
}

void Label::layoutTTF() {
    m_lineHeight = 0.f;
    m_ascent = 0.f;
    // Without a font, not even the default, m_lines stays empty and draw has nothing to do.
    if (!m_font) return;
    float descent = 0.f;
    m_font->verticalMetrics(m_fontSize, m_ascent, descent);
    m_lineHeight = m_ascent + descent;
    // Chooses a font for each character. When neither font has the glyph the main one keeps it,
    // and the miss is logged under that font's path.
    auto fontFor = [this](char32_t c) {
        if (m_fallbackFont && !m_font->hasGlyph(c) && m_fallbackFont->hasGlyph(c)) return m_fallbackFont;
        return m_font;
    };
    breakLines([&](char32_t c) { return fontFor(c)->advance(c, m_fontSize); },
               [&](char32_t a, char32_t b) {
                   LabelFontTTF* f = fontFor(a);
                   // Kerning is taken only between neighbours from the same font; a pair split
                   // over two fonts gets none.
                   return f == fontFor(b) ? f->kerning(a, b, m_fontSize) : 0.f;
               },
               m_dimensions.width);
    for (Line& line : m_lines)
        for (Glyph& g : line.glyphs) {
            // breakLines leaves the font null, as it knows only the callbacks. It must be filled
            // in here because rasterizeTTF uses it without a test.
            g.font = fontFor(g.codepoint);
            if (!g.font->hasGlyph(g.codepoint) && g.codepoint != U' ') logMissingGlyphOnce(g.font->getPath(), g.codepoint);
        }
}

void Label::layoutBMFont() {
    m_lineHeight = static_cast<float>(m_bmfont->getLineHeight());
    m_ascent = static_cast<float>(m_bmfont->getBase());
    breakLines(
        [&](char32_t c) {
            const BMFontChar* ch = m_bmfont->getChar(c);
            if (!ch) {
                logMissingGlyphOnce(m_fntFile, c);
                // A missing character takes up no width, and drawBMFont skips it too.
                return 0.f;
            }
            return static_cast<float>(ch->xadvance);
        },
        [&](char32_t a, char32_t b) { return static_cast<float>(m_bmfont->getKerning(a, b)); }, m_dimensions.width);
}

// Splits at newlines, then fills each line with as many characters as maxWidth allows. Empty text
// gives no line, but an empty paragraph gives an empty one, so "a\n" makes two lines.
void Label::breakLines(const std::function<float(char32_t)>& advance,
                       const std::function<float(char32_t, char32_t)>& kerning, float maxWidth) {
    if (m_codepoints.empty()) return;
    auto place = [&](const std::u32string& s, std::size_t from, std::size_t to) {
        Line line;
        float pen = 0.f;
        for (std::size_t i = from; i < to; ++i) {
            // The first glyph of a line gets no kerning, as its left neighbour is on the line
            // before.
            if (i > from) pen += kerning(s[i - 1], s[i]);
            line.glyphs.push_back({s[i], pen, nullptr});
            pen += advance(s[i]);
        }
        line.width = std::max(0.f, pen);
        m_lines.push_back(std::move(line));
    };
    std::size_t start = 0;
    while (true) {
        std::size_t nl = m_codepoints.find(U'\n', start);
        std::u32string para = m_codepoints.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        if (maxWidth <= 0.f || para.empty()) {
            place(para, 0, para.size());
        } else {
            std::size_t from = 0;
            while (from < para.size()) {
                float pen = 0.f;
                std::size_t end = from, lastSpace = std::u32string::npos;
                for (std::size_t i = from; i < para.size(); ++i) {
                    float next = pen + (i > from ? kerning(para[i - 1], para[i]) : 0.f) + advance(para[i]);
                    // The i > from test puts at least one character on each line, so a box
                    // narrower than a glyph still moves forward. Spaces may run past the edge,
                    // since they are not visible there.
                    if (next > maxWidth && i > from && para[i] != U' ') break;
                    if (para[i] == U' ') lastSpace = i;
                    pen = next;
                    end = i + 1;
                }
                if (end >= para.size()) {
                    place(para, from, para.size());
                    break;
                }
                // With ten units per character and a width of 30, "ab cd" stops at 'c' and breaks
                // at the space into "ab" and "cd". "abcdef" has no space and is cut into "abc" and
                // "def". A space at the very start is no break point, as it would leave an empty
                // line.
                if (lastSpace != std::u32string::npos && lastSpace > from) {
                    place(para, from, lastSpace);
                    from = lastSpace;
                } else {
                    place(para, from, end);
                    from = end;
                }
                while (from < para.size() && para[from] == U' ') ++from;
            }
        }
        if (nl == std::u32string::npos) break;
        // This may equal the text's length after a final newline; find and substr both accept that
        // and yield an empty paragraph.
        start = nl + 1;
    }
}

float Label::lineOffsetX(const Line& line) const {
    float box = getContentSize().width;
    switch (m_hAlign) {
        case TextHAlignment::LEFT: return 0.f;
        // Rounded down to a whole unit: a 50 wide line in a box of 101 starts at 25, not 25.5. A
        // line wider than the box gets a negative offset and spills over on the left.
        case TextHAlignment::CENTER: return std::floor((box - line.width) / 2.f);
        case TextHAlignment::RIGHT: return box - line.width;
    }
    return 0.f;
}

// Height of the text's upper edge above the bottom of the box, y up. For a box of 100 and text of
// 40: top 100, centre 70, bottom 40.
float Label::textTopY() const {
    float box = getContentSize().height;
    switch (m_vAlign) {
        case TextVAlignment::TOP: return box;
        case TextVAlignment::CENTER: return std::floor((box + m_textSize.height) / 2.f);
        case TextVAlignment::BOTTOM: return m_textSize.height;
    }
    return box;
}

Texture2D* Label::getTextTexture() {
    if (m_textureDirty) {
        rasterizeTTF();
        // Cleared even when no texture came out, so a failure is not tried again on each draw but
        // only after the next change. The label owns the returned texture and releases it at the
        // next rebuild.
        m_textureDirty = false;
    }
    return m_texture;
}

void Label::rasterizeTTF() {
    safeRelease(m_texture);
    m_texture = nullptr;
    if (m_bmfont || !m_font || m_lines.empty()) return;
    const Size& box = getContentSize();
    int w = std::min(kMaxTextureSide, static_cast<int>(std::ceil(box.width)));
    int h = std::min(kMaxTextureSide, static_cast<int>(std::ceil(box.height)));
    if (w <= 0 || h <= 0) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 0);
    // With a box of 100, a text top of 70 and an ascent of 12, the first baseline is at row 42.
    float firstBaseline = (box.height - textTopY()) + m_ascent;  // from the top, y down
    LabelFontTTF::GlyphBitmap bitmap;
    for (std::size_t li = 0; li < m_lines.size(); ++li) {
        const Line& line = m_lines[li];
        // Whole rows keep the glyphs of a line level; only the horizontal position keeps its
        // fraction.
        float baseline = std::round(firstBaseline + m_lineHeight * static_cast<float>(li));
        float left = lineOffsetX(line);
        for (const Glyph& g : line.glyphs) {
            float pen = left + g.x;
            // floor, not truncation, keeps the fraction from 0 up to 1 even left of the box: a pen
            // of -0.25 becomes -1 and 0.75.
            float whole = std::floor(pen);
            g.font->rasterize(g.codepoint, m_fontSize, pen - whole, bitmap);
            int ox = static_cast<int>(whole) + bitmap.left;
            int oy = static_cast<int>(baseline) + bitmap.top;
            for (int row = 0; row < bitmap.height; ++row) {
                int y = oy + row;
                // Glyphs may reach outside the box or the size cap, so each pixel is tested before
                // the buffer is written.
                if (y < 0 || y >= h) continue;
                for (int col = 0; col < bitmap.width; ++col) {
                    int x = ox + col;
                    if (x < 0 || x >= w) continue;
                    std::uint8_t a = bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width + col];
                    std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                    // Overlapping glyphs keep the stronger coverage. White, premultiplied.
                    if (a > p[3]) p[0] = p[1] = p[2] = p[3] = a;
                }
            }
        }
    }
    auto* tex = new (std::nothrow) Texture2D();
    if (tex && tex->initWithPremultipliedData(std::move(pixels), w, h)) m_texture = tex;
    else delete tex;
}

void Label::draw(Canvas* canvas, const AffineTransform& transform) {
    if (!canvas || m_lines.empty()) return;
    // 255 leaves the other factor unchanged, and 128 with 128 gives 16384 / 255 = 64.
    Color4B tint(static_cast<std::uint8_t>(m_color.r * m_textColor.r / 255),
                 static_cast<std::uint8_t>(m_color.g * m_textColor.g / 255),
                 static_cast<std::uint8_t>(m_color.b * m_textColor.b / 255),
                 static_cast<std::uint8_t>(m_opacity * m_textColor.a / 255));
    if (tint.a == 0) return;
    if (m_bmfont) {
        drawBMFont(canvas, transform, tint);
        return;
    }
    Texture2D* tex = getTextTexture();
    if (!tex) return;
    // The texture is a whole number of pixels and may differ from the box, so it is hung from the
    // top: a box height of 19.5 with 20 rows puts the lower edge at -0.5.
    Rect rect(0.f, 0.f, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh()));
    // The texture's top row is the top of the box.
    Rect dest(0.f, getContentSize().height - rect.size.height, rect.size.width, rect.size.height);
    canvas->drawTexture(tex, rect, false, dest, transform, tint, m_blend);
}

void Label::drawBMFont(Canvas* canvas, const AffineTransform& transform, const Color4B& tint) {
    float top = textTopY();
    for (std::size_t li = 0; li < m_lines.size(); ++li) {
        const Line& line = m_lines[li];
        float lineTop = top - m_lineHeight * static_cast<float>(li);
        float left = lineOffsetX(line);
        for (const Glyph& g : line.glyphs) {
            const BMFontChar* c = m_bmfont->getChar(g.codepoint);
            // Characters without a picture, such as a space, have already done their part by
            // advancing the pen in layout.
            if (!c || c->width <= 0 || c->height <= 0) continue;
            Texture2D* page = static_cast<std::size_t>(c->page) < m_pages.size() ? m_pages[c->page] : nullptr;
            // A rectangle reaching past the page's right or lower edge is skipped, so nothing
            // outside the texture is sampled.
            if (!page || c->x + c->width > page->getPixelsWide() || c->y + c->height > page->getPixelsHigh())
                continue;
            Rect source(static_cast<float>(c->x), static_cast<float>(c->y), static_cast<float>(c->width),
                        static_cast<float>(c->height));
            // Font offsets run down from the line's top while node space runs up: with lineTop
            // 100, yoffset 4 and height 20, the quad spans 76 to 96.
            Rect dest(left + g.x + static_cast<float>(c->xoffset),
                      lineTop - static_cast<float>(c->yoffset) - static_cast<float>(c->height),
                      source.size.width, source.size.height);
            canvas->drawTexture(page, source, false, dest, transform, tint, m_blend);
        }
    }
}

}  // namespace engine
