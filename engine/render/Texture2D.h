#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Image;

// Pixels a canvas draws from: RGBA8888 stored premultiplied by alpha, top row first.
// One pixel is one point, so the content size equals the pixel size.
class Texture2D : public Ref {
public:
    Texture2D() = default;

    // Copies and premultiplies the image's pixels. False for a null or empty image.
    bool initWithImage(const Image* image);
    // Straight RGBA, width * height * 4 bytes, top row first.
    bool initWithData(const std::uint8_t* rgba, int width, int height);
    // Takes already premultiplied pixels (render textures).
    bool initWithPremultipliedData(std::vector<std::uint8_t> pixels, int width, int height);
    // Replaces the pixels in place (same or new size), keeping the sampling mode.
    void updateWithPremultipliedData(const std::uint8_t* pixels, int width, int height);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    Size getContentSizeInPixels() const { return getContentSize(); }

    // Premultiplied RGBA, top row first.
    const std::uint8_t* getPremultipliedData() const { return m_pixels.data(); }
    // A copy with straight alpha.
    std::vector<std::uint8_t> copyStraightData() const;

    // Nearest-neighbour sampling ("aliased"); the default is bilinear.
    void setAliasTexParameters() { m_nearest = true; }
    void setAntiAliasTexParameters() { m_nearest = false; }
    bool isNearest() const { return m_nearest; }

    // The cache key (resolved path) for textures loaded from files; empty otherwise.
    const std::string& getPath() const { return m_path; }
    void setPath(const std::string& path) { m_path = path; }

    bool hasPremultipliedAlpha() const { return true; }
    // Every pixel has full alpha.
    bool isOpaque() const { return m_opaque; }
    // Changes whenever the pixels do, to a number no texture's pixels had before (0: none yet).
    std::uint64_t getContentId() const { return m_contentId; }

private:
    // New pixels: their opacity and content id.
    void notePixels();

    std::vector<std::uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    bool m_nearest = false;
    bool m_opaque = false;
    std::uint64_t m_contentId = 0;
    std::string m_path;
};

}  // namespace engine
