/*
 * Reads the line-based manifest text into picture, sheet, sound and font descriptions.
 * parseManifest runs a Parser, which cuts the text into lines, picks a handler by the first word
 * and appends each accepted item to the caller's Manifest. A bad line adds a diagnostic and is
 * skipped, so one pass reports many problems and the good items survive. The state carried between
 * lines is mainly the open sheet: openSheet starts it, picture lines add frames to it, and
 * closeSheet hands it over or drops it. The colour, path and UTF-8 functions at the end hold no
 * parsing state.
 */
#include "tools/placeholders/Manifest.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

namespace placeholders {
namespace {

// The offset is the position of the token in the line given to tokenize. Handlers use it to take
// the rest of that same line with its inner blanks intact, so it must not be applied to a trimmed
// copy.
struct Token {
    std::string text;
    std::size_t offset;
};

// Splits on runs of blanks: "  a.png 4" gives tokens at offsets 2 and 8. A line with nothing but
// blanks gives no tokens.
std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Trailing blanks end here, otherwise an empty token would be added.
        if (i >= line.size()) break;
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        tokens.push_back({line.substr(start, i - start), start});
    }
    return tokens;
}

// For a string of blanks, the first loop moves b up to e and the result is empty.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Accepts digits alone, so signs, blanks and "6x4" fail, while leading zeros are fine. The limit
// of six characters keeps the value at 999999 or less, well within what atoi can return. On
// failure, out is left as it was.
bool parseInt(const std::string& token, int lo, int hi, int& out) {
    if (token.empty() || token.size() > 6) return false;
    for (char c : token)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    int v = std::atoi(token.c_str());
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Lowers only the characters of s, so the suffix must be given in lower case. "c.PNG" then matches
// ".png".
bool endsWith(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - suffix.size() + i])) != suffix[i])
            return false;
    return true;
}

bool isPictureFile(const std::string& path) {
    return endsWith(path, ".png") || endsWith(path, ".jpg") || endsWith(path, ".jpeg");
}

