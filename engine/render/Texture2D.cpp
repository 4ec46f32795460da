#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

inline std::uint8_t mul255(unsigned a, unsigned b) {
    return std::uint8_t((a * b + 127) / 255);
}

void premultiply(const std::uint8_t* src, std::uint8_t* dst, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i, src += 4, dst += 4) {
        unsigned a = src[3];
        if (a == 255) {
            dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
        } else {
            dst[0] = mul255(src[0], a), dst[1] = mul255(src[1], a), dst[2] = mul255(src[2], a);
        }
        dst[3] = std::uint8_t(a);
    }
}

}  // namespace

bool Texture2D::initWithImage(const Image* image) {
    if (!image || image->isEmpty()) {
        log("Texture2D: no picture to make a texture from");
        return false;
    }
    if (!initWithData(image->getData(), image->getWidth(), image->getHeight())) return false;
    m_path = image->getFilePath();
    return true;
}

bool Texture2D::initWithData(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) {
        log("Texture2D: invalid data of size %dx%d", width, height);
        return false;
    }
    std::size_t n = std::size_t(width) * std::size_t(height);
    m_pixels.resize(n * 4);
    premultiply(rgba, m_pixels.data(), n);
    m_width = width;
    m_height = height;
    notePixels();
    return true;
}

bool Texture2D::initWithPremultipliedData(std::vector<std::uint8_t> pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height) * 4) {
        log("Texture2D: invalid data of size %dx%d", width, height);
        return false;
    }
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    notePixels();
    return true;
}

void Texture2D::updateWithPremultipliedData(const std::uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return;
    m_pixels.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    m_width = width;
    m_height = height;
    notePixels();
}

void Texture2D::notePixels() {
    static std::atomic<std::uint64_t> s_lastContent{0};
    m_contentId = ++s_lastContent;
    m_opaque = true;
    for (std::size_t i = 3; i < m_pixels.size(); i += 4) {
        if (m_pixels[i] != 255) {
            m_opaque = false;
            return;
        }
    }
}

std::vector<std::uint8_t> Texture2D::copyStraightData() const {
    std::vector<std::uint8_t> out(m_pixels.size());
    for (std::size_t i = 0; i < m_pixels.size(); i += 4) {
        unsigned a = m_pixels[i + 3];
        for (int c = 0; c < 3; ++c) {
            out[i + c] = a == 0 ? 0 : std::uint8_t(std::min(255u, (m_pixels[i + c] * 255u + a / 2) / a));
        }
        out[i + 3] = std::uint8_t(a);
    }
    return out;
}

}  // namespace engine
