/*
 * Opens font files with FreeType, then measures and draws single glyphs for text layout. getOrLoad
 * turns a name into a path and hands out one shared font per path from a static cache. The glyph
 * and metric queries need a successful initWithFile first, since they use the open face and the em
 * size it stores. Advances, kerning and vertical metrics are read in font units and scaled on the
 * way out, so one face serves different sizes. rasterize instead sets the size on the shared face
 * and overwrites its glyph slot.
 */
#include "engine/render/LabelFontTTF.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/ResourcePath.h"

namespace engine {
namespace {

std::map<std::string, RefPtr<LabelFontTTF>>& cache() {
    static std::map<std::string, RefPtr<LabelFontTTF>> c;
    return c;
}

std::set<std::string>& reported() {
    static std::set<std::string> r;
    return r;
}

// insert().second is true only for a name not yet in the set, so a name is logged once whatever
// the reason, until purgeCache empties the set.
void reportOnce(const std::string& fontFile, const char* why) {
    if (reported().insert(fontFile).second) log("Label: font \"%s\" %s", fontFile.c_str(), why);
}

}  // namespace

struct LabelFontTTF::Impl {
    std::string data;  // the face reads from it
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int unitsPerEm = 0;
    int ascent = 0, descent = 0;  // font units, from the horizontal header

    // The face must go before its library, and both before the bytes they read: data is a member,
    // so it is destroyed after this body. The null checks cover a load that stopped halfway.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    // Pixels per font unit at `size` pixels per em.
    float scale(float size) const { return size / float(unitsPerEm); }
    FT_UInt glyph(char32_t codepoint) const { return FT_Get_Char_Index(face, FT_ULong(codepoint)); }
};

LabelFontTTF::LabelFontTTF() : m_impl(new Impl()) {}
LabelFontTTF::~LabelFontTTF() = default;

bool LabelFontTTF::initWithFile(const std::string& fullPath) {
    Impl& f = *m_impl;
    if (!readResourceFile(fullPath, f.data) || f.data.size() < 12) return false;
    if (FT_Init_FreeType(&f.library) != 0) return false;
    if (FT_New_Memory_Face(f.library, reinterpret_cast<const FT_Byte*>(f.data.data()), FT_Long(f.data.size()), 0,
                           &f.face) != 0)
        return false;
    // TrueType and OpenType outlines only, with a Unicode character map. A table that lies past
    // the end of the file is dropped by the reader: a font left without its outlines is refused.
    if (!FT_IS_SFNT(f.face) || !FT_IS_SCALABLE(f.face) || f.face->units_per_EM == 0) return false;
    // With a null buffer and a zero length, FreeType only reports the table's size and copies
    // nothing. A table that is absent counts as 0.
    auto tableLength = [&f](const char* tag) {
        FT_ULong length = 0;
        const FT_ULong t = FT_MAKE_TAG(tag[0], tag[1], tag[2], tag[3]);
        return FT_Load_Sfnt_Table(f.face, t, 0, nullptr, &length) == 0 ? length : 0;
    };
    if (tableLength("glyf") == 0 && tableLength("CFF ") == 0 && tableLength("CFF2") == 0) return false;
    if (FT_Select_Charmap(f.face, FT_ENCODING_UNICODE) != 0) return false;
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_HHEA));
    if (!hhea) return false;
    f.unitsPerEm = f.face->units_per_EM;
    f.ascent = hhea->Ascender;
    f.descent = hhea->Descender;
    m_path = fullPath;
    return true;
}

// The pointer returned is borrowed from the cache, so a caller that keeps it must retain it.
// Failed loads are not cached: the next call tries the file again, silently.
LabelFontTTF* LabelFontTTF::getOrLoad(const std::string& fontFile) {
    std::string full = resolveResourcePath(fontFile);
    if (full.empty()) {
        reportOnce(fontFile, "not found");
        return nullptr;
    }
    auto it = cache().find(full);
    if (it != cache().end()) return it->second.get();
    auto* font = new (std::nothrow) LabelFontTTF();
    if (!font || !font->initWithFile(full)) {
        delete font;
        reportOnce(fontFile, "is not a readable TrueType font");
        return nullptr;
    }
    cache()[full] = font;
    font->release();  // the cache holds it
    return font;
}

