// Every screen of the catalogue on a tall phone and a tablet as well as the design frame: it
// opens, its tool bar and buttons lie on screen, and a screenshot is written.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <tuple>

#include "desktop/SceneQuery.h"
#include "engine/platform/GLView.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "libs/AdapterScreen.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SceneCatalogue.h"

namespace {

using clinic::test::sceneCatalogue;

struct Frame {
    const char* name;
    int width, height;
    float worldWidth, worldHeight;  // what the screen adapter makes of it: the 640 x 960 area fits whole
};
const Frame kFrames[] = {{"design", 640, 960, 640.f, 960.f},
                         {"tall_phone", 720, 1560, 640.f, 1386.67f},
                         {"tablet", 768, 1024, 720.f, 960.f}};

bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool insideScrollView(const engine::Node* node) {
    for (node = node->getParent(); node; node = node->getParent())
        if (dynamic_cast<const engine::ui::ScrollView*>(node)) return true;
    return false;
}

// The world box of a node's content.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

template <typename F>
void eachNode(engine::Node* node, const F& f) {
    f(node);
    for (engine::Node* child : node->getChildren()) eachNode(child, f);
}

// Loads complete on the next frame: a scene never waits on the worker thread.
class ScreensTest : public clinic::test::EngineTest,
                    public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
    }
    void TearDown() override {
        engine::TextureCache::getInstance()->setSynchronousForTests(false);
        EngineTest::TearDown();
    }
};

TEST_P(ScreensTest, OpensWithItsBarAndButtonsOnScreenAndIsPictured) {
    const Frame& frame = kFrames[std::get<0>(GetParam())];
    const auto& entry = sceneCatalogue().at(std::get<1>(GetParam()));
    // The device's frame, mapped by the game's screen adapter as at launch.
    engine::RefPtr<engine::GLView> view(engine::GLView::createWithRect(
        "My Game", engine::Rect(0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height))));
    engine::Director::getInstance()->setOpenGLView(view.get());
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);

    engine::Node* layer = entry.open();
    ASSERT_NE(layer, nullptr) << entry.name;
    engine::Node* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    engine::Size world = engine::Director::getInstance()->getWinSize();
    ASSERT_NEAR(world.width, frame.worldWidth, 0.01f) << entry.name;
    ASSERT_NEAR(world.height, frame.worldHeight, 0.01f) << entry.name;
    const engine::Rect visible = desktop::visibleArea();
    const float slack = 1.f;
    auto inside = [&](const engine::Rect& r) {
        return r.getMinX() >= visible.getMinX() - slack && r.getMaxX() <= visible.getMaxX() + slack &&
               r.getMinY() >= visible.getMinY() - slack && r.getMaxY() <= visible.getMaxY() + slack;
    };
    eachNode(scene, [&](engine::Node* node) {
        if (!shown(node)) return;
        if (dynamic_cast<ToolPageControl*>(node)) {
            engine::Rect box = worldBox(node);
            EXPECT_TRUE(inside(box)) << entry.name << " on " << frame.name << ": tool bar at ("
                                     << box.getMinX() << ", " << box.getMinY() << ") " << box.size.width
                                     << " x " << box.size.height;
        } else if (dynamic_cast<engine::ui::Button*>(node) && !insideScrollView(node)) {
            engine::Vec2 c = desktop::worldCenter(node);
            EXPECT_TRUE(visible.containsPoint(c))
                << entry.name << " on " << frame.name << ": button \"" << node->getName() << "\" centred at ("
                << c.x << ", " << c.y << ")";
        }
    });

    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::RefPtr<engine::Canvas> canvas(
        engine::Canvas::create(frame.width, frame.height, win.width, win.height));
    canvas->drawScene(scene);
    std::string name = entry.name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    std::string path = ::testing::TempDir() + "screens-" + frame.name + "-" + name + ".png";
    ASSERT_TRUE(canvas->saveToFile(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
}

std::string paramName(const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
    std::string name = std::string(kFrames[std::get<0>(info.param)].name) + "_" +
                       sceneCatalogue().at(std::get<1>(info.param)).name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreensTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kFrames)),
                                            ::testing::Range<std::size_t>(0, sceneCatalogue().size())),
                         paramName);

}  // namespace
