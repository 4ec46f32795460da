// Every screen of the catalogue on a tall phone and a tablet as well as the design frame: it
// opens, its tool bar and buttons lie on screen, its layout stands over the design area with the
// pinned widgets at their edges (where they always stood on the design frame), and a screenshot
// is written. The pop-ups open centred in the design area.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "desktop/SceneQuery.h"
#include "engine/platform/GLView.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Widget.h"
#include "levels/CustomLevelLayer.h"
#include "levels/CustomLevelLayerPopups.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "minigames/MiniGameLayer.h"
#include "services/QRVMoreGameButton.h"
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
    float designX, designY;         // where that area's bottom-left corner lies, centred
};
const Frame kFrames[] = {{"design", 640, 960, 640.f, 960.f, 0.f, 0.f},
                         {"tall_phone", 720, 1560, 640.f, 1386.67f, 0.f, 213.33f},
                         {"tablet", 768, 1024, 720.f, 960.f, 40.f, 0.f}};

// A widget of a screen's layout: where it stands on the design frame (its anchor point) and the
// edges it keeps to on other frames ('L'eft, 'R'ight, 'T'op, 'B'ottom, 'C': the design area).
struct Placed {
    const char* name;
    float x, y;
    char alongX, alongY;
};

const std::vector<Placed> kLevelRow = {
    {"btn_map", 60, 895, 'L', 'T'},   {"icon_coin", 190, 900, 'C', 'T'}, {"text_coin", 260, 900, 'C', 'T'},
    {"icon_gem", 350, 900, 'C', 'T'}, {"text_gem", 410, 900, 'C', 'T'},  {"gem_add", 470, 900, 'C', 'T'},
    {"btn_skip", 580, 895, 'R', 'T'}, {"icon_achievement", 580, 790, 'R', 'T'}};
const std::vector<Placed> kMiniRow = {
    {"bar_time", 130, 910, 'L', 'T'}, {"bar_score", 400, 910, 'C', 'T'}, {"btn_pause", 585, 905, 'R', 'T'}};

// The layout widgets of a screen, by the class of its layer; the top-row buttons among them.
struct ScreenLayout {
    std::vector<Placed> widgets;
    std::vector<const char*> topRow;
};

ScreenLayout screenLayout(const std::string& layerClass) {
    if (layerClass.rfind("Level", 0) == 0 && layerClass != "LevelScene") return {kLevelRow, {"btn_map", "btn_skip"}};
    for (const char* game : {"SuperMan", "FrogJump", "Classify", "Mouse", "Ladder", "Racing", "Unification"})
        if (layerClass == game) return {kMiniRow, {"btn_pause"}};
    if (layerClass == "MapScene")
        return {{{"btn_home", 60, 900, 'L', 'T'}, {"text_coin", 480, 910, 'R', 'T'}, {"icon_album", 580, 70, 'R', 'B'}},
                {"btn_home"}};
    if (layerClass == "MiniGamesScene")
        return {{{"btn_back", 60, 900, 'L', 'T'}, {"gem_bar", 480, 900, 'R', 'T'}, {"title", 320, 780, 'C', 'C'},
                 {"choose_4", 470, 200, 'C', 'C'}},
                {"btn_back"}};
    if (layerClass == "AlbumScene")
        return {{{"btn_back", 70, 900, 'L', 'T'}, {"btn_previous", 110, 90, 'L', 'B'}, {"btn_next", 530, 90, 'R', 'B'},
                 {"text_page", 320, 90, 'C', 'B'}, {"pic", 320, 500, 'C', 'C'}},
                {"btn_back"}};
    if (layerClass == "StoryScene" || layerClass == "LevelScene")
        return {{{"btn_skip", 560, 70, 'R', 'B'}, {"box", 320, 820, 'C', 'C'}}, {}};
    if (layerClass == "HomeScene")
        return {{{"btn_mini", 120, 130, 'L', 'B'}, {"btn_moregames", 120, 240, 'L', 'B'}}, {}};
    return {};
}

// Where a widget placed at p on the design frame stands on this one.
engine::Vec2 placeOn(const Frame& frame, const engine::Rect& visible, const Placed& p) {
    engine::Vec2 at(frame.designX + p.x, frame.designY + p.y);
    if (p.alongX == 'L') at.x = visible.getMinX() + p.x;
    if (p.alongX == 'R') at.x = visible.getMaxX() - (640.f - p.x);
    if (p.alongY == 'B') at.y = visible.getMinY() + p.y;
    if (p.alongY == 'T') at.y = visible.getMaxY() - (960.f - p.y);
    return at;
}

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

