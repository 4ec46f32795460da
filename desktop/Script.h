#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace desktop {

// A point of a script line: design points, or a target resolved when the line runs
// ("@name": a node's centre; "@armature:bone": the centre of a bone's display).
struct ScriptPoint {
    engine::Vec2 point;
    std::string target;  // without the "@"; empty for a plain point

    bool isTarget() const { return !target.empty(); }
};

enum class ScriptVerb { Tap, Down, Move, Up, Drag, Back, Shake, Background, Foreground, Screenshot, Use };

// One line: "<seconds> <verb> <args>".
//   tap|down|move|up POINT          POINT is "x y" or "@name" or "@armature:bone"
//   drag FROM TO SECONDS
//   back | shake | background | foreground
//   screenshot NAME                 NAME is a plain file name; ".png" is added without an extension
//   use TOOL SECONDS
struct ScriptLine {
    double time = 0.0;  // virtual seconds from the start of the run
    ScriptVerb verb = ScriptVerb::Tap;
    ScriptPoint from;        // the point of tap/down/move/up, the start of drag
    ScriptPoint to;          // the end of drag
    double seconds = 0.0;    // drag and use
    std::string name;        // screenshot file name, or the tool of use
    int lineNumber = 0;      // from 1, for messages
};

struct Script {
    std::vector<ScriptLine> lines;    // ordered by time; lines of equal time keep file order
    std::vector<std::string> errors;  // one message per refused line
};

// Without --seconds a headless run lasts until the last line: no line may start later than this.
constexpr double kScriptTimeLimit = 3600.0;

// Blank lines and lines starting with "#" are skipped. A line that does not parse, or whose time
// lies past `timeLimit` seconds, is refused with a message naming its number and is left out; the
// others still run.
Script parseScript(const std::string& text, double timeLimit = kScriptTimeLimit);

// "name" for a verb.
const char* verbName(ScriptVerb verb);

// A screenshot name is a plain file name: letters, digits, ".", "_" and "-", not starting with
// "."; no folders. Answers the file name to write (".png" added unless it ends in ".png",
// ".jpg" or ".jpeg"), or empty text when refused.
std::string screenshotFileName(const std::string& name);

}  // namespace desktop
