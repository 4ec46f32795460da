#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// True when the bytes start with a JPEG start-of-image marker.
bool isJpegData(const std::uint8_t* data, std::size_t length);

// Decodes JPEG bytes with libjpeg-turbo to RGBA8888 (alpha 255), top row first. Grey pictures are
// spread over the three colours; CMYK and YCCK pictures (Adobe's inverted form) are mixed down to
// RGB. Damaged or missing rows, a side above `maxSide` and more than 500 scans are refused; stray
// bytes between segments and after the last row are passed over. Errors are reported in `error`;
// the decoder prints nothing and never ends the process.
bool decodeJpeg(const std::uint8_t* data, std::size_t length, int maxSide, std::vector<std::uint8_t>& rgba,
                int& width, int& height, std::string& error);

}  // namespace engine
