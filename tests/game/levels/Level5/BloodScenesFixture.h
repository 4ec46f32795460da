#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "levels/CustomLevelLayer.h"
#include "levels/CustomLevelLayerPopups.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "tests/game/levels/LevelPlaySupport.h"

namespace blood_test {

using engine::Rect;
using engine::Vec2;

// A later blood-test scene played by touches in a running scene; `m_layer` is the scene under test.
class BloodScenesFixture : public level_test::LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        // Records the blood test as the current treatment.
        CustomLevelLayer::getLevelLayer(4, 3);
        m_scene = engine::Scene::create();
        runScene(m_scene);
        stepFrames(1);
    }

    void stack(CustomLevelLayer* layer) {
        ASSERT_NE(layer, nullptr);
        runningScene()->addChild(layer);
        stepFrames(2);
    }

    QZTool* tool(const std::string& name) const { return m_layer ? m_layer->getToolByName(name) : nullptr; }
    void useTool(const std::string& name) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        dragTool(t, center(t->getBoneRects().begin()->second));
    }

    // Takes the tool to the middle of its rectangle and rubs there with `moves` moves.
    void rubWith(const std::string& name, int moves) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        const Vec2 target = center(t->getBoneRects().begin()->second);
        const Vec2 from = grip(t);
        touchDown(from);
        stepFrames(1);
        for (int i = 1; i <= 10; ++i) {
            touchMove(lerp(from, target, i / 10.f));
            stepFrames(1);
        }
        // The picture glides to the finger first; the tool answers at its response point.
        step(0.3);
        touchMove(target + Vec2(1, 0));
        stepFrames(1);
        const Vec2 finger = target - (t->getResponseWorldPos() - target);
        for (int i = 0; i < moves; ++i) {
            touchMove(finger + Vec2(i % 2 ? 6.f : -6.f, 0));
            stepFrames(1);
        }
        touchUp(finger);
        stepFrames(1);
    }

    // A finger on `at` rubbing left and right with `moves` moves.
    void rubAt(const Vec2& at, int moves) {
        touchDown(at);
        stepFrames(1);
        for (int i = 0; i < moves; ++i) {
            touchMove(at + Vec2(i % 2 ? 4.f : -4.f, 0));
            stepFrames(1);
        }
        touchUp(at);
        stepFrames(1);
    }

    FinishLayer* finishPopup() const { return finishPopupIn(m_layer); }
    void confirmFinish() { confirmFinishIn(m_layer); }

    template <class T>
    T* stackedLayer() const {
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    // The running scene drawn into `name` (in the test's working folder), for a look.
    void screenshot(const std::string& name) const {
        engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create();
        canvas->setClearColor(engine::Color4B::BLACK);
        canvas->drawScene(runningScene());
        EXPECT_TRUE(canvas->saveToFile(name));
    }

    engine::Scene* m_scene = nullptr;
    CustomLevelLayer* m_layer = nullptr;
};

}  // namespace blood_test
