// Layout-file reader: any bytes must parse or be refused without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/ui/LayoutFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    engine::ui::LayoutDesc desc;
    engine::ui::LayoutFormat::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", desc);
    return 0;
}
