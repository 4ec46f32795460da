#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"

namespace clinic {
namespace test {

// A spot of a drawn screen and the colour it must show. With a node, `at` is a point of the
// node's own box as fractions of its size (keep it clear of a placeholder's border and label);
// without one, `at` is a design point.
struct ScreenSpot {
    const char* what;
    const engine::Node* node;
    engine::Vec2 at;
    engine::Color4B colour;
};

// Draws `scene` on black, saves it to `file` and checks that each spot shows its colour
// (6 per channel of leeway for filtering).
inline void saveAndCheckSpots(engine::Node* scene, const std::string& file,
                              const std::vector<ScreenSpot>& spots) {
    engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create();
    canvas->setClearColor(engine::Color4B::BLACK);
    canvas->drawScene(scene);
    EXPECT_TRUE(canvas->saveToFile(file));
    for (const ScreenSpot& spot : spots) {
        engine::Vec2 world = spot.at;
        if (spot.node) {
            const engine::Size size = spot.node->getContentSize();
            world =
                spot.node->convertToWorldSpace(engine::Vec2(size.width * spot.at.x, size.height * spot.at.y));
        }
        const engine::Color4B shown = canvas->getPixelAtPoint(world);
        const int got[3] = {shown.r, shown.g, shown.b};
        const int want[3] = {spot.colour.r, spot.colour.g, spot.colour.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(got[c] - want[c]), 6)
                << file << ": " << spot.what << " at (" << world.x << ", " << world.y << ") channel " << c
                << " is " << got[c] << ", not " << want[c];
    }
}

}  // namespace test
}  // namespace clinic
