/*
 * Parses the text form of a bitmap font into lookup tables and shares the results through a cache
 * keyed by resolved path. On a cache miss getOrLoad reads the file and passes its text through
 * createWithString to initWithString, which cuts it into lines, has splitLine turn each into a tag
 * and fields, and range-checks the numbers. A bad "common" or "page" line fails the font, while a
 * bad glyph line is only dropped and counted. Glyphs are matched with pages after the last line,
 * so a glyph line may precede its page line.
 */
#include "engine/render/BMFontConfiguration.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/ResourcePath.h"

namespace engine {
namespace {

constexpr int kMaxPages = 64;
constexpr int kMaxSide = 8192;

using Fields = std::map<std::string, std::string>;

// Splits "tag key=value key="quoted value" ..." into the tag and its fields.
std::string splitLine(const std::string& line, Fields& fields) {
    std::size_t i = 0, n = line.size();
    auto skipBlanks = [&] {
        while (i < n && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    };
    skipBlanks();
    std::size_t start = i;
    while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    std::string tag = line.substr(start, i - start);
    while (true) {
        skipBlanks();
        if (i >= n) break;
        start = i;
        while (i < n && line[i] != '=' && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        std::string key = line.substr(start, i - start);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                std::size_t close = line.find('"', i + 1);
                // An unclosed quote takes the rest of the line as the value.
                if (close == std::string::npos) close = n;
                value = line.substr(i + 1, close - i - 1);
                i = close < n ? close + 1 : n;
            } else {
                start = i;
                while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
                value = line.substr(start, i - start);
            }
        }
        // A stray "=5" yields an empty key and is dropped; a key given twice keeps its last value,
        // and one without "=" gets an empty value.
        if (!key.empty()) fields[key] = value;
    }
    return tag;
}

// A whole decimal integer within [lo, hi].
bool readInt(const Fields& fields, const char* key, long lo, long hi, long& out) {
    auto it = fields.find(key);
    if (it == fields.end() || it->second.empty()) return false;
    const char* s = it->second.c_str();
    char* end = nullptr;
    // strtol reports overflow through errno and does not reset it, so an old error has to be
    // cleared first.
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // The end check refuses trailing text: "12px" stops at 'p'. On failure out is left unchanged.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool readIntOr(const Fields& fields, const char* key, long lo, long hi, long fallback, long& out) {
    // The fallback stands in only for an absent key; one that is present but malformed still
    // fails.
    if (fields.find(key) == fields.end()) {
        out = fallback;
        return true;
    }
    return readInt(fields, key, lo, hi, out);
}

std::map<std::string, RefPtr<BMFontConfiguration>>& cache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> c;
    return c;
}

}  // namespace

BMFontConfiguration* BMFontConfiguration::createWithString(const std::string& text, const std::string& folder,
                                                           std::string& error) {
    auto* config = new (std::nothrow) BMFontConfiguration();
    if (config && config->initWithString(text, folder, error)) {
        config->autorelease();
        return config;
    }
    delete config;
    return nullptr;
}

