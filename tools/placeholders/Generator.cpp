/*
 * Turns parsed manifests into finished pictures, sprite sheets and bitmap fonts in memory, then
 * brings an output folder in line with them. generate() first claims each output path so that two
 * items cannot make the same file, then paints pictures on several threads, and after that builds
 * sheets and fonts. Both sheets and font pages get their positions from packSheet, whose
 * placements keep the order of the input. writeOutputs() compares the results with the disk,
 * replaces what differs, and uses the list left by the previous run to remove stale files.
 */
#include "tools/placeholders/Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace placeholders {

// A const at namespace scope would be private to this source file, but the extern declaration in
// the included header gives it external linkage.
const char* const kListFileName = ".placeholders.list";

namespace {

// Gap in pixels between packed boxes. It is also written as the spacing in the font text, so the
// two stay in step.
constexpr int kPadding = 2;

// Lowers a copy of the path, so "A.JPG" counts as JPEG too. The lambda takes unsigned char because
// std::tolower is undefined for negative char values.
bool isJpeg(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto ends = [&](const char* s) {
        std::string suffix(s);
        return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return ends(".jpg") || ends(".jpeg");
}

// Keeps the trailing slash, so the length of the result is also the offset of the file name:
// "Levels/tools.plist" gives "Levels/", and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads each source character once and writes to a separate string, so the "&" of an inserted
// entity is not escaped again. Bytes of multi-byte UTF-8 characters fall through unchanged.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::vector<std::uint8_t> bytesOf(const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); }

// The layout must come from packSheet on these same frames, since placements[i] belongs to
// frames[i]. Frames are neither trimmed nor rotated, so the offset is zero and the source
// rectangle covers the whole source size.
std::string sheetPlist(const SheetSpec& sheet, const SheetLayout& layout) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const PictureSpec& f = sheet.frames[i];
        const SheetLayout::Placement& p = layout.placements[i];
        o << "        <key>" << xmlEscape(f.path) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << p.x << "," << p.y << "},{" << f.width << ","
          << f.height << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << f.width << "," << f.height
          << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f.width << "," << f.height << "}</string>\n"
          << "        </dict>\n";
    }
    // The plist names its texture relative to its own folder. Cutting by length works because the
    // parser builds the texture path from that folder: "Levels/sub/other_tex.png" without
    // "Levels/" leaves "sub/other_tex.png".
    std::string texture = sheet.texturePath.substr(folderOf(sheet.plistPath).size());
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(texture) << "</string>\n"
      << "        <key>size</key>\n        <string>{" << layout.width << "," << layout.height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(texture) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

// The lead byte carries the sequence length and the top bits, and each following byte carries six
// more. U+4E2D becomes E4 B8 AD. Surrogates and values above 0x10FFFF are not checked for, as
// decodeUtf8 does not produce them.
std::string utf8Of(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// A BMFont text file and its one page.
bool makeFont(const FontSpec& item, const Font& font, std::vector<Output>& outputs, std::vector<Diagnostic>& diags,
              const std::string& source) {
    float px = static_cast<float>(item.size);
    float ascent, descent, gap;
    font.verticalMetrics(px, ascent, descent, gap);
    int base = static_cast<int>(std::lround(ascent));
    // Descent is subtracted, so it counts as negative below the baseline: ascent 18, descent -5
    // and gap 1 would give 24.
    int lineHeight = static_cast<int>(std::lround(ascent - descent + gap));

    // glyphs, boxes and layout.placements all run parallel to item.chars, so one index serves all
    // four below.
    std::vector<Font::Glyph> glyphs;
    std::vector<PictureSpec> boxes;
    for (char32_t c : item.chars) {
        glyphs.push_back(font.renderGlyph(c, px, item.colour));
        PictureSpec box;
        // A glyph without pixels still gets a 1x1 box and with it a position. Its char line below
        // reports the bitmap's real size.
        box.width = std::max(1, glyphs.back().bitmap.width);
        box.height = std::max(1, glyphs.back().bitmap.height);
        boxes.push_back(box);
    }
    SheetLayout layout;
    // Nothing has been added to the outputs yet, so a font that does not fit leaves neither a text
    // file nor a page behind.
    if (!packSheet(boxes, layout)) {
        diags.push_back({source, item.line, "font \"" + item.fntPath + "\" does not fit on one page"});
        return false;
    }
    Bitmap page(layout.width, layout.height);
    std::ostringstream fnt;
    fnt << "info face=\"placeholder\" size=" << item.size
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=" << kPadding
        << "," << kPadding << "\n"
        << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << layout.width
        << " scaleH=" << layout.height << " pages=1 packed=0\n"
        << "page id=0 file=\"" << baseName(item.pagePath) << "\"\n"
        << "chars count=" << item.chars.size() << "\n";
    for (std::size_t i = 0; i < item.chars.size(); ++i) {
        const Font::Glyph& g = glyphs[i];
        const SheetLayout::Placement& p = layout.placements[i];
        // The glyph's yoffset is relative to the baseline while the file counts from the top of
        // the line, so base is added: base 18 and offset -14 give 4.
        page.copyFrom(g.bitmap, p.x, p.y);
        fnt << "char id=" << static_cast<unsigned long>(item.chars[i]) << " x=" << p.x << " y=" << p.y
            << " width=" << g.bitmap.width << " height=" << g.bitmap.height << " xoffset=" << g.xoffset
            << " yoffset=" << (base + g.yoffset) << " xadvance=" << g.advance << " page=0 chnl=15"
            << "  letter=\"" << (item.chars[i] == U' ' ? std::string("space") : utf8Of(item.chars[i])) << "\"\n";
    }
    outputs.push_back({item.fntPath, bytesOf(fnt.str())});
    outputs.push_back({item.pagePath, encode(page, false)});
    return true;
}

// Runs `job(i)` for i in [0, n) on up to `threads` threads.
void parallelFor(std::size_t n, int threads, const std::function<void(std::size_t)>& job) {
    // Shared counter that hands each index to exactly one thread. The order in which jobs finish
    // is open, so a job should write only to its own slot.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < n; i = next++) job(i);
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so one fewer is started: 3 jobs and 8 threads start 2 extra.
    // With no jobs, or a thread count of zero or less, none are started and the caller does
    // whatever there is.
    int extra = std::max(0, std::min<int>(threads, static_cast<int>(n)) - 1);
    for (int t = 0; t < extra; ++t) pool.emplace_back(worker);
    worker();
    // The workers use next and job by reference, so they must have ended before this function
    // returns. Joining also makes their results visible to the caller.
    for (std::thread& t : pool) t.join();
}

// False means the file could not be opened, which writeOutputs treats like a difference. Binary
// mode keeps newline translation from upsetting the byte comparison.
bool readFile(const fs::path& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool packSheet(const std::vector<PictureSpec>& frames, SheetLayout& layout) {
    // Clears what an earlier call left in the layout. No frames is a success with a size of 0 by
    // 0.
    layout = SheetLayout();
    layout.placements.resize(frames.size());
    if (frames.empty()) return true;
    // Sorts indices instead of frames, so placements can be stored under the original positions.
    // The stable sort keeps frames of equal height in input order, which makes the result
    // repeatable.
    std::vector<std::size_t> order(frames.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return frames[a].height > frames[b].height; });
    // 64 bits, because 128 frames of 4096 by 4096 pixels with padding would already overflow a
    // 32-bit sum.
    long long area = 0;
    int widest = 0;
    for (const PictureSpec& f : frames) {
        area += static_cast<long long>(f.width + kPadding) * (f.height + kPadding);
        widest = std::max(widest, f.width + kPadding);
    }
    // Aims for a roughly square sheet, with 15% extra width for the space that shelves waste. Four
    // 30x30 frames have a padded area of 4096, so the limit is ceil(64 * 1.15) = 74: two fit on a
    // shelf and the sheet comes out as 62x62.
    int limit = std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.15)));
    if (limit > kMaxPictureSide) limit = kMaxPictureSide;
    if (widest > limit) return false;
    int x = 0, y = 0, shelf = 0, usedW = 0;
    for (std::size_t i : order) {
        const PictureSpec& f = frames[i];
        // Testing x > 0 keeps a frame that starts a shelf from opening another one. The padding to
        // the right is left out of the test because nothing may follow it.
        if (x > 0 && x + f.width > limit) {
            y += shelf + kPadding;
            x = 0;
            shelf = 0;
        }
        layout.placements[i] = {x, y};
        usedW = std::max(usedW, x + f.width);
        shelf = std::max(shelf, f.height);
        x += f.width + kPadding;
    }
    // Trims the sheet to the right edge actually reached, without trailing padding. Width is
    // already held by the limit, so height is what can fail the final check.
    layout.width = usedW;
    layout.height = y + shelf;
    return layout.height <= kMaxPictureSide && layout.width <= kMaxPictureSide;
}

