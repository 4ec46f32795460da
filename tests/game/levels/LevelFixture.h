/*
 * Gives the level tests a level layer that records its calls and a fixture that puts it on stage.
 * A test chooses layout, tools and numbers in LevelOptions, creates a ProbeLevel either with
 * deferred building or built at once, and hands it to stage(). Touches and button taps then reach
 * the layer's overrides, which note them in counters and strings for the test to read. The group
 * flag and the ToolManager outlive a single level, so SetUp and TearDown reset them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "levels/CustomLevelLayer.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/support/EngineTest.h"

namespace level_test {

inline std::string dataPath(const std::string& name) { return std::string(CLINIC_TEST_DATA_DIR) + "/data/" + name; }

// Stands outside ProbeLevel because its default member values are needed in default arguments of
// that class, and a nested struct would not be complete enough there to supply them.
struct LevelOptions {
    // An empty string builds a layer without a layout, while a file that cannot be loaded makes
    // init() fail.
    std::string layout = "UI/level_common.ExportJson";
    std::string tools;  // a tools CSV: the bar is built in init
    int toolsNumber = 3;
    int sceneIndex = 0;
};

// A scene of the level framework that records what reaches its hooks.
class ProbeLevel : public CustomLevelLayer {
public:
    using Options = LevelOptions;

    // As a group's entry scene: the loading picture, built once its loads have ended.
    static ProbeLevel* createAsync(int model, const Options& options = Options()) {
        auto* layer = new ProbeLevel();
        // Must be set before initialising, because init() reads the layout and tools from it. On
        // this path init() runs later, when the loads have ended.
        layer->m_options = options;
        if (!layer->initAsync(model)) {
            // Not in the autorelease pool yet, so a failed layer has to be deleted by hand.
            delete layer;
            return nullptr;
        }
        // From here the pool holds the layer; a caller that wants to keep it must add it to a
        // parent or hold a reference before the pool is cleared.
        layer->autorelease();
        return layer;
    }
    // As a later scene of a group: built at once.
    static ProbeLevel* createBuilt(const Options& options = Options()) {
        auto* layer = new ProbeLevel();
        layer->m_options = options;
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    ~ProbeLevel() override {
        if (m_destroyed) *m_destroyed = true;
    }

    bool init() override {
        // Counted before anything can fail, so the number tells how often a build was started, not
        // how often one succeeded.
        ++m_builds;
        if (!initWithUI(m_options.layout)) return false;
        if (!m_options.tools.empty()) initToolPage();
        return true;
    }
    void initToolPage() {
        createTableAndPlate();
        // The ToolManager is shared by all levels, so whatever an earlier one registered is
        // cleared before this level registers itself.
        ToolManager::getInstance()->clear(true);
        ToolManager::getInstance()->registerManager(this, 1);
        const engine::Vec2 centre = VisibleRect::center();
        ToolPageControl* bar = ToolPageControl::create(m_options.tools, 200.f, engine::Vec2(centre.x, 0.f), 10.f);
        // Without a bar the build still succeeds; the level simply has no tool page.
        if (!bar) return;
        bar->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        bar->setPosition(centre.x, 170.f);
        addToContentLayer(bar, 100, -1);
        bar->setDragEnable(false);
        m_pToolPageControl = bar;
        int index = 0;
        for (Tool* tool : bar->m_tools)
            if (auto* qz = dynamic_cast<QZTool*>(tool)) initToolDelegate(qz, index++);
    }

    int getToolsNumber() override { return m_options.toolsNumber; }
    int getSceneIndex() override { return m_options.sceneIndex; }
    bool isLastScene() override { return true; }

    void onToolDown(QZTool* tool, const engine::Vec2& p) override {
        CustomLevelLayer::onToolDown(tool, p);
        record("down", tool, "");
    }
    void onToolUp(QZTool* tool, const engine::Vec2& p) override {
        CustomLevelLayer::onToolUp(tool, p);
        record("up", tool, "");
    }
    // Does not call the base: it records the entry and then, if a test asked for it, removes the
    // rectangle or marks the tool as done from inside the callback.
    void onToolEnterRect(QZTool* tool, const std::string& rect, const engine::Vec2&) override {
        record("enter", tool, rect);
        if (m_removeOnEnter) tool->removeBoneRect(rect);
        if (m_doneOnEnter) setToolDoneWithoutImage(tool, true, true);
    }
    void onToolMoveInRect(QZTool* tool, const std::string& rect, const engine::Vec2&) override {
        record("in", tool, rect);
    }
    void onToolLeaveRect(QZTool* tool, const std::string& rect, const engine::Vec2&) override {
        record("leave", tool, rect);
    }
    // The chain of a group: a scene confirmed after a skip marks the group unfinished.
    void skip() override {
        // The base clears the scene first; the group flag is decided afterwards from
        // isGameFinish().
        CustomLevelLayer::skip();
        ++m_skips;
        if (!isGameFinish()) s_groupFinished = false;
    }
    bool pauseGame() override {
        // Counted before the base is asked, so a call counts whatever the base answers.
        ++m_pauses;
        return CustomLevelLayer::pauseGame();
    }
    bool resumeGame() override {
        ++m_resumes;
        return CustomLevelLayer::resumeGame();
    }

    // Joins the parts with colons: a tool named a entering rectangle b gives enter:a:b, an empty
    // rectangle gives down:a, and a null tool is written as a question mark.
    void record(const char* what, QZTool* tool, const std::string& rect) {
        std::string line = std::string(what) + ":" + (tool ? tool->getName() : std::string("?"));
        if (!rect.empty()) line += ":" + rect;
        m_calls.push_back(line);
    }

    // Protected state, for the tests.
    engine::ui::Widget* root() const { return m_pRootWidget; }
    engine::Sprite* loadingSprite() const { return m_pLoadingSprite; }
    int modelIndex() const { return m_iModelIndex; }
    void setShowCrossAds(bool show) { m_bShowCrossAds = show; }
    // Sets the bare number without marking a tool as done, so rewards can be tested without using
    // the tools.
    void setDoneToolCount(int count) { m_iDoneToolCount = count; }
    ToolPageControl* bar() const { return m_pToolPageControl; }

    Options m_options;
    std::vector<std::string> m_calls;
    int m_builds = 0;
    int m_skips = 0;
    int m_pauses = 0;
    int m_resumes = 0;
    bool m_removeOnEnter = false;
    bool m_doneOnEnter = false;
    // Set to true by the destructor when a test supplies it; the bool has to outlive the layer.
    bool* m_destroyed = nullptr;
    // Shared by all ProbeLevels, unlike the counters above, so it has to be set back to true
    // before each test.
    static bool s_groupFinished;
};

// Inline, so that several test sources can include this header without defining the variable
// twice.
inline bool ProbeLevel::s_groupFinished = true;

class LevelFixture : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Levels/ui_tools.plist");
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Levels/levels_images.plist");
        ProbeLevel::s_groupFinished = true;
    }
    void TearDown() override {
        ToolManager::getInstance()->clear(true);
        EngineTest::TearDown();
    }

    // The layer in a running scene of its own.
    template <typename T>
    T* stage(T* layer) {
        // The scene becomes the layer's owner; the pointer handed back keeps its concrete type and
        // is valid as long as the scene keeps the layer.
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        runScene(scene);
        return layer;
    }
    ProbeLevel* stageWithTools(int toolsNumber = 3) {
        ProbeLevel::Options options;
        options.tools = dataPath("tools.csv");
        options.toolsNumber = toolsNumber;
        ProbeLevel* level = stage(ProbeLevel::createBuilt(options));
        stepFrames(1);  // the bar lays its pages out at its first draw
        return level;
    }
    engine::Vec2 centreOf(const std::string& name) const {
        engine::Node* node = find(name);
        // An unknown name gives a point far off the stage, where a tap meets no widget.
        return node ? worldCenter(node) : engine::Vec2(-1000.f, -1000.f);
    }
    void tapWidget(const std::string& name) {
        engine::Node* node = find(name);
        // A failed ASSERT leaves only this helper, so the calling test goes on without the tap.
        ASSERT_NE(node, nullptr) << name;
        tap(worldCenter(node));
    }
    // Compares the whole path, so the caller has to give it exactly as it was played.
    int countEffect(const std::string& file) const {
        int n = 0;
        for (const std::string& f : audioFiles("playEffect")) n += f == file;
        return n;
    }
};

}  // namespace level_test