bool BMFontConfiguration::initWithString(const std::string& text, const std::string& folder, std::string& error) {
    bool haveCommon = false;
    long pages = 0;
    // Keyed by id and kept apart from m_pages, because the page count may be read after the page
    // lines.
    std::map<long, std::string> pageFiles;
    struct PendingChar {
        BMFontChar glyph;
        int line;
    };
    std::vector<PendingChar> pending;

    std::size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        ++lineNo;
        Fields f;
        std::string tag = splitLine(line, f);
        if (tag == "info") {
            long size = 0;
            // The size may be negative and only its magnitude is kept: -32 gives 32. An unreadable
            // size does not fail the font.
            if (readInt(f, "size", -4096, 4096, size)) m_fontSize = static_cast<int>(size < 0 ? -size : size);
        } else if (tag == "common") {
            long lh, base, w, h;
            // lineHeight has to be read before base, since it is the fallback passed for it; the
            // || chain guarantees that order.
            if (!readInt(f, "lineHeight", 1, kMaxSide, lh) || !readIntOr(f, "base", -kMaxSide, kMaxSide, lh, base) ||
                !readInt(f, "scaleW", 1, kMaxSide, w) || !readInt(f, "scaleH", 1, kMaxSide, h) ||
                !readIntOr(f, "pages", 1, kMaxPages, 1, pages)) {
                error = "line " + std::to_string(lineNo) + ": bad \"common\" line";
                return false;
            }
            m_lineHeight = static_cast<int>(lh);
            m_base = static_cast<int>(base);
            m_scaleW = static_cast<int>(w);
            m_scaleH = static_cast<int>(h);
            haveCommon = true;
        } else if (tag == "page") {
            long id;
            auto file = f.find("file");
            if (!readInt(f, "id", 0, kMaxPages - 1, id) || file == f.end() || file->second.empty()) {
                error = "line " + std::to_string(lineNo) + ": bad \"page\" line";
                return false;
            }
            pageFiles[id] = folder + file->second;
        } else if (tag == "char") {
            long id, x, y, w, h, xo, yo, xa, page;
            // Id, position and size are required; offsets, advance and page default to 0 when
            // absent.
            bool ok = readInt(f, "id", 0, 0x10FFFF, id) && readInt(f, "x", 0, kMaxSide, x) &&
                      readInt(f, "y", 0, kMaxSide, y) && readInt(f, "width", 0, kMaxSide, w) &&
                      readInt(f, "height", 0, kMaxSide, h) && readIntOr(f, "xoffset", -kMaxSide, kMaxSide, 0, xo) &&
                      readIntOr(f, "yoffset", -kMaxSide, kMaxSide, 0, yo) &&
                      readIntOr(f, "xadvance", -kMaxSide, kMaxSide, 0, xa) &&
                      readIntOr(f, "page", 0, kMaxPages - 1, 0, page);
            if (!ok) {
                log("BMFont: line %d: unreadable glyph, skipped", lineNo);
                ++m_skipped;
                continue;
            }
            BMFontChar c;
            c.id = static_cast<char32_t>(id);
            c.x = static_cast<int>(x);
            c.y = static_cast<int>(y);
            c.width = static_cast<int>(w);
            c.height = static_cast<int>(h);
            c.xoffset = static_cast<int>(xo);
            c.yoffset = static_cast<int>(yo);
            c.xadvance = static_cast<int>(xa);
            c.page = static_cast<int>(page);
            // Held back with its line number, as the pages and scale needed to check it may follow
            // later in the text.
            pending.push_back({c, lineNo});
        } else if (tag == "kerning") {
            long first, second, amount;
            // Both code points are packed into one 64-bit key, first in the upper half: 65 and 86
            // give 0x0000004100000056. getKerning must build it the same way. An unreadable pair
            // is ignored without a log line.
            if (readInt(f, "first", 0, 0x10FFFF, first) && readInt(f, "second", 0, 0x10FFFF, second) &&
                readInt(f, "amount", -kMaxSide, kMaxSide, amount))
                m_kernings[(static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second)] =
                    static_cast<int>(amount);
        }
    }
    if (!haveCommon) {
        error = "no \"common\" line";
        return false;
    }
    if (pageFiles.empty()) {
        error = "no \"page\" line";
        return false;
    }
    for (long i = 0; i < pages; ++i) {
        // Ids without a page line get an empty name, so that positions still equal page ids; ids
        // at or past the declared count are left out.
        auto it = pageFiles.find(i);
        m_pages.push_back(it == pageFiles.end() ? std::string() : it->second);
    }
    for (const PendingChar& p : pending) {
        // With scaleW 256, a glyph at x 250 and width 6 fits, as 256 is not beyond the edge; width
        // 7 is skipped.
        const BMFontChar& c = p.glyph;
        // A glyph must lie on a listed page: drawing reads exactly that rectangle.
        if (c.page >= static_cast<int>(m_pages.size()) || m_pages[static_cast<std::size_t>(c.page)].empty() ||
            c.x + c.width > m_scaleW || c.y + c.height > m_scaleH) {
            log("BMFont: line %d: glyph %u is outside its page, skipped", p.line, static_cast<unsigned>(c.id));
            ++m_skipped;
            continue;
        }
        m_chars[c.id] = c;
    }
    return true;
}

const BMFontChar* BMFontConfiguration::getChar(char32_t id) const {
    auto it = m_chars.find(id);
    return it == m_chars.end() ? nullptr : &it->second;
}

int BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto it = m_kernings.find((static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second));
    return it == m_kernings.end() ? 0 : it->second;
}

BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    std::string full = resolveResourcePath(fntFile);
    if (full.empty()) {
        log("BMFont: \"%s\" not found", fntFile.c_str());
        return nullptr;
    }
    auto it = cache().find(full);
    // The caller gets a borrowed pointer; after purgeCache it is valid only if something else has
    // retained it.
    if (it != cache().end()) return it->second.get();
    std::string text, error;
    if (!readResourceFile(full, text)) {
        log("BMFont: cannot read \"%s\"", fntFile.c_str());
        return nullptr;
    }
    // Page names are kept as asset names when the font was named as one, so that the texture
    // cache resolves them the same way.
    std::string folder = resourceDirectory(fntFile.empty() || fntFile[0] == '/' ? full : fntFile);
    BMFontConfiguration* config = createWithString(text, folder, error);
    // A failure is not stored in the cache, so a later call reads the file again.
    if (!config) {
        log("BMFont: \"%s\" is malformed: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    // createWithString returned an autoreleased object; this entry's reference is what keeps it
    // alive afterwards.
    cache()[full] = config;
    return config;
}

void BMFontConfiguration::purgeCache() { cache().clear(); }

}  // namespace engine
