#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"

namespace rendertest {

// A folder of pictures written by the test itself, added to the asset search paths.
class PictureFolder {
public:
    PictureFolder() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = ::testing::TempDir() + "render_" + info->test_suite_name() + "_" + info->name() + "/";
        engine::FileUtils::getInstance()->createDirectory(m_dir);
        engine::FileUtils::getInstance()->addSearchPath(m_dir, true);
    }
    const std::string& dir() const { return m_dir; }
    // The full path of a name, its folder created.
    std::string path(const std::string& name) const {
        std::string full = m_dir + name;
        engine::FileUtils::getInstance()->createDirectory(full.substr(0, full.find_last_of('/')));
        return full;
    }

    // Writes a PNG (or JPEG by extension) whose pixel (x, y from the top) is fn(x, y).
    std::string write(const std::string& name, int w, int h,
                      const std::function<engine::Color4B(int x, int y)>& fn) const {
        std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                engine::Color4B c = fn(x, y);
                std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        }
        engine::Image image;
        EXPECT_TRUE(image.initWithRawData(rgba.data(), w, h));
        EXPECT_TRUE(image.saveToFile(path(name)));
        return path(name);
    }
    std::string writeSolid(const std::string& name, int w, int h, engine::Color4B c) const {
        return write(name, w, h, [c](int, int) { return c; });
    }
    void writeText(const std::string& name, const std::string& text) const {
        engine::FileUtils::getInstance()->writeStringToFile(text, path(name));
    }

private:
    std::string m_dir;
};

// Colours of the small golden pictures, one letter each.
inline const std::map<char, engine::Color4B>& palette() {
    static const std::map<char, engine::Color4B> p = {
        {'.', engine::Color4B(0, 0, 0, 255)},       {'R', engine::Color4B(255, 0, 0, 255)},
        {'G', engine::Color4B(0, 255, 0, 255)},     {'B', engine::Color4B(0, 0, 255, 255)},
        {'Y', engine::Color4B(255, 255, 0, 255)},   {'W', engine::Color4B(255, 255, 255, 255)},
        {'r', engine::Color4B(128, 0, 0, 255)},     {'_', engine::Color4B(0, 0, 0, 0)},
    };
    return p;
}

// The canvas as rows of palette letters, top row first; '?' for a colour not in the palette.
inline std::vector<std::string> picture(const engine::Canvas* canvas) {
    std::vector<std::string> rows;
    for (int y = canvas->getHeight() - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < canvas->getWidth(); ++x) {
            engine::Color4B c = canvas->getPixel(x, y);
            char letter = '?';
            for (const auto& kv : palette()) {
                if (kv.second == c) letter = kv.first;
            }
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

// A 4 x 4 picture with quadrants red (top left), green (top right), blue (bottom left),
// yellow (bottom right): every turn and mirror of it is distinct.
inline engine::Color4B quadrant(int x, int y) {
    bool right = x >= 2, bottom = y >= 2;
    if (!bottom) return right ? engine::Color4B(0, 255, 0, 255) : engine::Color4B(255, 0, 0, 255);
    return right ? engine::Color4B(255, 255, 0, 255) : engine::Color4B(0, 0, 255, 255);
}

}  // namespace rendertest
