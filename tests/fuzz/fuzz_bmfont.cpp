// The ".fnt" reader on arbitrary text: every glyph it keeps lies on a listed page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    std::string error;
    // Not autoreleased: nothing drains a pool here.
    auto* font = new engine::BMFontConfiguration();
    if (!font->initWithString(std::string(reinterpret_cast<const char*>(data), size), "", error)) {
        font->release();
        return 0;
    }
    for (const auto& entry : font->getChars()) {
        const engine::BMFontChar& c = entry.second;
        if (c.page < 0 || static_cast<std::size_t>(c.page) >= font->getPages().size()) __builtin_trap();
        if (c.x + c.width > font->getScaleW() || c.y + c.height > font->getScaleH()) __builtin_trap();
    }
    font->release();
    return 0;
}
