#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// One glyph of a bitmap font: where it is in its page (pixels, origin top-left) and how it
// sits on the line (offsets from the pen position and the top of the line, y down).
struct BMFontChar {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int page = 0;
};

// A parsed BMFont ".fnt" text file: "info", "common", "page", "char" and "kerning" lines.
class BMFontConfiguration : public Ref {
public:
    // Reads and caches the file (resolved through the asset paths; pages are relative to its
    // folder). Null, with a log line, when the file is missing or malformed. The cache keeps it.
    static BMFontConfiguration* getOrLoad(const std::string& fntFile);
    static void purgeCache();
    // Parses text; `folder` is prefixed to the page file names. Autoreleased, or null with
    // `error` set.
    static BMFontConfiguration* createWithString(const std::string& text, const std::string& folder,
                                                 std::string& error);

    bool initWithString(const std::string& text, const std::string& folder, std::string& error);

    int getLineHeight() const { return m_lineHeight; }
    int getBase() const { return m_base; }
    int getScaleW() const { return m_scaleW; }
    int getScaleH() const { return m_scaleH; }
    // From the "info" line; 0 when absent.
    int getFontSize() const { return m_fontSize; }
    // Page file paths by page id (folder included).
    const std::vector<std::string>& getPages() const { return m_pages; }
    // Null when the font has no such glyph.
    const BMFontChar* getChar(char32_t id) const;
    const std::map<char32_t, BMFontChar>& getChars() const { return m_chars; }
    int getKerning(char32_t first, char32_t second) const;
    // Glyph lines that were dropped as unusable (logged).
    int getSkippedCount() const { return m_skipped; }

private:
    int m_lineHeight = 0;
    int m_base = 0;
    int m_scaleW = 0;
    int m_scaleH = 0;
    int m_fontSize = 0;
    int m_skipped = 0;
    std::vector<std::string> m_pages;
    std::map<char32_t, BMFontChar> m_chars;
    std::map<std::uint64_t, int> m_kernings;
};

}  // namespace engine
