/*
 * Parses the command line into host options, then prints the usage or runs the host, whose result
 * becomes the exit code; bad options give 2.
 */
#include <cstdio>
#include <string>

#include "desktop/Host.h"
#include "desktop/HostOptions.h"

int main(int argc, char** argv) {
    desktop::HostOptions options;
    std::string error;
    if (!desktop::parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "clinic: %s\n%s", error.c_str(), desktop::hostUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(desktop::hostUsage().c_str(), stdout);
        return 0;
    }
    desktop::Host host(options);
    return host.run();
}
