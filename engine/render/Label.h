#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class BMFontConfiguration;
class LabelFontTTF;
class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A line of text (or several, split at '\n'), from a TrueType font or a bitmap font (".fnt").
// UTF-8 text. Anchor (0.5, 0.5). The content size is the text's box: the widest line by the
// number of lines times the line height, or the fixed dimensions when they are set (then lines
// wrap at the width and the text is aligned inside the box; what overflows is cut).
// The node colour tints the text and the opacity fades it; neither cascades to children.
class Label : public Node {
public:
    static const float DEFAULT_FONT_SIZE;  // 12

    // A missing font file logs once and falls back to the engine's default font.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // `fontName` is used when it names a font file; otherwise the default font draws.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    // Null (with a log line) when the ".fnt" is missing or malformed. `maxLineWidth` > 0 wraps.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Empty text in the default font.
    static Label* create();

    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign, int maxLineWidth);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Code points in the text.
    int getStringLength() const { return static_cast<int>(m_codepoints.size()); }
    int getStringNumLines() const;

    // --- TrueType ---
    // Switches to this font file (default font when missing).
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return m_fontFile; }
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setSystemFontSize(float size) { setFontSize(size); }
    float getSystemFontSize() const { return m_fontSize; }
    // Multiplies the node colour and opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }

    // --- bitmap font ---
    // False (logged, nothing changed) when the file is missing or malformed.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return m_fntFile; }
    bool isBMFont() const { return m_bmfont != nullptr; }

    // --- layout ---
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    // Zero width or height: that side follows the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    void setMaxLineWidth(float width) { setDimensions(width, m_dimensions.height); }
    // Pixels between baselines.
    float getLineHeight() const { return m_lineHeight; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Canvas* canvas, const AffineTransform& transform) override;

    // The rasterised text of a TrueType label (null for empty text and bitmap fonts); built when
    // first drawn or asked for.
    Texture2D* getTextTexture();

    ~Label() override;

protected:
    Label();

    struct Glyph {
        char32_t codepoint = 0;
        float x = 0.f;              // pen position from the line's left edge
        LabelFontTTF* font = nullptr;  // TrueType: m_font or m_fallbackFont, whichever has it
    };
    struct Line {
        std::vector<Glyph> glyphs;
        float width = 0.f;
    };

    void relayout();
    void layoutTTF();
    void layoutBMFont();
    // Splits at '\n' and, with a width, wraps at blanks (or inside a word that does not fit).
    void breakLines(const std::function<float(char32_t)>& advance,
                    const std::function<float(char32_t, char32_t)>& kerning, float maxWidth);
    float lineOffsetX(const Line& line) const;
    float textTopY() const;  // from the bottom of the box to the top of the first line
    void rasterizeTTF();
    void drawBMFont(Canvas* canvas, const AffineTransform& transform, const Color4B& tint);

    std::string m_text;
    std::u32string m_codepoints;
    std::string m_fontFile;
    LabelFontTTF* m_font = nullptr;          // retained
    LabelFontTTF* m_fallbackFont = nullptr;  // retained: the default font for glyphs m_font lacks
    float m_fontSize = DEFAULT_FONT_SIZE;
    float m_ascent = 0.f;
    Color4B m_textColor = Color4B::WHITE;
    std::string m_fntFile;
    BMFontConfiguration* m_bmfont = nullptr;  // retained
    std::vector<Texture2D*> m_pages;          // retained, by page id (null when missing)
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    Size m_dimensions;
    float m_lineHeight = 0.f;
    Size m_textSize;  // the lines' own box, before the fixed dimensions
    std::vector<Line> m_lines;
    Texture2D* m_texture = nullptr;  // retained
    bool m_textureDirty = true;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