std::vector<Output> generate(const std::vector<Manifest>& manifests, const Font* font, int threads,
                             std::vector<Diagnostic>& diagnostics) {
    std::map<std::string, std::string> claimed;  // output path -> where it was declared
    auto claim = [&](const std::string& path, const std::string& source, int line) {
        std::string where = source + ":" + std::to_string(line);
        auto inserted = claimed.emplace(path, where);
        // emplace leaves an existing entry alone, so inserted.first still tells where the path was
        // first declared.
        if (!inserted.second)
            diagnostics.push_back({source, line, "\"" + path + "\" is already made by " + inserted.first->second});
        return inserted.second;
    };

    struct PictureJob {
        const PictureSpec* item;
    };
    // The job lists point into the manifests rather than copying items, which is fine because the
    // manifests stay unchanged for the whole call.
    std::vector<PictureJob> pictureJobs;
    std::vector<std::pair<const SheetSpec*, const Manifest*>> sheets;
    std::vector<std::pair<const FontSpec*, const Manifest*>> fonts;
    for (const Manifest& m : manifests) {
        for (const PictureSpec& p : m.pictures)
            if (claim(p.path, m.source, p.line)) pictureJobs.push_back({&p});
        for (const SheetSpec& s : m.sheets) {
            bool plist = claim(s.plistPath, m.source, s.line);
            if (plist && claim(s.texturePath, m.source, s.line)) sheets.push_back({&s, &m});
        }
        for (const FontSpec& f : m.fonts) {
            // Checked before claiming, so a font that cannot be rendered does not reserve its two
            // paths.
            if (!font) {
                diagnostics.push_back({m.source, f.line, "no TrueType font to render \"" + f.fntPath + "\""});
                continue;
            }
            bool fnt = claim(f.fntPath, m.source, f.line);
            if (fnt && claim(f.pagePath, m.source, f.line)) fonts.push_back({&f, &m});
        }
    }

    // Sized up front so that each job assigns its own element and the vector does not reallocate
    // under the threads. It also fixes the order of the pictures whichever thread finishes first.
    // Diagnostics are added outside the parallel jobs, as that vector has no lock.
    std::vector<Output> outputs(pictureJobs.size());
    parallelFor(pictureJobs.size(), threads, [&](std::size_t i) {
        const PictureSpec& item = *pictureJobs[i].item;
        outputs[i] = {item.path, encode(paintPicture(item, font), isJpeg(item.path))};
    });

    for (const auto& entry : sheets) {
        const SheetSpec& sheet = *entry.first;
        SheetLayout layout;
        if (!packSheet(sheet.frames, layout)) {
            diagnostics.push_back({entry.second->source, sheet.line,
                                   "sheet \"" + sheet.plistPath + "\" does not fit in " +
                                       std::to_string(kMaxPictureSide) + " pixels"});
            continue;
        }
        std::vector<Bitmap> frames(sheet.frames.size());
        // Frames are painted in parallel into separate bitmaps, then copied into the shared
        // texture by this thread alone.
        parallelFor(frames.size(), threads, [&](std::size_t i) { frames[i] = paintPicture(sheet.frames[i], font); });
        Bitmap texture(layout.width, layout.height);
        for (std::size_t i = 0; i < frames.size(); ++i)
            texture.copyFrom(frames[i], layout.placements[i].x, layout.placements[i].y);
        outputs.push_back({sheet.plistPath, bytesOf(sheetPlist(sheet, layout))});
        outputs.push_back({sheet.texturePath, encode(texture, false)});
    }

    // Dereferencing font is valid here: with a null font the loop above adds no entries to fonts.
    for (const auto& entry : fonts) makeFont(*entry.first, *font, outputs, diagnostics, entry.second->source);
    return outputs;
}