// Supplies the default label: "tool3/items_1.png" gives "items_1", and only the last extension
// goes. A name whose only dot comes first is kept whole, as cutting there would leave nothing.
std::string stemOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = base.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// A dot before the last slash belongs to a folder, so "v1.2/done" becomes "v1.2/done.wav" and not
// "v1.wav".
std::string replaceExtension(const std::string& path, const std::string& ext) {
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Holds the state for one text. The manifest and the diagnostics are references to the caller's
// objects and must outlive the parser.
class Parser {
public:
    Parser(const std::string& source, Manifest& out, std::vector<Diagnostic>& diags)
        : m_source(source), m_out(out), m_diags(diags) {}

    void run(const std::string& text) {
        std::size_t pos = 0;
        int lineNo = 0;
        // The comparison includes the end position, so a text ending in a newline yields one more
        // empty line, which handleLine ignores.
        while (pos <= text.size()) {
            std::size_t nl = text.find('\n', pos);
            std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
            ++lineNo;
            // Files with Windows line endings would otherwise keep a carriage return at the end of
            // each line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            handleLine(line, lineNo);
            if (nl == std::string::npos) break;
            pos = nl + 1;
        }
        // The problem is reported at the sheet's header, where the missing "end" belongs. The
        // sheet is then closed as usual, so its frames are kept if the header was valid.
        if (m_inSheet) {
            error(m_sheet.line, "sheet \"" + m_sheet.plistPath + "\" has no \"end\" line");
            closeSheet();
        }
    }

    bool failed() const { return m_failed; }

private:
    // Adding a diagnostic and marking failure happen together here, so a reported problem cannot
    // leave the parse looking successful.
    void error(int line, const std::string& message) {
        m_diags.push_back({m_source, line, message});
        m_failed = true;
    }

    void handleLine(const std::string& line, int lineNo) {
        std::string t = trim(line);
        // Returning on blank lines here guarantees that tokens[0] exists below. A "#" starts a
        // comment only as the first non-blank character, since colours use it further along.
        if (t.empty() || t[0] == '#') return;
        std::vector<Token> tokens = tokenize(line);
        const std::string& head = tokens[0].text;
        if (head == "sheet") {
            // A new sheet, sound or font line inside an open sheet implies a forgotten "end". The
            // sheet is closed with the frames it has, and the new line is then handled normally.
            if (m_inSheet) {
                error(lineNo, "\"sheet\" inside sheet \"" + m_sheet.plistPath + "\" (missing \"end\")");
                closeSheet();
            }
            openSheet(tokens, lineNo);
        } else if (head == "end") {
            if (!m_inSheet)
                error(lineNo, "\"end\" without a sheet");
            else
                closeSheet();
        } else if (head == "sound") {
            if (m_inSheet) {
                error(lineNo, "\"sound\" inside sheet \"" + m_sheet.plistPath + "\" (missing \"end\")");
                closeSheet();
            }
            parseSound(line, tokens, lineNo);
        } else if (head == "font") {
            if (m_inSheet) {
                error(lineNo, "\"font\" inside sheet \"" + m_sheet.plistPath + "\" (missing \"end\")");
                closeSheet();
            }
            parseFont(line, tokens, lineNo);
        } else {
            // A line that starts with no keyword is read as a picture, so a misspelled keyword is
            // reported as a bad picture line.
            PictureSpec pic;
            if (!parsePicture(line, tokens, lineNo, m_inSheet, pic)) return;
            if (m_inSheet) {
                // Names must be unique within one sheet; openSheet empties the set. Because the
                // line was parsed first, a frame with a bad size does not reserve its name.
                if (!m_frameNames.insert(pic.path).second) {
                    error(lineNo, "frame \"" + pic.path + "\" is listed twice in the sheet");
                    return;
                }
                m_sheet.frames.push_back(pic);
            } else {
                m_out.pictures.push_back(pic);
            }
        }
    }

    // Serves both standalone pictures and frames, and stops at the first problem, so a line gives
    // at most one diagnostic. The caller must drop pic when this returns false, as some fields may
    // already be filled.
    bool parsePicture(const std::string& line, const std::vector<Token>& tokens, int lineNo, bool frame,
                      PictureSpec& pic) {
        if (tokens.size() < 4) {
            error(lineNo, "expected: path width height colour [shape=rect|circle|dot] [label]");
            return false;
        }
        pic.path = tokens[0].text;
        pic.line = lineNo;
        // A frame's name is a key inside the plist rather than a file to write, so it needs
        // neither a picture extension nor the path check.
        if (frame) {
            if (pic.path.find('\\') != std::string::npos) {
                error(lineNo, "bad frame name \"" + pic.path + "\"");
                return false;
            }
        } else {
            if (!isSafeRelativePath(pic.path)) {
                error(lineNo, "path \"" + pic.path + "\" must be relative and stay inside the asset folder");
                return false;
            }
            if (!isPictureFile(pic.path)) {
                error(lineNo, "picture \"" + pic.path + "\" must end in .png, .jpg or .jpeg");
                return false;
            }
        }
        if (!parseInt(tokens[1].text, 1, kMaxPictureSide, pic.width) ||
            !parseInt(tokens[2].text, 1, kMaxPictureSide, pic.height)) {
            error(lineNo, "bad size \"" + tokens[1].text + " " + tokens[2].text + "\" (1 to " +
                              std::to_string(kMaxPictureSide) + " pixels)");
            return false;
        }
        if (!parseColour(tokens[3].text, pic.colour)) {
            error(lineNo, "bad colour \"" + tokens[3].text + "\"");
            return false;
        }
        std::size_t next = 4;
        // Options are the words containing "=" directly after the colour. The first word without
        // one starts the label, so a later "=" is plain label text. If shape is given twice, the
        // last one wins.
        while (next < tokens.size() && tokens[next].text.find('=') != std::string::npos) {
            const std::string& opt = tokens[next].text;
            if (opt == "shape=rect")
                pic.shape = Shape::Rect;
            else if (opt == "shape=circle")
                pic.shape = Shape::Circle;
            else if (opt == "shape=dot")
                pic.shape = Shape::Dot;
            else {
                error(lineNo, "unknown option \"" + opt + "\"");
                return false;
            }
            ++next;
        }
        if (next < tokens.size()) {
            // Taken from the raw line so that blanks between the words survive. A lone "-" is how
            // a manifest asks for no label, since leaving it out gives the file's stem.
            pic.label = trim(line.substr(tokens[next].offset));
            if (pic.label == "-") pic.label.clear();
        } else {
            pic.label = stemOf(pic.path);
        }
        return true;
    }

    // sound <effect|voice|music> <name, may hold blanks> [| words]
    void parseSound(const std::string& line, const std::vector<Token>& tokens, int lineNo) {
        if (tokens.size() < 3) {
            error(lineNo, "expected: sound effect|voice|music NAME [| words]");
            return;
        }
        SoundSpec sound;
        sound.line = lineNo;
        const std::string& kind = tokens[1].text;
        if (kind == "effect")
            sound.kind = SoundKind::Effect;
        else if (kind == "voice")
            sound.kind = SoundKind::Voice;
        else if (kind == "music")
            sound.kind = SoundKind::Music;
        else {
            error(lineNo, "unknown sound kind \"" + kind + "\" (effect, voice or music)");
            return;
        }
        // Working on the raw line lets the name contain blanks, which the tokens have split. The
        // first "|" ends the name; without one, substr(0, npos) takes the whole rest.
        std::string rest = line.substr(tokens[2].offset);
        std::size_t bar = rest.find('|');
        sound.name = trim(rest.substr(0, bar));
        if (bar != std::string::npos) sound.words = trim(rest.substr(bar + 1));
        // Tests the trimmed words, so a bar with nothing after it is accepted for an effect or
        // music.
        if (!sound.words.empty() && sound.kind != SoundKind::Voice) {
            error(lineNo, "only a voice has words");
            return;
        }
        // Also catches an empty name, as in "sound voice | hello", where the bar comes first.
        if (!isSafeRelativePath(sound.name)) {
            error(lineNo, "sound \"" + sound.name + "\" must be relative and stay inside the asset folder");
            return;
        }
        // An unchanged result means that the name already ended in .wav. Otherwise "done.mp3"
        // gives the path "done.wav".
        sound.path = replaceExtension(sound.name, ".wav");
        if (sound.path == sound.name) {
            error(lineNo, "sound \"" + sound.name + "\" is already a .wav name");
            return;
        }
        m_out.sounds.push_back(sound);
    }

    void openSheet(const std::vector<Token>& tokens, int lineNo) {
        // A bad header still opens the block, so that its frame lines are dropped with it rather
        // than read as pictures of their own.
        m_sheet = SheetSpec();
        m_sheet.line = lineNo;
        m_inSheet = true;
        // Becomes true only after the last check below, so each early return leaves a sheet that
        // closeSheet will drop.
        m_sheetValid = false;
        m_frameNames.clear();
        if (tokens.size() < 2 || tokens.size() > 3) {
            error(lineNo, "expected: sheet file.plist [texture.png]");
            return;
        }
        m_sheet.plistPath = tokens[1].text;
        // A given texture name is relative to the plist's folder, as the plist will store it.
        std::size_t slash = m_sheet.plistPath.find_last_of('/');
        std::string folder =
            slash == std::string::npos ? std::string() : m_sheet.plistPath.substr(0, slash + 1);
        m_sheet.texturePath =
            tokens.size() == 3 ? folder + tokens[2].text : replaceExtension(m_sheet.plistPath, ".png");
        if (!isSafeRelativePath(m_sheet.plistPath) || !endsWith(m_sheet.plistPath, ".plist")) {
            error(lineNo, "sheet \"" + m_sheet.plistPath + "\" must be a relative path ending in .plist");
            return;
        }
        // Checks the joined path, so a texture name cannot climb out with "..", and a leading
        // slash after a folder shows up as an empty part.
        if (!isSafeRelativePath(m_sheet.texturePath) || !endsWith(m_sheet.texturePath, ".png")) {
            error(lineNo,
                  "sheet texture \"" + m_sheet.texturePath + "\" must be a relative path ending in .png");
            return;
        }
        m_sheetValid = true;
    }

    void closeSheet() {
        m_inSheet = false;
        // The header was already reported by openSheet, so the sheet and its frames go without a
        // second message.
        if (!m_sheetValid) return;
        if (m_sheet.frames.empty()) {
            error(m_sheet.line, "sheet \"" + m_sheet.plistPath + "\" has no frames");
            return;
        }
        m_out.sheets.push_back(m_sheet);
    }

    void parseFont(const std::string& line, const std::vector<Token>& tokens, int lineNo) {
        if (tokens.size() < 5) {
            error(lineNo, "expected: font file.fnt size colour characters");
            return;
        }
        FontSpec font;
        font.fntPath = tokens[1].text;
        font.pagePath = replaceExtension(font.fntPath, ".png");
        font.line = lineNo;
        if (!isSafeRelativePath(font.fntPath) || !endsWith(font.fntPath, ".fnt")) {
            error(lineNo, "font \"" + font.fntPath + "\" must be a relative path ending in .fnt");
            return;
        }
        if (!parseInt(tokens[2].text, 4, 256, font.size)) {
            error(lineNo, "bad font size \"" + tokens[2].text + "\" (4 to 256 pixels)");
            return;
        }
        if (!parseColour(tokens[3].text, font.colour)) {
            error(lineNo, "bad colour \"" + tokens[3].text + "\"");
            return;
        }
        // Space is seeded first, so each font has one and the blanks between characters on the
        // line count as duplicates.
        std::set<char32_t> seen{U' '};
        font.chars.push_back(U' ');
        // Reads from the fifth token to the end of the line, so the characters may be written in
        // several groups. They keep the order of first appearance, which is also the order of the
        // glyphs in the font file.
        for (char32_t c : decodeUtf8(line.substr(tokens[4].offset))) {
            // Leaves out control characters such as tabs, and the replacement character that
            // stands for undecodable bytes.
            if (c < 0x20 || c == 0xFFFD) continue;
            if (seen.insert(c).second) font.chars.push_back(c);
        }
        m_out.fonts.push_back(font);
    }

    std::string m_source;
    Manifest& m_out;
    std::vector<Diagnostic>& m_diags;
    bool m_failed = false;
    bool m_inSheet = false;
    bool m_sheetValid = false;
    // The sheet being read. Its contents matter from openSheet to closeSheet and are reset by the
    // next header.
    SheetSpec m_sheet;
    std::set<std::string> m_frameNames;
};

}  // namespace

