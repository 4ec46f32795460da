// The desktop host's script reader: any text gives lines and messages, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "desktop/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    desktop::Script script = desktop::parseScript(text);
    double last = 0.0;
    for (const desktop::ScriptLine& line : script.lines) {
        if (line.time < last || line.time < 0.0) __builtin_trap();
        last = line.time;
        if (line.verb == desktop::ScriptVerb::Screenshot && desktop::screenshotFileName(line.name).empty())
            __builtin_trap();
    }
    return 0;
}
