#pragma once

#include <string>

#include "engine/base/Geometry.h"

class CSVParse;
class QZTool;

// One data row of a tools CSV file, its cells read by column name (a missing column or a short
// row reads as an empty cell) and converted as the format says; bad cells take the defaults.
struct ToolRow {
    std::string shadowImg;
    std::string defaultImg;
    std::string selectImg;
    std::string useImg;
    int page = 0;
    bool isTool = false;
    std::string defaultEffect;
    std::string beforeEffect;
    std::string usingEffect;
    std::string afterEffect;
    std::string clickEffect;
    std::string logic;
    bool clickLogicDown = false;
    std::string particle;
    std::string boneName;
    int boneCount = 0;
    std::string soundClickEnd;
    std::string soundClick;
    std::string toolName;
    engine::Vec2 anchorPoint;
    engine::Vec2 dragPoint;
    engine::Vec2 responsePoint;
    engine::Vec2 actionPoint;
    engine::Vec2 offset;
    std::string targetPath;
    std::string brushPath;

    // Row 1 is the first row after the header.
    static ToolRow read(const CSVParse& table, unsigned int row);
    // The named header columns that the row has no cell for, separated by ", "; empty when the
    // row is complete.
    static std::string missingColumns(const CSVParse& table, unsigned int row);

    // A configured tool (names registered with ToolManager's lists, ToolBean set), not yet
    // registered as a tool; null when defaultImg is empty.
    QZTool* createTool() const;

    // Cell types. Integer: the leading decimal integer (blanks and sign allowed), else 0.
    static int parseInt(const std::string& cell);
    // False for "", "0" and "false"; true for any other text.
    static bool parseBool(const std::string& cell);
    // "{x,y}"; anything malformed gives (0, 0).
    static engine::Vec2 parsePoint(const std::string& cell);
};
