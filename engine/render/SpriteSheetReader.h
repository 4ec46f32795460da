#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// One frame entry of a ".plist" sprite sheet, as stored (pixels; rect origin top-left).
struct SheetFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size sourceSize;
};

struct SheetData {
    std::vector<SheetFrame> frames;
    // metadata/textureFileName (or realTextureFileName); may be empty.
    std::string textureFileName;
    int format = 0;
};

// Reads the Apple property-list sprite-sheet format: a root dict with "frames" (name → dict)
// and "metadata" ("format", "textureFileName"). Formats 0 to 3 are understood: 2 uses "frame",
// "offset", "rotated", "sourceSize"; 3 uses "textureRect", "spriteOffset", "textureRotated",
// "spriteSourceSize". Frames with unreadable geometry are skipped with a log line.
// Returns false and sets `error` when the text is not a sheet at all.
bool readSpriteSheet(const char* xml, std::size_t length, SheetData& out, std::string& error);
bool readSpriteSheet(const std::string& xml, SheetData& out, std::string& error);

// "{x,y}" and "{{x,y},{w,h}}" as sheets write them (spaces allowed). False when malformed.
bool parseSheetPoint(const std::string& text, Vec2& out);
bool parseSheetSize(const std::string& text, Size& out);
bool parseSheetRect(const std::string& text, Rect& out);

}  // namespace engine