bool writeOutputs(const std::string& outDir, const std::vector<Output>& outputs,
                  std::vector<Diagnostic>& diagnostics) {
    const fs::path root(outDir);
    std::error_code ec;
    fs::create_directories(root, ec);
    bool ok = true;
    std::set<std::string> made;
    for (const Output& out : outputs) {
        // Recorded before the write is tried, so a failed write does not cause the older copy to
        // be removed as stale below.
        made.insert(out.path);
        fs::path target = root / out.path;
        std::vector<std::uint8_t> existing;
        // Skipping identical files leaves their modification times alone.
        if (readFile(target, existing) && existing == out.bytes) continue;
        fs::create_directories(target.parent_path(), ec);
        fs::path temp = target;
        // The temporary file sits beside its target, so the rename stays within one file system
        // and readers do not meet a half-written target.
        temp += ".tmp";
        {
            std::ofstream file(temp, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(out.bytes.data()), static_cast<std::streamsize>(out.bytes.size()));
            if (!file) {
                diagnostics.push_back({outDir, 0, "cannot write \"" + out.path + "\""});
                ok = false;
                continue;
            }
        }
        fs::rename(temp, target, ec);
        // The message is built before the clean-up, because fs::remove reuses ec and would
        // overwrite the reason.
        if (ec) {
            diagnostics.push_back({outDir, 0, "cannot write \"" + out.path + "\": " + ec.message()});
            fs::remove(temp, ec);
            ok = false;
        }
    }

    // Only paths this tool wrote before (and that are still safe) are ever removed.
    std::ifstream previous(root / kListFileName);
    std::string line;
    while (std::getline(previous, line)) {
        // An empty line would otherwise name the output folder itself.
        if (line.empty() || made.count(line) || !isSafeRelativePath(line)) continue;
        fs::remove(root / line, ec);
    }
    previous.close();

    std::ostringstream list;
    // The set is sorted, so the same paths give the same list whatever order the outputs came in.
    for (const std::string& path : made) list << path << "\n";
    std::ofstream listFile(root / kListFileName, std::ios::trunc);
    listFile << list.str();
    if (!listFile) {
        diagnostics.push_back({outDir, 0, std::string("cannot write \"") + kListFileName + "\""});
        ok = false;
    }
    return ok;
}

}  // namespace placeholders
