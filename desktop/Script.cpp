/*
 * Turns script text into commands sorted by time, plus a message for each line it refuses.
 * parseScript takes the text line by line; parseLine splits a line into Tokens, looks up the verb
 * and lets parsePoint and parseDuration take its arguments. They share one Tokens cursor, so the
 * order of the calls is the order of the arguments on the line. Targets are checked here for their
 * form only, as no scene is consulted.
 */
#include "desktop/Script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace desktop {
namespace {

struct VerbEntry {
    const char* name;
    ScriptVerb verb;
};

// Read in both directions: parseLine goes from name to verb, verbName from verb to name. A new
// verb needs an entry here and a case in parseLine's switch. Names match by exact case, so "Tap"
// is unknown.
constexpr VerbEntry kVerbs[] = {
    {"tap", ScriptVerb::Tap},
    {"down", ScriptVerb::Down},
    {"move", ScriptVerb::Move},
    {"up", ScriptVerb::Up},
    {"drag", ScriptVerb::Drag},
    {"back", ScriptVerb::Back},
    {"shake", ScriptVerb::Shake},
    {"background", ScriptVerb::Background},
    {"foreground", ScriptVerb::Foreground},
    {"screenshot", ScriptVerb::Screenshot},
    {"use", ScriptVerb::Use},
};

// The whole token as a finite number.
bool parseNumber(const std::string& token, double& out) {
    // Leaves out untouched on failure. Trailing characters ("1.5s"), "inf", "nan" and numbers out
    // of double's range are refused.
    if (token.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(token.c_str(), &end);
    if (errno == ERANGE || end != token.c_str() + token.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Splits a line on white space and hands the words out once, front to back. No token is empty, and
// a name cannot contain a space, since there is no quoting.
class Tokens {
public:
    explicit Tokens(const std::string& line) {
        std::istringstream in(line);
        for (std::string token; in >> token;) m_tokens.push_back(token);
    }
    bool done() const { return m_next >= m_tokens.size(); }
    bool next(std::string& out) {
        if (done()) return false;
        out = m_tokens[m_next++];
        return true;
    }

private:
    std::vector<std::string> m_tokens;
    std::size_t m_next = 0;
};

// "x y", "@name" or "@armature:bone".
bool parsePoint(Tokens& tokens, ScriptPoint& out, std::string& error) {
    std::string first;
    if (!tokens.next(first)) {
        error = "a point (x y or @name) is missing";
        return false;
    }
    // Reading the first character needs no length check, because a token has at least one.
    if (first[0] == '@') {
        std::string target = first.substr(1);
        std::size_t colon = target.find(':');
        // With a colon, both sides must have text and there may be no second colon: "@arm:hand"
        // passes, "@:hand", "@arm:" and "@a:b:c" do not. resolvePoint relies on this when it
        // splits at the first colon.
        bool ok = !target.empty();
        if (colon != std::string::npos)
            ok = colon > 0 && colon + 1 < target.size() && target.find(':', colon + 1) == std::string::npos;
        if (!ok) {
            error = "bad target \"" + first + "\" (expected @name or @armature:bone)";
            return false;
        }
        out.target = target;
        return true;
    }
    std::string second;
    double x = 0.0, y = 0.0;
    if (!parseNumber(first, x) || !tokens.next(second) || !parseNumber(second, y)) {
        error = "bad point (expected x y or @name)";
        return false;
    }
    out.point = engine::Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// Zero is accepted. A negative number is written to out before it is refused, which does no harm
// here because parseScript drops the whole line.
bool parseDuration(Tokens& tokens, double& out, std::string& error) {
    std::string token;
    if (!tokens.next(token) || !parseNumber(token, out) || out < 0.0) {
        error = "bad or missing duration in seconds";
        return false;
    }
    return true;
}

bool parseLine(const std::string& text, double timeLimit, ScriptLine& line, std::string& error) {
    Tokens tokens(text);
    std::string token;
    // The result can be ignored: without a token the text stays empty, and parseNumber refuses
    // that.
    tokens.next(token);
    if (!parseNumber(token, line.time) || line.time < 0.0) {
        error = "bad time \"" + token + "\" (expected seconds from the start)";
        return false;
    }
    // A time equal to the limit passes: with 3600, "3600" is taken and "3600.5" is refused.
    if (line.time > timeLimit) {
        // A stream prints the limit as "3600", where std::to_string would give "3600.000000".
        std::ostringstream limit;
        limit << timeLimit;
        error = "time \"" + token + "\" is past the limit of " + limit.str() + " s (--seconds sets a longer run)";
        return false;
    }
    std::string verb;
    if (!tokens.next(verb)) {
        error = "a verb is missing";
        return false;
    }
    const VerbEntry* entry = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                          [&](const VerbEntry& e) { return verb == e.name; });
    if (entry == std::end(kVerbs)) {
        error = "unknown verb \"" + verb + "\"";
        return false;
    }
    line.verb = entry->verb;
    switch (line.verb) {
        case ScriptVerb::Tap:
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Up:
            if (!parsePoint(tokens, line.from, error)) return false;
            break;
        case ScriptVerb::Drag:
            if (!parsePoint(tokens, line.from, error) || !parsePoint(tokens, line.to, error) ||
                !parseDuration(tokens, line.seconds, error))
                return false;
            break;
        // These verbs take no arguments; anything after them is caught by the final check for
        // leftover tokens.
        case ScriptVerb::Back:
        case ScriptVerb::Shake:
        case ScriptVerb::Background:
        case ScriptVerb::Foreground:
            break;
        case ScriptVerb::Screenshot:
            if (!tokens.next(line.name)) {
                error = "a screenshot name is missing";
                return false;
            }
            // Called here just to test the name, so that a bad one is reported at load time.
            // line.name keeps the text as typed, without an added extension.
            if (screenshotFileName(line.name).empty()) {
                error = "bad screenshot name \"" + line.name + "\" (letters, digits, . _ - only)";
                return false;
            }
            break;
        case ScriptVerb::Use:
            if (!tokens.next(line.name)) {
                error = "a tool name is missing";
                return false;
            }
            if (!parseDuration(tokens, line.seconds, error)) return false;
            break;
    }
    // Catches surplus arguments: "1 tap 10 20 30" uses 10 and 20 and is refused for the 30.
    if (!tokens.done()) {
        error = "unexpected text after the " + verb + " arguments";
        return false;
    }
    return true;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // The size test must come first: with a shorter text the unsigned subtraction would wrap
    // round.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

const char* verbName(ScriptVerb verb) {
    for (const VerbEntry& e : kVerbs)
        if (e.verb == verb) return e.name;
    return "?";
}

std::string screenshotFileName(const std::string& name) {
    // Refusing a leading dot also rules out "." and "..". The length cap applies before ".png" is
    // added, so the longest answer has 204 characters.
    if (name.empty() || name[0] == '.' || name.size() > 200) return std::string();
    for (char c : name) {
        // Plain ASCII ranges keep the answer independent of the locale. Slashes and backslashes
        // fall outside them, which keeps the name free of folders.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok) return std::string();
    }
    // The lower-case copy serves the comparison only: "Shot.PNG" comes back unchanged, while
    // "a.gif" becomes "a.gif.png".
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (endsWith(lower, ".png") || endsWith(lower, ".jpg") || endsWith(lower, ".jpeg")) return name;
    return name + ".png";
}

Script parseScript(const std::string& text, double timeLimit) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counts skipped lines too, so the number in a message matches the line in the script
        // file.
        ++number;
        // getline leaves the carriage return of a Windows line ending in place; without this, a
        // blank line would hold "\r" and be refused for a bad time.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') continue;
        ScriptLine line;
        line.lineNumber = number;
        std::string error;
        if (parseLine(raw, timeLimit, line, error))
            script.lines.push_back(line);
        else
            script.errors.push_back("script line " + std::to_string(number) + ": " + error);
    }
    // The sort must be stable: a "down" and an "up" at the same second have to stay in the order
    // they were written.
    std::stable_sort(script.lines.begin(), script.lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.time < b.time; });
    return script;
}

}  // namespace desktop
