#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "libs/runtimetool/tool_core/Effect.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/RuntimeFactory.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "tests/support/EngineTest.h"

namespace effect_test {

// Visibility of the normal, select and use sprites.
struct Look {
    bool normal;
    bool select;
    bool use;
    bool operator==(const Look& o) const { return normal == o.normal && select == o.select && use == o.use; }
};

inline std::ostream& operator<<(std::ostream& os, const Look& l) {
    return os << "{normal " << l.normal << ", select " << l.select << ", use " << l.use << "}";
}

// A running scene with one tool: normal 60 x 40 (the tool's size), select 50 x 30, use 40 x 80
// with its anchor (drag point) at (0.25, 0.1), so that layouts that align by anchor differ from
// those that centre. The tool stands at (200, 300) with anchor (0.5, 0.5): its space starts at
// world (170, 280). Every sprite starts at the tool's centre (30, 20).
class EffectTest : public clinic::test::EngineTest {
protected:
    static constexpr float kToolX = 170.f;
    static constexpr float kToolY = 280.f;

    void SetUp() override {
        EngineTest::SetUp();
        addFrame("tool_n.png", 60, 40);
        addFrame("tool_s.png", 50, 30);
        addFrame("tool_u.png", 40, 80);
        addFrame("tool_shadow.png", 70, 20);
        scene = runEmptyScene();
        tool = makeTool();
        scene->addChild(tool);
    }

    void TearDown() override {
        ToolManager::releaseManager();
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        EngineTest::TearDown();
    }

    static void addFrame(const std::string& name, int w, int h) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4), 200);
        auto* texture = new engine::Texture2D();
        ASSERT_TRUE(texture->initWithData(rgba.data(), w, h));
        texture->autorelease();
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(
                texture, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))),
            name);
    }

    static QZTool* makeTool() {
        QZTool* t = QZTool::create("tool_n.png", "tool_s.png", "tool_u.png");
        t->setDragPoint(engine::Vec2(0.25f, 0.1f));
        t->setPosition(200.f, 300.f);
        t->setLogicData(ToolBean::create());
        return t;
    }

    // Runs the effect of that name once on the tool, as ToolManager does.
    void run(const std::string& name, bool continuing = false) { runOn(tool, name, continuing); }
    static void runOn(Tool* target, const std::string& name, bool continuing = false) {
        auto* effect = dynamic_cast<Effect*>(RuntimeFactory::getInstance()->getRuntimeByName(name));
        ASSERT_NE(effect, nullptr) << name;
        effect->execute(target, continuing);
    }

    // The tool is driven by a finger at this point of the tool's space.
    void touchAt(const engine::Vec2& toolPoint) {
        touch = new engine::Touch();
        touch->release();  // the RefPtr keeps the only reference
        touch->setTouchInfo(0, toolPoint + engine::Vec2(kToolX, kToolY));
        tool->setTouch(touch.get());
    }

    Look look() const {
        return {tool->m_pNormalSprite->isVisible(), tool->m_pSelectSprite->isVisible(),
                tool->m_pUseSprite->isVisible()};
    }
    void setLook(const Look& l) {
        tool->m_pNormalSprite->setVisible(l.normal);
        tool->m_pSelectSprite->setVisible(l.select);
        tool->m_pUseSprite->setVisible(l.use);
    }
    std::size_t actionsOnSprites() const {
        return tool->m_pNormalSprite->getNumberOfRunningActions() +
               tool->m_pSelectSprite->getNumberOfRunningActions() +
               tool->m_pUseSprite->getNumberOfRunningActions() + tool->getNumberOfRunningActions();
    }
    // An endless action on the normal sprite, to see whether an effect stops the tool's actions.
    void startMarkerAction() {
        tool->m_pNormalSprite->runAction(engine::RepeatForever::create(engine::DelayTime::create(1.f)));
    }

    engine::Scene* scene = nullptr;
    QZTool* tool = nullptr;  // a child of the scene
    engine::RefPtr<engine::Touch> touch;
};

}  // namespace effect_test

#define EXPECT_VEC2_NEAR(expected, actual)                 \
    do {                                                   \
        const engine::Vec2 e_ = (expected);                \
        const engine::Vec2 a_ = (actual);                  \
        EXPECT_NEAR(e_.x, a_.x, 0.01f) << "x of " #actual; \
        EXPECT_NEAR(e_.y, a_.y, 0.01f) << "y of " #actual; \
    } while (0)