// Gives the form "t.manifest:3: message".
std::string Diagnostic::text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

// Tries the names first, matching them exactly and in lower case, then "#rrggbb" or "#rrggbbaa".
// On failure, out is not touched.
bool parseColour(const std::string& token, Rgba& out) {
    static const std::map<std::string, Rgba> names = {
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},       {"gray", {150, 150, 150, 255}},
        {"red", {220, 50, 50, 255}},     {"green", {60, 180, 75, 255}},   {"blue", {60, 100, 220, 255}},
        {"yellow", {245, 210, 60, 255}}, {"orange", {245, 140, 40, 255}}, {"pink", {240, 140, 180, 255}},
        {"purple", {145, 80, 190, 255}}, {"brown", {140, 95, 60, 255}},   {"cyan", {70, 200, 220, 255}},
    };
    auto it = names.find(token);
    if (it != names.end()) {
        out = it->second;
        return true;
    }
    if (token.size() != 7 && token.size() != 9) return false;
    if (token[0] != '#') return false;
    // Starting from 15 makes the alpha digits default to ff when only six are given: 15 * 16 + 15
    // = 255. The length check above keeps i - 1 at 7 or less. "#ff8000" gives 255, 128, 0 and
    // alpha 255.
    int v[8] = {15, 15, 15, 15, 15, 15, 15, 15};
    for (std::size_t i = 1; i < token.size(); ++i) {
        v[i - 1] = hexDigit(token[i]);
        if (v[i - 1] < 0) return false;
    }
    out.r = static_cast<std::uint8_t>(v[0] * 16 + v[1]);
    out.g = static_cast<std::uint8_t>(v[2] * 16 + v[3]);
    out.b = static_cast<std::uint8_t>(v[4] * 16 + v[5]);
    out.a = static_cast<std::uint8_t>(v[6] * 16 + v[7]);
    return true;
}

