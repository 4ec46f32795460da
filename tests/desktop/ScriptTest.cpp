/*
 * The desktop host's text inputs and its trace output are checked here without running a game:
 * script lines, screenshot names, command line flags and JSON records. Most tests walk a table of
 * inputs and feed each row to one parsing or formatting function. The script and flag parsers
 * report trouble through an error list or an error string, so the refusal tests check the message
 * as well as the outcome. The tests share no state.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "desktop/HostOptions.h"
#include "desktop/Script.h"
#include "desktop/Trace.h"

namespace {

using desktop::ScriptVerb;

// The fields a script line should parse into. Columns a verb does not use hold "" or 0, which also
// checks that the parser leaves those fields at their defaults. x and y are compared only when the
// start is a plain point.
struct GoodLine {
    const char* text;
    ScriptVerb verb;
    double time;
    const char* fromTarget;  // "" for a plain point
    float x, y;
    const char* toTarget;
    double seconds;
    const char* name;
};

TEST(HostScript, ReadsEveryVerbAndPointForm) {
    const GoodLine cases[] = {
        {"0.5 tap 320 480", ScriptVerb::Tap, 0.5, "", 320, 480, "", 0, ""},
        {"1 tap @btn_play", ScriptVerb::Tap, 1, "btn_play", 0, 0, "", 0, ""},
        {"2 down @body:heart", ScriptVerb::Down, 2, "body:heart", 0, 0, "", 0, ""},
        {"2.25 move -3.5 1e2", ScriptVerb::Move, 2.25, "", -3.5f, 100, "", 0, ""},
        {"3 up 1 2", ScriptVerb::Up, 3, "", 1, 2, "", 0, ""},
        {"4 drag 10 20 @box 0.5", ScriptVerb::Drag, 4, "", 10, 20, "box", 0.5, ""},
        {"4 drag @a 30 40 0", ScriptVerb::Drag, 4, "a", 0, 0, "", 0, ""},
        {"5 back", ScriptVerb::Back, 5, "", 0, 0, "", 0, ""},
        {"5 shake", ScriptVerb::Shake, 5, "", 0, 0, "", 0, ""},
        {"6 background", ScriptVerb::Background, 6, "", 0, 0, "", 0, ""},
        {"7 foreground", ScriptVerb::Foreground, 7, "", 0, 0, "", 0, ""},
        {"8 screenshot first_scene", ScriptVerb::Screenshot, 8, "", 0, 0, "", 0, "first_scene"},
        {"9 use scalpel 2.5", ScriptVerb::Use, 9, "", 0, 0, "", 2.5, "scalpel"},
        {"  \t10   tap   1   2  \r", ScriptVerb::Tap, 10, "", 1, 2, "", 0, ""},
    };
    for (const GoodLine& c : cases) {
        SCOPED_TRACE(c.text);
        desktop::Script script = desktop::parseScript(c.text);
        ASSERT_TRUE(script.errors.empty()) << script.errors[0];
        ASSERT_EQ(script.lines.size(), 1u);
        const desktop::ScriptLine& line = script.lines[0];
        EXPECT_EQ(line.verb, c.verb);
        EXPECT_DOUBLE_EQ(line.time, c.time);
        EXPECT_EQ(line.from.target, c.fromTarget);
        if (!line.from.isTarget()) {
            EXPECT_FLOAT_EQ(line.from.point.x, c.x);
            EXPECT_FLOAT_EQ(line.from.point.y, c.y);
        }
        EXPECT_EQ(line.to.target, c.toTarget);
        EXPECT_DOUBLE_EQ(line.seconds, c.seconds);
        EXPECT_EQ(line.name, c.name);
    }
}

TEST(HostScript, RefusesBadLinesWithTheirNumberAndKeepsTheRest) {
    struct Bad {
        const char* text;
        const char* message;
    };
    // Numbers must be finite as well as well formed: nan fails as a time and 1e999, which
    // overflows a double, fails as a coordinate. 1e300 is a valid double and fails only for
    // exceeding the limit. Verbs are case-sensitive.
    const Bad cases[] = {
        {"x tap 1 2", "bad time"},
        {"-1 back", "bad time"},
        {"nan back", "bad time"},
        {"1e300 tap 5 5", "time \"1e300\" is past the limit of 3600 s (--seconds sets a longer run)"},
        {"3600.01 back", "past the limit of 3600 s"},
        {"1", "verb is missing"},
        {"1 jump", "unknown verb \"jump\""},
        {"1 TAP 1 2", "unknown verb"},
        {"1 tap", "point (x y or @name) is missing"},
        {"1 tap 1", "bad point"},
        {"1 tap 1 y", "bad point"},
        {"1 tap 1e999 2", "bad point"},
        {"1 tap @", "bad target"},
        {"1 tap @a:", "bad target"},
        {"1 tap @:b", "bad target"},
        {"1 tap @a:b:c", "bad target"},
        {"1 drag 1 2 3 4", "duration"},
        {"1 drag 1 2 3 4 -1", "duration"},
        {"1 back now", "unexpected text"},
        {"1 tap 1 2 3", "unexpected text"},
        {"1 screenshot", "name is missing"},
        {"1 screenshot ../etc/x", "bad screenshot name"},
        {"1 screenshot /tmp/x", "bad screenshot name"},
        {"1 use scalpel", "duration"},
        {"1 use", "tool name is missing"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = std::string("# a comment\n\n0 back\n") + c.text + "\n9 shake\n";
        desktop::Script script = desktop::parseScript(text);
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_NE(script.errors[0].find("script line 4: "), std::string::npos) << script.errors[0];
        EXPECT_NE(script.errors[0].find(c.message), std::string::npos) << script.errors[0];
        ASSERT_EQ(script.lines.size(), 2u);
        EXPECT_EQ(script.lines[0].verb, ScriptVerb::Back);
        EXPECT_EQ(script.lines[1].verb, ScriptVerb::Shake);
    }
}

// The limit is inclusive: 3600 passes, while 3600.01 is among the refused times above.
TEST(HostScript, TimesUpToTheLimitAreTaken) {
    desktop::Script script = desktop::parseScript("3600 back\n");
    EXPECT_TRUE(script.errors.empty());
    ASSERT_EQ(script.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(script.lines[0].time, 3600.0);

    // The second argument replaces the default limit, so 5000 is now accepted and 7200.5 is not.
    // The message quotes the time as the script wrote it.
    script = desktop::parseScript("5000 back\n7200.5 shake\n", 7200.0);  // a longer --seconds
    ASSERT_EQ(script.lines.size(), 1u);
    EXPECT_EQ(script.lines[0].verb, ScriptVerb::Back);
    ASSERT_EQ(script.errors.size(), 1u);
    EXPECT_EQ(script.errors[0],
              "script line 2: time \"7200.5\" is past the limit of 7200 s (--seconds sets a longer run)");
}

// Sorting has to be stable: shake and background share 1 s and keep their file order. The line
// number still counts from 1 in the file, so messages about a sorted line point to the right
// place.
TEST(HostScript, OrdersByTimeKeepingFileOrderForEqualTimes) {
    desktop::Script script = desktop::parseScript("3 back\n1 shake\n1 background\n0.5 foreground\n");
    ASSERT_EQ(script.lines.size(), 4u);
    EXPECT_EQ(script.lines[0].verb, ScriptVerb::Foreground);
    EXPECT_EQ(script.lines[1].verb, ScriptVerb::Shake);
    EXPECT_EQ(script.lines[2].verb, ScriptVerb::Background);
    EXPECT_EQ(script.lines[3].verb, ScriptVerb::Back);
    EXPECT_EQ(script.lines[1].lineNumber, 2);
}

// A name without a picture extension gets .png, even if it has a dot elsewhere, as a.b-c_d does; a
// picture extension is kept, in capitals too. Path separators, spaces, a leading dot and non-ASCII
// bytes are refused, so a script cannot name another directory.
TEST(HostScript, ScreenshotNamesArePlainFileNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"first", "first.png"},     {"a.b-c_d", "a.b-c_d.png"}, {"shot.PNG", "shot.PNG"},
        {"shot.jpg", "shot.jpg"},   {"shot.jpeg", "shot.jpeg"}, {"", ""},
        {".hidden", ""},            {"..", ""},                 {"a/b", ""},
        {"a\\b", ""},               {"a b", ""},                {"caf\xc3\xa9", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::screenshotFileName(c.first), c.second) << c.first;
}

// Takes args by value because the program name is put in front of the copy. Callers list flags
// only, and a table row stays unchanged for use in failure messages.
bool parse(std::vector<const char*> args, desktop::HostOptions& options, std::string& error) {
    args.insert(args.begin(), "clinic");
    return desktop::parseHostOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(HostOptions, ReadsEveryFlagInBothForms) {
    desktop::HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--headless", "--seconds", "12.5", "--script=play.txt", "--trace", "t.jsonl",
                       "--screenshots=shots", "--start", "level:1", "--no-java"},
                      options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.noJava);
    EXPECT_DOUBLE_EQ(options.seconds, 12.5);
    EXPECT_EQ(options.scriptPath, "play.txt");
    EXPECT_EQ(options.tracePath, "t.jsonl");
    EXPECT_EQ(options.screenshotDir, "shots");
    EXPECT_EQ(options.startLevel, 1);

    // Negative values stand for "not given". Level 0 is a real choice, so 0 could not serve as the
    // mark for a missing start level.
    desktop::HostOptions defaults;
    ASSERT_TRUE(parse({}, defaults, error));
    EXPECT_FALSE(defaults.headless);
    EXPECT_LT(defaults.seconds, 0.0);
    EXPECT_LT(defaults.startLevel, 0);
}

TEST(HostOptions, RefusesBadFlagsWithAMessage) {
    struct Bad {
        std::vector<const char*> args;
        const char* message;
    };
    // A missing value and an empty one fail with different messages. "-2" is taken as the value of
    // --seconds and not as another flag, so the complaint is about the number. Level numbers are
    // refused on both sides of 0 to 5.
    const Bad cases[] = {
        {{"--fast"}, "unknown flag \"--fast\""},
        {{"headless"}, "unknown flag"},
        {{"--seconds"}, "needs a value"},
        {{"--seconds", "0"}, "positive number"},
        {{"--seconds", "-2"}, "positive number"},
        {{"--seconds", "ten"}, "positive number"},
        {{"--seconds=inf"}, "positive number"},
        {{"--trace="}, "needs a path"},
        {{"--start", "level:6"}, "level:N with N from 0 to 5"},
        {{"--start", "level:-1"}, "level:N"},
        {{"--start", "level:12"}, "level:N"},
        {{"--start", "1"}, "level:N"},
        {{"--headless=yes"}, "takes no value"},
    };
    for (const Bad& c : cases) {
        desktop::HostOptions options;
        std::string error;
        EXPECT_FALSE(parse(c.args, options, error)) << c.args[0];
        EXPECT_NE(error.find(c.message), std::string::npos) << c.args[0] << ": " << error;
    }
}

TEST(HostTrace, QuotesTextAsValidJson) {
    // Each byte that is not part of valid UTF-8 becomes one replacement character (EF BF BD), so
    // the three-byte surrogate yields three. Literals such as "a\xff" "b" are split because the
    // hex escape would otherwise swallow the b as another digit.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nnext\ttab\r", "\"line\\nnext\\ttab\\r\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {"\xe6\xb2\xa1\xe6\x9c\x89", "\"\xe6\xb2\xa1\xe6\x9c\x89\""},      // kept as UTF-8
        {"a\xff" "b", "\"a\xef\xbf\xbd" "b\""},                              // stray byte
        {"\xe6\xb2", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                        // cut sequence
        {"\xc0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\""},                        // overlong
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},        // surrogate
    };
    for (const auto& c : cases) {
        std::string quoted = desktop::Trace::quote(c.first);
        EXPECT_EQ(quoted, c.second);
        nlohmann::json parsed;
        EXPECT_NO_THROW(parsed = nlohmann::json::parse(quoted)) << quoted;
        // If parsing threw, parsed is still null and get<std::string>() would throw as well,
        // ending the test before the remaining rows.
        if (!parsed.is_null()) {
            EXPECT_EQ(parsed.get<std::string>(), nlohmann::json::parse(c.second).get<std::string>());
        }
    }
}

TEST(HostTrace, RecordsAreOneJsonObjectWithTimeKindAndFields) {
    std::string line = desktop::Trace::format(1.0 / 60.0, "sound", {{"operation", "playEffect"}, {"file", "a\".mp3"}});
    EXPECT_EQ(line.find('\n'), std::string::npos);
    nlohmann::json record = nlohmann::json::parse(line);
    // The time is written with four decimals: 1/60 becomes 0.0167, off by about 0.00003 and so
    // within the tolerance.
    EXPECT_NEAR(record["t"].get<double>(), 1.0 / 60.0, 1e-4);
    EXPECT_EQ(record["kind"], "sound");
    EXPECT_EQ(record["operation"], "playEffect");
    EXPECT_EQ(record["file"], "a\".mp3");
    // rfind from position 0 is a prefix test. It reads the raw text because the parsed object does
    // not keep the written order, and the time and kind must come first.
    EXPECT_EQ(line.rfind("{\"t\":0.0167,\"kind\":\"sound\",", 0), 0u) << line;
}

}  // namespace