class ScreensTest : public clinic::test::SyncLoadTest,
                    public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {};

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
    // A screen behind a loading cover builds its layout when the cover closes.
    const ScreenLayout screen = screenLayout(entry.layerClass);
    for (int i = 0; i < 600 && !screen.widgets.empty() && !layer->findByName(screen.widgets.front().name); ++i)
        stepFrames(1);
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

    // The layout: its root over the design area, its widgets where the frame puts them.
    int roots = 0;
    eachNode(layer, [&](engine::Node* node) {
        if (node->getName() != "root" || !dynamic_cast<engine::ui::Widget*>(node) ||
            dynamic_cast<engine::ui::Widget*>(node->getParent()))
            return;
        ++roots;
        const engine::Vec2 origin = node->convertToWorldSpace(engine::Vec2(0, 0));
        EXPECT_NEAR(origin.x, frame.designX, 0.01f) << entry.name << " on " << frame.name;
        EXPECT_NEAR(origin.y, frame.designY, 0.01f) << entry.name << " on " << frame.name;
    });
    EXPECT_TRUE(screen.widgets.empty() || roots > 0) << entry.name << ": no layout root";
    for (const Placed& p : screen.widgets) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(layer->findByName(p.name));
        ASSERT_NE(widget, nullptr) << entry.name << ": " << p.name;
        const engine::Vec2 at = widget->getWorldPosition();
        const engine::Vec2 want = placeOn(frame, visible, p);
        EXPECT_NEAR(at.x, want.x, 0.01f) << entry.name << " on " << frame.name << ": " << p.name;
        EXPECT_NEAR(at.y, want.y, 0.01f) << entry.name << " on " << frame.name << ": " << p.name;
    }
    // The top row: a few points below the visible top edge, inside the screen.
    for (const char* name : screen.topRow) {
        engine::Node* button = layer->findByName(name);
        ASSERT_NE(button, nullptr) << entry.name << ": " << name;
        const engine::Rect box = worldBox(button);
        EXPECT_TRUE(inside(box)) << entry.name << " on " << frame.name << ": " << name;
        EXPECT_LE(visible.getMaxY() - box.getMaxY(), 25.f) << entry.name << " on " << frame.name << ": " << name;
    }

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

// What reads a widget's place, or opens a pop-up over a screen, on each frame: the place it got
// and the place it must get (the widget's drawn place, or a pop-up panel's centre, which is the
// design area's centre: (320, 480) of 640 x 960; the tip's box stands 10 lower).
struct PlaceCheck {
    std::string what;
    engine::Vec2 got, want;
};

class WidgetPlacesTest : public ScreensTest {
protected:
    engine::Node* open(const std::string& name) {
        for (const auto& entry : sceneCatalogue())
            if (entry.name == name) return entry.open();
        ADD_FAILURE() << "no screen " << name;
        return nullptr;
    }
    engine::Node* shownNamed(const std::string& name) {
        return desktop::findVisibleNode(runningScene(), name);
    }
    // Taps the widget where it is drawn.
    void tapWidget(const std::string& name) {
        engine::Node* widget = shownNamed(name);
        ASSERT_NE(widget, nullptr) << name;
        tap(worldCenter(widget));
        stepFrames(1);
    }
    // A pop-up's panel once it has opened (2.5 s: drops take 2 s, growths 1 s).
    PlaceCheck panel(const std::string& what, const std::string& name, const engine::Vec2& designCentre) {
        stepFrames(150);
        engine::Node* node = shownNamed(name);
        EXPECT_NE(node, nullptr) << what;
        return {what, node ? worldCenter(node) : engine::Vec2(-1e6f, -1e6f), desktop::designToWorld(designCentre)};
    }
    // The mini game's tip closed by a tap once it shows, then its countdown.
    void closeTip() {
        stepFrames(60);
        tap(desktop::designToWorld(engine::Vec2(320, 300)));
        stepFrames(303);
    }
};