LabelFontTTF* LabelFontTTF::getDefault() { return getOrLoad(CLINIC_TTF_FONT); }

// Drops only the cache's references: a font retained elsewhere lives on, while the next getOrLoad
// reads the file afresh into a second object.
void LabelFontTTF::purgeCache() {
    cache().clear();
    reported().clear();
}

// FreeType gives glyph index 0 for a character the font's map lacks.
bool LabelFontTTF::hasGlyph(char32_t codepoint) const { return m_impl->glyph(codepoint) != 0; }

float LabelFontTTF::advance(char32_t codepoint, float size) const {
    FT_Fixed units = 0;
    // Unscaled advances come in font units: with 2048 units per em, 1024 units at size 20 make 10
    // pixels.
    if (FT_Get_Advance(m_impl->face, m_impl->glyph(codepoint), FT_LOAD_NO_SCALE, &units) != 0) return 0.f;
    return float(units) * m_impl->scale(size);
}

float LabelFontTTF::kerning(char32_t first, char32_t second, float size) const {
    if (!FT_HAS_KERNING(m_impl->face)) return 0.f;
    FT_Vector k{};
    if (FT_Get_Kerning(m_impl->face, m_impl->glyph(first), m_impl->glyph(second), FT_KERNING_UNSCALED, &k) != 0)
        return 0.f;
    return float(k.x) * m_impl->scale(size);
}

void LabelFontTTF::verticalMetrics(float size, float& ascent, float& descent) const {
    const float scale = m_impl->scale(size);
    ascent = float(m_impl->ascent) * scale;
    // The header's descender is normally negative, so the sign is flipped: -512 of 2048 units at
    // size 16 gives 4.
    descent = -float(m_impl->descent) * scale;
}

void LabelFontTTF::rasterize(char32_t codepoint, float size, float shiftX, GlyphBitmap& out) const {
    // Cleared first, so each early return leaves an empty bitmap of zero size, as for a space,
    // which has no outline.
    out = GlyphBitmap();
    FT_Face face = m_impl->face;
    // 72 dots per inch: one point is one pixel, so the em is `size` pixels.
    if (!(size > 0.f) || size > 4096.f || FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(size * 64.f)), 72, 72) != 0)
        return;
    // Without hinting the outline keeps its designed shape and scales evenly with size; embedded
    // bitmaps are refused because the steps below need an outline.
    if (FT_Load_Glyph(face, m_impl->glyph(codepoint), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
    FT_Outline* outline = &face->glyph->outline;
    // Outline units are 1/64 pixel, so a shift of 0.25 moves it by 16. This precedes the box so
    // that the box includes the shift.
    FT_Outline_Translate(outline, FT_Pos(std::lround(shiftX * 64.f)), 0);
    FT_BBox box{};
    FT_Outline_Get_CBox(outline, &box);
    // Whole pixels around the outline, y down from the baseline.
    const int x0 = int(std::floor(double(box.xMin) / 64.0)), x1 = int(std::ceil(double(box.xMax) / 64.0));
    // The y axis flips here: yMax 640 and yMin -130 give y0 -10 and y1 3, hence 13 rows.
    const int y0 = int(std::floor(-double(box.yMax) / 64.0)), y1 = int(std::ceil(-double(box.yMin) / 64.0));
    const long w = long(x1) - x0, h = long(y1) - y0;
    // Guards against absurd boxes from damaged fonts.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return;
    out.coverage.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    // The bitmap's lower-left corner is the outline's origin; rows run from the top.
    FT_Outline_Translate(outline, -FT_Pos(x0) * 64, FT_Pos(y1) * 64);
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.rows = unsigned(h);
    target.width = unsigned(w);
    // A positive pitch makes the buffer's first row the top one; equal to the width, it leaves no
    // padding.
    target.pitch = int(w);
    target.buffer = out.coverage.data();
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(face->glyph->library, outline, &target) != 0) {
        out = GlyphBitmap();
        return;
    }
    out.width = int(w);
    out.height = int(h);
    out.left = x0;
    out.top = y0;
}

}  // namespace engine
