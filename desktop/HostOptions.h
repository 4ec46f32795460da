#pragma once

#include <string>

namespace desktop {

// The host's command line:
//   --headless            no window even where there is a display
//   --seconds S           virtual seconds to run (window: until closed; headless: 10 s by default)
//   --script FILE         input to play (see Script.h); line times up to 3600 s, or --seconds
//   --trace FILE          JSON-lines record of what the game did
//   --screenshots DIR     folder for the script's screenshots (default: the current folder)
//   --start level:N       open treatment N's first scene (level index 0 to 5)
//   --no-java             no Java VM: the bridges answer their neutral values
//   --mute                the window plays no sound (headless runs never do)
//   --frame WxH           the device frame in pixels (default 640x960)
//   --tablet              the system-functions stand-in answers that the device is a tablet
// Both "--flag value" and "--flag=value" are taken.
struct HostOptions {
    bool headless = false;
    bool noJava = false;
    bool help = false;
    double seconds = -1.0;  // below 0: not given
    std::string scriptPath;
    std::string tracePath;
    std::string screenshotDir;
    int startLevel = -1;  // below 0: the start screen
    bool mute = false;
    bool tablet = false;
    int frameWidth = 0;  // 0: the default frame
    int frameHeight = 0;
};

// False with a message for an unknown flag, a missing or bad value.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error);
std::string hostUsage();

}  // namespace desktop