TEST_P(WidgetPlacesTest, ReadersGetTheDrawnPlaceAndPopUpsOpenCentred) {
    const Frame& frame = kFrames[std::get<0>(GetParam())];
    engine::RefPtr<engine::GLView> view(engine::GLView::createWithRect(
        "My Game", engine::Rect(0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height))));
    engine::Director::getInstance()->setOpenGLView(view.get());
    AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);

    std::vector<PlaceCheck> checks;
    switch (std::get<1>(GetParam())) {
        case 0: {  // a treatment scene: the more-games button, the skip question, the achievements
            auto* level = dynamic_cast<CustomLevelLayer*>(open("heart transplant 1"));
            ASSERT_NE(level, nullptr);
            ASSERT_NE(level->getMoreGameButton(), nullptr);
            engine::Node* skip = shownNamed("btn_skip");
            ASSERT_NE(skip, nullptr);
            checks.push_back({"more-games button beside btn_skip", level->getMoreGameButton()->getPosition(),
                              static_cast<engine::ui::Widget*>(skip)->getWorldPosition()});
            tapWidget("btn_skip");
            checks.push_back(panel("skip question", "popup_bg", engine::Vec2(320, 480)));
            tapWidget("btn_no");
            tapWidget("icon_achievement");
            checks.push_back(panel("achievement pop-up", "box_achievement", engine::Vec2(320, 480)));
            break;
        }
        case 1: {  // the finish pop-up with a paid tool: its panel and its particles
            auto* level = dynamic_cast<CustomLevelLayer*>(open("heart transplant 1"));
            ASSERT_NE(level, nullptr);
            QZTool* done = nullptr;
            for (Tool* tool : ToolManager::getInstance()->getTools())
                if (!done && tool->isEnable()) done = dynamic_cast<QZTool*>(tool);
            ASSERT_NE(done, nullptr);
            while (!done->getBoneRects().empty()) done->removeBoneRect(done->getBoneRects().begin()->first);
            ASSERT_TRUE(level->setToolDoneWithoutImage(done, false, true));
            level->setGameFinish(false, 0.f);
            stepFrames(10);
            // While they burn (1.5 s), the particles stand at the corners of the rectangle from the
            // panel's world position; one at that position itself.
            engine::Node* box = shownNamed("box_l");
            ASSERT_NE(box, nullptr);
            engine::Node* popup = box;
            while (popup && !dynamic_cast<FinishLayer*>(popup)) popup = popup->getParent();
            ASSERT_NE(popup, nullptr);
            engine::Vec2 nearest(-1e6f, -1e6f);
            const engine::Vec2 corner = static_cast<engine::ui::Widget*>(box)->getWorldPosition();
            for (engine::Node* child : popup->getChildren()) {
                if (!dynamic_cast<engine::ParticleSystem*>(child)) continue;
                const engine::Vec2 at = popup->convertToWorldSpace(child->getPosition());
                if (at.distance(corner) < nearest.distance(corner)) nearest = at;
            }
            checks.push_back({"finish celebration at the panel", nearest, corner});
            checks.push_back(panel("finish pop-up", "box_l", engine::Vec2(320, 480)));
            break;
        }
        case 2: {  // a mini game: its tip, the star that flies to the score, the pause pop-up
            auto* game = dynamic_cast<MiniGameLayer*>(open("mini game SuperMan"));
            ASSERT_NE(game, nullptr);
            checks.push_back(panel("mini game tip", "box_tips", engine::Vec2(320, 470)));
            closeTip();
            game->playScoreParticle(desktop::designToWorld(engine::Vec2(320, 300)));
            stepFrames(40);
            engine::Node* holder = nullptr;
            for (engine::Node* child : game->getChildren())
                if (child->getChildByName(MiniGameLayer::kParticleName)) holder = child;
            ASSERT_NE(holder, nullptr);
            engine::Node* score = shownNamed("text_score");
            ASSERT_NE(score, nullptr);
            checks.push_back({"score star", game->convertToWorldSpace(holder->getPosition()),
                              static_cast<engine::ui::Widget*>(score)->getWorldPosition()});
            tapWidget("btn_pause");
            checks.push_back(panel("pause pop-up", "popup_bg", engine::Vec2(320, 480)));
            break;
        }
        default: {  // the start screen's exit question
            ASSERT_NE(open("start screen"), nullptr);
            backKey();
            checks.push_back(panel("exit question", "popup_bg", engine::Vec2(320, 480)));
            break;
        }
    }
    ASSERT_FALSE(checks.empty());
    for (const PlaceCheck& c : checks) {
        EXPECT_NEAR(c.got.x, c.want.x, 0.05f) << frame.name << ": " << c.what;
        EXPECT_NEAR(c.got.y, c.want.y, 0.05f) << frame.name << ": " << c.what;
    }
}

std::string placesName(const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
    const char* cases[] = {"treatment", "finish_popup", "mini_game", "start_screen"};
    return std::string(kFrames[std::get<0>(info.param)].name) + "_" + cases[std::get<1>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Frames, WidgetPlacesTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kFrames)),
                                            ::testing::Range<std::size_t>(0, 4)),
                         placesName);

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
