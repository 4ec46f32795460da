/*
 * Turns PNG and JPEG bytes into RGBA pixels and writes pixels back to files. The picture loaders
 * decode into local variables and move them into the object only on success, so a failed load
 * keeps the previous picture. decodeFile reads the bytes and passes them to decodeMemory, which
 * chooses the decoder by content, while saveToFile chooses by extension.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/JpegDecoder.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/ResourcePath.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

namespace {

// On stb's scale of 1 to 100, where higher means larger files with less loss.
constexpr int JPEG_QUALITY = 90;

std::string lowerExtension(const std::string& path) {
    std::size_t dot = path.find_last_of('.');
    std::size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory: "a.b/pic" has no extension, while
    // "dir/pic.PNG" gives ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    // The parameter is unsigned because tolower is undefined for negative values other than EOF,
    // which a plain char can hold for bytes above 0x7F.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

}  // namespace

Image::Format Image::formatForPath(const std::string& path) {
    std::string ext = lowerExtension(path);
    if (ext == ".png") return Format::Png;
    if (ext == ".jpg" || ext == ".jpeg") return Format::Jpeg;
    return Format::Unknown;
}

bool Image::decodeMemory(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& rgba,
                         int& width, int& height, std::string& error) {
    if (!data || length == 0) {
        error = "no data";
        return false;
    }
    // The file name plays no part, so a JPEG stored under a .png name still decodes. MAX_SIDE goes
    // down with the call because decodeJpeg tests it against the header before it allocates the
    // pixel buffer.
    if (isPngData(data, length)) return decodePng(data, length, MAX_SIDE, rgba, width, height, error);
    if (isJpegData(data, length)) return decodeJpeg(data, length, MAX_SIDE, rgba, width, height, error);
    error = "not a PNG or JPEG picture";
    return false;
}

bool Image::decodeFile(const std::string& fullPath, std::vector<std::uint8_t>& rgba, int& width, int& height,
                       std::string& error) {
    std::string bytes;
    if (!readResourceFile(fullPath, bytes)) {
        error = "cannot read file";
        return false;
    }
    return decodeMemory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), rgba, width, height,
                        error);
}

bool Image::initWithImageFile(const std::string& path) {
    std::string full = resolveResourcePath(path);
    if (full.empty()) {
        log("Image: picture \"%s\" not found", path.c_str());
        return false;
    }
    std::string error;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!decodeFile(full, rgba, w, h, error)) {
        log("Image: cannot decode \"%s\": %s", path.c_str(), error.c_str());
        return false;
    }
    m_data = std::move(rgba);
    m_width = w;
    m_height = h;
    m_filePath = full;
    return true;
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t length) {
    std::string error;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!decodeMemory(data, length, rgba, w, h, error)) {
        log("Image: cannot decode picture data: %s", error.c_str());
        return false;
    }
    m_data = std::move(rgba);
    m_width = w;
    m_height = h;
    return true;
}

bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        log("Image: raw data of size %dx%d refused", width, height);
        return false;
    }
    // With only a pointer the length cannot be tested, so the caller must guarantee it: a 2x3
    // picture reads 24 bytes.
    m_data.assign(rgba, rgba + std::size_t(width) * std::size_t(height) * 4);
    m_width = width;
    m_height = height;
    return true;
}

// Takes the vector by value so that a caller can move its pixels in without a copy. The length
// must match exactly: 2x3 needs 24 bytes, no more and no fewer.
bool Image::initWithRawData(std::vector<std::uint8_t> rgba, int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        rgba.size() != std::size_t(width) * std::size_t(height) * 4) {
        log("Image: raw data of size %dx%d refused", width, height);
        return false;
    }
    m_data = std::move(rgba);
    m_width = width;
    m_height = height;
    return true;
}

bool Image::saveToFile(const std::string& path) const {
    if (m_data.empty()) {
        log("Image: nothing to save to \"%s\"", path.c_str());
        return false;
    }
    int ok = 0;
    switch (formatForPath(path)) {
    case Format::Png:
        // The last argument is the distance between rows in bytes; rows are packed without
        // padding, so it is four times the width.
        ok = stbi_write_png(path.c_str(), m_width, m_height, 4, m_data.data(), m_width * 4);
        break;
    case Format::Jpeg: {
        std::vector<std::uint8_t> rgb(std::size_t(m_width) * std::size_t(m_height) * 3);
        // Pixel 1 moves from offset 4 to offset 3, and so on. Colours under transparent pixels are
        // kept as they are, not blended with a background.
        for (std::size_t i = 0, j = 0; i < m_data.size(); i += 4, j += 3) std::memcpy(&rgb[j], &m_data[i], 3);
        ok = stbi_write_jpg(path.c_str(), m_width, m_height, 3, rgb.data(), JPEG_QUALITY);
        break;
    }
    case Format::Unknown:
        log("Image: unknown picture format for \"%s\" (use .png or .jpg)", path.c_str());
        return false;
    }
    // stb's writers return 0 on failure.
    if (!ok) log("Image: cannot write \"%s\"", path.c_str());
    return ok != 0;
}

}  // namespace engine
