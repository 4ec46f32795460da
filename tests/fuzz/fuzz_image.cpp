// Picture decoding over arbitrary file bytes (PNG, JPEG and whatever else the sniffing lets in).
#include <cstddef>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::setEcho(false), true);
    (void)quiet;
    engine::Image image;
    if (!image.initWithImageData(data, size)) return 0;
    // A decoded picture holds every pixel it claims.
    const std::size_t pixels =
        static_cast<std::size_t>(image.getWidth()) * static_cast<std::size_t>(image.getHeight());
    if (image.getWidth() <= 0 || image.getHeight() <= 0 || image.getDataLen() < pixels * 4) __builtin_trap();
    volatile std::uint8_t last = image.getData()[pixels * 4 - 1];
    (void)last;
    return 0;
}
