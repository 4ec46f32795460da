#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace placeholders {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

enum class Shape { Rect, Circle, Dot };

// One picture: a file of its own, or a frame of a sheet (then `path` is the frame name).
struct PictureSpec {
    std::string path;
    int width = 0;
    int height = 0;
    Rgba colour;
    Shape shape = Shape::Rect;
    std::string label;  // UTF-8; empty draws no text
    int line = 0;       // where it was declared, for messages
};

// A sprite sheet: the ".plist" and its texture, made from the listed frames.
struct SheetSpec {
    std::string plistPath;
    std::string texturePath;
    std::vector<PictureSpec> frames;
    int line = 0;
};

// A bitmap font: the ".fnt" and its page, rendered from the TrueType font at `size` pixels.
struct FontSpec {
    std::string fntPath;
    std::string pagePath;
    int size = 0;
    Rgba colour;
    std::u32string chars;  // always includes the space
    int line = 0;
};

enum class SoundKind { Effect, Voice, Music };

// A sound the game names: generated as `path` (the name with ".wav" in place of its extension).
struct SoundSpec {
    std::string name;  // as the game asks for it ("Sounds/Public/done.mp3"); may hold blanks
    std::string path;
    SoundKind kind = SoundKind::Effect;
    std::string words;  // a voice's words, UTF-8; empty: a soft tone
    int line = 0;
};

struct Manifest {
    std::string source;  // file name, for messages
    std::vector<PictureSpec> pictures;
    std::vector<SheetSpec> sheets;
    std::vector<FontSpec> fonts;
    std::vector<SoundSpec> sounds;
};

struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;
};

constexpr int kMaxPictureSide = 4096;

// Parses one manifest (format in assets/README.md). A bad line is reported and skipped; the
// rest is kept. Returns false when anything was reported.
bool parseManifest(const std::string& text, const std::string& source, Manifest& out,
                   std::vector<Diagnostic>& diagnostics);

// "#rrggbb", "#rrggbbaa" or a colour name.
bool parseColour(const std::string& token, Rgba& out);

// A relative path with no "..", empty or "." parts, no backslash: it stays inside the output folder.
bool isSafeRelativePath(const std::string& path);

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace placeholders
