#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// True when the bytes start with the PNG signature.
bool isPngData(const std::uint8_t* data, std::size_t length);

// Decodes PNG bytes with libpng to straight RGBA8888, top row first. Palettes, grey, low bit depths
// and transparency chunks expand to RGBA, 16-bit samples keep their high byte, interlaced pictures
// are merged, and no gamma is applied. A side above `maxSide` is refused. Errors are reported in
// `error`; the decoder never ends the process.
bool decodePng(const std::uint8_t* data, std::size_t length, int maxSide, std::vector<std::uint8_t>& rgba,
               int& width, int& height, std::string& error);

}  // namespace engine
