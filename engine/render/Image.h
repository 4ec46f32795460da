#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// A decoded picture: straight (not premultiplied) RGBA8888, top row first.
class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg };

    // Pictures larger than this on either side are refused as damaged.
    static constexpr int MAX_SIDE = 8192;

    Image() = default;

    // Loads a picture from a file: an absolute path, or an asset name resolved through FileUtils.
    // A missing or damaged file logs and returns false.
    bool initWithImageFile(const std::string& path);
    // Decodes PNG or JPEG bytes held in memory.
    bool initWithImageData(const std::uint8_t* data, std::size_t length);
    // Copies width * height * 4 bytes of straight RGBA, top row first.
    bool initWithRawData(const std::uint8_t* rgba, int width, int height);
    bool initWithRawData(std::vector<std::uint8_t> rgba, int width, int height);

    // Writes PNG or JPEG, chosen by the extension (".png", ".jpg", ".jpeg"; case-insensitive).
    // JPEG drops the alpha channel. Returns false (and logs) on failure or an unknown extension.
    bool saveToFile(const std::string& path) const;

    const std::uint8_t* getData() const { return m_data.data(); }
    std::uint8_t* getData() { return m_data.data(); }
    std::size_t getDataLen() const { return m_data.size(); }
    const std::vector<std::uint8_t>& getPixels() const { return m_data; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // The file it came from (the resolved path), or empty.
    const std::string& getFilePath() const { return m_filePath; }
    bool hasAlpha() const { return true; }
    bool isEmpty() const { return m_data.empty(); }

    static Format formatForPath(const std::string& path);

    // Thread-safe decode used by the async loader (no reference-counted objects involved).
    // On success fills rgba/width/height; on failure sets `error`.
    static bool decodeFile(const std::string& fullPath, std::vector<std::uint8_t>& rgba, int& width,
                           int& height, std::string& error);
    static bool decodeMemory(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& rgba,
                             int& width, int& height, std::string& error);

private:
    std::vector<std::uint8_t> m_data;
    int m_width = 0;
    int m_height = 0;
    std::string m_filePath;
};

}  // namespace engine
