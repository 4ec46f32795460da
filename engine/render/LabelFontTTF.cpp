#include "engine/render/LabelFontTTF.h"

#include <cmath>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/ResourcePath.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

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

void reportOnce(const std::string& fontFile, const char* why) {
    if (reported().insert(fontFile).second) log("Label: font \"%s\" %s", fontFile.c_str(), why);
}

}  // namespace

struct LabelFontTTF::Impl {
    std::string data;
    stbtt_fontinfo info{};
};

LabelFontTTF::LabelFontTTF() : m_impl(new Impl()) {}
LabelFontTTF::~LabelFontTTF() = default;

bool LabelFontTTF::initWithFile(const std::string& fullPath) {
    if (!readResourceFile(fullPath, m_impl->data) || m_impl->data.size() < 12) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_impl->data.data());
    int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || static_cast<std::size_t>(offset) >= m_impl->data.size()) return false;
    if (!stbtt_InitFont(&m_impl->info, bytes, offset)) return false;
    m_path = fullPath;
    return true;
}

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

void LabelFontTTF::purgeCache() {
    cache().clear();
    reported().clear();
}

bool LabelFontTTF::hasGlyph(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&m_impl->info, static_cast<int>(codepoint)) != 0;
}

float LabelFontTTF::advance(char32_t codepoint, float size) const {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&m_impl->info, static_cast<int>(codepoint), &adv, &lsb);
    return adv * stbtt_ScaleForMappingEmToPixels(&m_impl->info, size);
}

float LabelFontTTF::kerning(char32_t first, char32_t second, float size) const {
    int k = stbtt_GetCodepointKernAdvance(&m_impl->info, static_cast<int>(first), static_cast<int>(second));
    return k * stbtt_ScaleForMappingEmToPixels(&m_impl->info, size);
}

void LabelFontTTF::verticalMetrics(float size, float& ascent, float& descent) const {
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_impl->info, &a, &d, &gap);
    float scale = stbtt_ScaleForMappingEmToPixels(&m_impl->info, size);
    ascent = a * scale;
    descent = -d * scale;
}

void LabelFontTTF::rasterize(char32_t codepoint, float size, float shiftX, GlyphBitmap& out) const {
    out = GlyphBitmap();
    float scale = stbtt_ScaleForMappingEmToPixels(&m_impl->info, size);
    int cp = static_cast<int>(codepoint);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBoxSubpixel(&m_impl->info, cp, scale, scale, shiftX, 0.f, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // Guards against absurd boxes from damaged fonts.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return;
    out.coverage.assign(static_cast<std::size_t>(w) * h, 0);
    stbtt_MakeCodepointBitmapSubpixel(&m_impl->info, out.coverage.data(), w, h, w, scale, scale, shiftX, 0.f, cp);
    out.width = w;
    out.height = h;
    out.left = x0;
    out.top = y0;
}

}  // namespace engine
