// Renders each of the chest surgery's last scenes mid-play into the test's working folder
// ("level1_*.png"), for a look at the layout.
#include <string>

#include "engine/render/Canvas.h"
#include "levels/Level1/Level1_Plugin.h"
#include "libs/QZTouchableSprite.h"
#include "tests/game/level1/Level1LateFixture.h"

namespace level1_test {
namespace {

// Plays from the third scene of the chest surgery into the fourth in one pass, saving five
// pictures on the way, the last with an overlay on top. The pictures are not compared with
// anything: apart from the checks on the play itself, a picture fails the test only when it can't
// be written.
class Level1ScreenshotTest : public Level1LateFixture {
protected:
    void save(const std::string& name) {
        engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create();
        canvas->setClearColor(engine::Color4B::BLACK);
        canvas->drawScene(runningScene());
        EXPECT_TRUE(canvas->saveToFile(name));
    }
};

TEST_F(Level1ScreenshotTest, BonePliersClosingAndOverlay) {
    ASSERT_NE(openThirdScene(), nullptr);
    useTool("tweezers");
    step(1.5);
    useTool("pliers");
    tapAt(worldCenter(m_third->getPliers()));
    save("level1_3.png");
    m_third->setGameFinish(false, 0.f);
    m_third->skip();
    stepFrames(2);
    m_fourth = stackedLayer<Level1_4>();
    // `useTool` and `tool` look names up in `m_layer`, so it has to move to the new scene before
    // "stitches" can be found.
    m_layer = m_fourth;
    for (int i = 0; i < 2; ++i) {
        useTool("stitches");
        step(0.9);
    }
    save("level1_4_stitches.png");
    // Each call aims at the first rectangle left, so the same line serves the remaining stitches.
    for (int i = 0; i < 2; ++i) {
        useTool("stitches");
        step(0.9);
    }
    step(0.6);
    useTool("paste");
    step(1.2);
    tapAt(grip(tool("binder")));
    save("level1_4_picker.png");
    tapAt(worldCenter(m_fourth->getItemButtons()[1].get()));
    stroke(worldCenter(m_fourth->getGauzeRoll()), Vec2(200, 0), 10);
    save("level1_4_gauze.png");
    auto* overlay = Level1_Plugin::create();
    ASSERT_NE(overlay, nullptr);
    runningScene()->addChild(overlay, 500);
    stepFrames(2);
    save("level1_plugin.png");
}

}  // namespace
}  // namespace level1_test
