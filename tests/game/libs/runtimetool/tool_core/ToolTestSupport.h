#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionTransform.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "libs/runtimetool/tool_core/CreateDynamic.h"
#include "libs/runtimetool/tool_core/Effect.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "tests/support/EngineTest.h"

namespace tool_test {

inline std::string fixture(const std::string& name) {
    return std::string(CLINIC_TEST_DATA_DIR) + "/data/" + name;
}

// What the recording effects and logic saw, in order: "BEFORE <tool>", "USING <tool> c" (c when
// continuing), "down <tool>", "up <tool>", ... and the observers' "onUseStart <tool>", ...
struct Record {
    static std::vector<std::string>& calls() {
        static std::vector<std::string> list;
        return list;
    }
    static void add(const std::string& what) { calls().push_back(what); }
    // Runs at the recording logic's down step (after recording it); a scene hook stand-in.
    static std::function<void(Tool*)>& onLogicDown() {
        static std::function<void(Tool*)> hook;
        return hook;
    }
    // Runs inside the recording BEFORE effect.
    static std::function<void(Tool*)>& onBefore() {
        static std::function<void(Tool*)> hook;
        return hook;
    }
    static void reset() {
        calls().clear();
        onLogicDown() = nullptr;
        onBefore() = nullptr;
    }
};

// Registered as "TestDefault", "TestBefore", "TestUsing", "TestAfter" and "TestClick".
template <int Phase>
class RecordingEffect : public Effect {
public:
    static constexpr const char* kNames[] = {"DEFAULT", "BEFORE", "USING", "AFTER", "CLICK"};
    static engine::Ref* createRuntime() { return engine::createWithInit<RecordingEffect<Phase>>(); }
    void execute(Tool* tool, bool continuing) override {
        Record::add(std::string(kNames[Phase]) + " " + tool->getName() + (continuing ? " c" : ""));
        if (Phase == 1 && Record::onBefore()) Record::onBefore()(tool);
    }
};

// Registered as "TestLogic": the base steps (the particle) plus a record of each step.
class RecordingLogic : public OperateLogic {
public:
    static engine::Ref* createRuntime() { return engine::createWithInit<RecordingLogic>(); }
    void touchDown(const engine::Vec2& p) override {
        OperateLogic::touchDown(p);
        Record::add("down " + name());
        lastPoint = p;
        if (Record::onLogicDown()) Record::onLogicDown()(m_pTool);
    }
    void touchMove(const engine::Vec2& previous, const engine::Vec2& current) override {
        OperateLogic::touchMove(previous, current);
        Record::add("move " + name());
        lastPrevious = previous;
        lastPoint = current;
    }
    void touchEnd(const engine::Vec2& p) override {
        OperateLogic::touchEnd(p);
        Record::add("up " + name());
        lastPoint = p;
    }
    void touchClick(const engine::Vec2& p) override {
        OperateLogic::touchClick(p);
        Record::add("click " + name());
        lastPoint = p;
    }
    std::string name() const { return m_pTool ? m_pTool->getName() : std::string("?"); }

    engine::Vec2 lastPrevious;
    engine::Vec2 lastPoint;
};

// A solid frame of w x h points under that name in the sprite-frame cache.
inline void addFrame(const std::string& name, int w, int h) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 200);
    auto* texture = new engine::Texture2D();
    ASSERT_TRUE(texture->initWithData(rgba.data(), w, h));
    texture->autorelease();
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(
            texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))),
        name);
}

// A running scene with a level-layer stand-in under which ToolManager is registered at z 1,
// and frames "n.png" (60 x 40), "s.png" (50 x 30), "u.png" (40 x 80) and "organ_40x20.png".
class ToolTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Record::reset();
        addFrame("n.png", 60, 40);
        addFrame("s.png", 50, 30);
        addFrame("u.png", 40, 80);
        addFrame("organ_40x20.png", 40, 20);
        runEmptyScene();
        layer = engine::Layer::create();
        runningScene()->addChild(layer);
        manager()->clear(true);
        manager()->registerManager(layer, 1);
    }

    void TearDown() override {
        ToolManager::releaseManager();
        Record::reset();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineTest::TearDown();
    }

    static ToolManager* manager() { return ToolManager::getInstance(); }

    // A tool named `name` with the recording effects and logic, centred at `at` (60 x 40) on a
    // page-like holder in the layer, registered as the tool bar does (before it is placed).
    QZTool* addTool(const std::string& name, const engine::Vec2& at, bool clickLogicDown = false) {
        QZTool* tool = QZTool::create("n.png", "s.png", "u.png");
        EXPECT_TRUE(tool);
        if (!tool) return nullptr;
        tool->setName(name);
        tool->setDefaultEffect(manager()->addDefaultEffect("TestDefault"));
        tool->setBeforeEffect(manager()->addBeforeEffect("TestBefore"));
        tool->setUsingEffect(manager()->addUsingEffect("TestUsing"));
        tool->setAfterEffect(manager()->addAfterEffect("TestAfter"));
        tool->setClickEffect(manager()->addClickEffect("TestClick"));
        tool->setLogicIndex(manager()->addLogic("TestLogic"));
        tool->setClickLogicDown(clickLogicDown);
        tool->setLogicData(ToolBean::create());
        manager()->registerTool(tool);
        tool->setPosition(at);
        holder()->addChild(tool);
        return tool;
    }

    engine::Node* holder() {
        if (!m_holder) {
            m_holder = engine::Node::create();
            layer->addChild(m_holder, 100);
        }
        return m_holder;
    }

    static RecordingLogic* logicOf(Tool* tool) { return dynamic_cast<RecordingLogic*>(tool->getLogic()); }
    static std::vector<std::string>& calls() { return Record::calls(); }

    engine::Layer* layer = nullptr;

private:
    engine::Node* m_holder = nullptr;
};

}  // namespace tool_test
