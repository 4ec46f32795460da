// Renders each of the chest surgery's last scenes mid-play into the test's working folder
// ("level1_*.png") and checks the pictures at known places.
#include <initializer_list>
#include <string>

#include "levels/Level1/Level1_Plugin.h"
#include "libs/QZTouchableSprite.h"
#include "tests/game/levels/Level1/Level1LateFixture.h"
#include "tests/support/ScreenSpots.h"

namespace level1_test {
namespace {

using clinic::test::ScreenSpot;

class Level1ScreenshotTest : public Level1LateFixture {
protected:
    // Draws the running scene, saves it and checks that each spot of its node shows its picture's
    // colour; every spot here names a node (a point of its box as fractions of its size).
    void save(const std::string& name, std::initializer_list<ScreenSpot> spots) {
        for (const ScreenSpot& spot : spots) ASSERT_NE(spot.node, nullptr) << name << ": " << spot.what;
        clinic::test::saveAndCheckSpots(runningScene(), name, spots);
    }
};

TEST_F(Level1ScreenshotTest, BonePliersClosingAndOverlay) {
    ASSERT_NE(openThirdScene(), nullptr);
    useTool("tweezers");
    step(1.5);
    useTool("pliers");
    tapAt(worldCenter(m_third->getPliers()));
    save("level1_3.png",
         {{"the pliers", m_third->getPliers(), Vec2(0.5f, 0.1f), engine::Color4B(0xa0, 0xa8, 0xb8, 255)}});
    m_third->setGameFinish(false, 0.f);
    m_third->skip();
    stepFrames(2);
    m_fourth = stackedLayer<Level1_4>();
    m_layer = m_fourth;
    for (int i = 0; i < 2; ++i) {
        useTool("stitches");
        step(0.9);
    }
    save("level1_4_stitches.png", {{"the wound with two stitches", m_fourth->getWound(), Vec2(0.5f, 0.12f),
                                    engine::Color4B(0xc0, 0x60, 0x60, 255)}});
    for (int i = 0; i < 2; ++i) {
        useTool("stitches");
        step(0.9);
    }
    step(0.6);
    useTool("paste");
    step(1.2);
    tapAt(grip(tool("binder")));
    ASSERT_FALSE(m_fourth->getItemButtons().empty());
    save("level1_4_picker.png", {{"the first bandage", m_fourth->getItemButtons()[0].get(), Vec2(0.5f, 0.85f),
                                  engine::Color4B(0xf4, 0xf4, 0xf4, 255)}});
    tapAt(worldCenter(m_fourth->getItemButtons()[1].get()));
    stroke(worldCenter(m_fourth->getGauzeRoll()), Vec2(200, 0), 10);
    save("level1_4_gauze.png", {{"the second roll", m_fourth->getGauzeRoll(), Vec2(0.5f, 0.75f),
                                 engine::Color4B(0xf8, 0xd8, 0xe8, 255)}});
    auto* overlay = Level1_Plugin::create();
    ASSERT_NE(overlay, nullptr);
    runningScene()->addChild(overlay, 500);
    stepFrames(2);
    save("level1_plugin.png",
         {{"the monitor", overlay->getMonitor(), Vec2(0.03f, 0.5f), engine::Color4B(0x3a, 0x4a, 0x5a, 255)},
          {"the red light", overlay->getRedLight(), Vec2(0.5f, 0.2f),
           engine::Color4B(0xff, 0x30, 0x30, 255)}});
}

}  // namespace
}  // namespace level1_test