// Purely a check of the text; the disk is not consulted. Each part between slashes must be
// non-empty and neither "." nor "..", so "a//b" and "../a" fail while "a/..b" passes.
bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::size_t start = 0;
    // Including the end position lets a trailing slash produce a last, empty part, so "a/" is
    // refused.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// Cannot fail: a byte that does not begin a valid sequence becomes one U+FFFD, and decoding
// resumes at the next byte.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte tell how many bytes follow. A stray continuation byte or a
        // value from 0xF8 up gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The last byte needed is at i + extra and must lie inside the text. For the lone pair E4
        // B8, 0 + 2 >= 2, so the sequence is cut short.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Masks off the length bits of the lead byte. For E4 B8 AD this leaves 4, and the loop
        // below turns it into 0x138 and then 0x4E2D.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each number of extra bytes. Anything lower is an overlong
        // form: C0 AF would decode to 0x2F, which fits in one byte.
        static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Moves on by one byte rather than the whole sequence, so a valid character that
            // starts within it is not lost.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool parseManifest(const std::string& text, const std::string& source, Manifest& out,
                   std::vector<Diagnostic>& diagnostics) {
    // Sets the source but clears nothing else, so items are appended to whatever the manifest
    // already holds. The result reflects this text alone, even if the diagnostics vector arrives
    // with entries, and accepted items remain when it is false.
    out.source = source;
    Parser parser(source, out, diagnostics);
    parser.run(text);
    return !parser.failed();
}

}  // namespace placeholders
