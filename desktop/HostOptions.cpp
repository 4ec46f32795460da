/*
 * Reads the command line into a HostOptions, from left to right, and stops at the first argument
 * it cannot accept with a message in error. parseHostOptions splits off an inline "=value", then
 * passes the text to parseSeconds, parseStart or parseFrame, which write their results only on
 * success. Options taken before a bad argument stay set, so after a false answer the struct may be
 * partly filled. When a flag with a value is repeated, the last one wins.
 */
#include "desktop/HostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace desktop {
namespace {

// The end pointer must reach the end of the text, so "5s" is refused although strtod reads a 5
// from it. strtod also accepts "inf" and "nan", which is why isfinite is tested.
bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    // strtod sets errno on overflow but does not clear it on success; a stale ERANGE would refuse
    // a good number.
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0.0)
        return false;
    out = value;
    return true;
}

// "level:N" with N from 0 to 5.
bool parseStart(const std::string& text, int& level) {
    const std::string prefix = "level:";
    // Exactly one character may follow the prefix: "level:3" has 7 and gives 3, while "level:10"
    // has 8 and is refused before its digits are looked at.
    if (text.size() != prefix.size() + 1 || text.compare(0, prefix.size(), prefix) != 0) return false;
    char digit = text.back();
    if (digit < '0' || digit > '5') return false;
    level = digit - '0';
    return true;
}

// "WxH", each side 1 to 8192 pixels.
bool parseFrame(const std::string& text, int& width, int& height) {
    // Splits at the first "x". "x960" and "640x" are refused here; "640x960x2" leaves "960x2" as
    // the second side, which fails the digits test.
    std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto side = [](const std::string& digits, int& out) {
        // Five digits at most keep the number within atoi's range: 99999 still converts and is
        // then refused by the 8192 limit. Signs and spaces are refused too.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::atoi(digits.c_str());
        return out >= 1 && out <= 8192;
    };
    // Both sides go into locals first, so a bad height does not leave a new width behind.
    int w = 0, h = 0;
    if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

std::string hostUsage() {
    return "usage: clinic [--headless] [--seconds S] [--script FILE] [--trace FILE] [--screenshots DIR]\n"
           "              [--start level:N] [--no-java] [--mute] [--frame WxH] [--tablet]\n"
           "  --headless         no window, even where there is a display\n"
           "  --seconds S        virtual seconds to run (headless default 10; a window runs until closed)\n"
           "  --script FILE      lines \"<seconds> <verb> <args>\": tap, down, move, up (x y or @name),\n"
           "                     drag FROM TO SECONDS, back, shake, background, foreground,\n"
           "                     screenshot NAME, use TOOL SECONDS; times up to 3600 s\n"
           "                     (or up to --seconds when that is longer)\n"
           "  --trace FILE       JSON lines: scene, notification, analytics, ads, sound, store, log\n"
           "  --screenshots DIR  where screenshot NAME writes NAME.png (default: the current folder)\n"
           "  --start level:N    open treatment N's first scene (0 to 5)\n"
           "  --no-java          no Java VM; ads and analytics answer their neutral values\n"
           "  --mute             no sound in the window (headless runs are always silent)\n"
           "  --frame WxH        the device frame in pixels, as a phone's screen (default 640x960)\n"
           "  --tablet           the system functions answer that the device is a tablet\n"
           "  In the window: the mouse is a finger, Escape the back key, S a shake, focus loss the "
           "background.\n";
}

bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i] ? argv[i] : "";
        std::string value;
        bool inlineValue = false;
        std::size_t eq = flag.find('=');
        // Splits at the first "=" only, so "--trace=a=b" gives the path "a=b".
        if (flag.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        // Advances the loop's own i when the value is the next argument, so the loop does not read
        // that value as a flag. The next argument is taken whatever it looks like, even with
        // leading dashes.
        auto takeValue = [&]() -> bool {
            // An inline value may be empty, as in "--script="; the branches below refuse that
            // themselves.
            if (inlineValue) return true;
            if (i + 1 >= argc || !argv[i + 1]) {
                error = flag + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            if (!inlineValue) return true;
            error = flag + " takes no value";
            return false;
        };
        if (flag == "--headless") {
            if (!noValue()) return false;
            options.headless = true;
        } else if (flag == "--no-java") {
            if (!noValue()) return false;
            options.noJava = true;
        } else if (flag == "--mute") {
            if (!noValue()) return false;
            options.mute = true;
        } else if (flag == "--tablet") {
            if (!noValue()) return false;
            options.tablet = true;
        } else if (flag == "--frame") {
            if (!takeValue()) return false;
            if (!parseFrame(value, options.frameWidth, options.frameHeight)) {
                error = "--frame needs WxH in pixels (1 to 8192 each), not \"" + value + "\"";
                return false;
            }
        } else if (flag == "--help" || flag == "-h") {
            // Parsing goes on after this, so a bad flag later on the line still makes the call
            // fail.
            options.help = true;
        } else if (flag == "--seconds") {
            if (!takeValue()) return false;
            if (!parseSeconds(value, options.seconds)) {
                error = "--seconds needs a positive number of seconds, not \"" + value + "\"";
                return false;
            }
        } else if (flag == "--script" || flag == "--trace" || flag == "--screenshots") {
            if (!takeValue()) return false;
            // Empty text is what these three fields hold by default, so an empty path could not be
            // told from a flag that was not given.
            if (value.empty()) {
                error = flag + " needs a path";
                return false;
            }
            (flag == "--script"  ? options.scriptPath
             : flag == "--trace" ? options.tracePath
                                 : options.screenshotDir) = value;
        } else if (flag == "--start") {
            if (!takeValue()) return false;
            if (!parseStart(value, options.startLevel)) {
                error = "--start needs level:N with N from 0 to 5, not \"" + value + "\"";
                return false;
            }
        } else {
            error = "unknown flag \"" + flag + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace desktop
