#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "levels/CustomLevelLayer.h"
#include "levels/CustomLevelLayerPopups.h"
#include "levels/Level2/Level2.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "tests/support/EngineTest.h"

namespace heart_test {

using engine::Rect;
using engine::Vec2;

// A later scene of the heart transplant played by touches, in a running scene whose level index
// is the heart transplant's (as the creator table leaves it). `m_layer` is the scene under test.
class HeartScenesFixture : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        // Records the treatment and resets the group's flag, as the first scene does.
        m_first = CustomLevelLayer::getLevelLayer(1, 0);
        m_scene = engine::Scene::create();
        runScene(m_scene);
        stepFrames(1);
    }

    // Puts a layer into the running scene, as the previous scene of the group does.
    void stack(CustomLevelLayer* layer) {
        ASSERT_NE(layer, nullptr);
        runningScene()->addChild(layer);
        stepFrames(2);
    }

    QZTool* tool(const std::string& name) const { return m_layer ? m_layer->getToolByName(name) : nullptr; }
    static engine::Node* boneDisplay(engine::Armature* armature, const std::string& bone) {
        engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    static Vec2 center(const Rect& r) { return Vec2(r.getMidX(), r.getMidY()); }
    static Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
        return Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    Vec2 grip(QZTool* t) const { return worldCenter(t->m_pNormalSprite); }

    // Takes the tool from the bar, drags it in 20 moves (one a frame) to `target` and lets go.
    void dragTool(QZTool* t, const Vec2& target) {
        const Vec2 from = grip(t);
        touchDown(from);
        stepFrames(1);
        for (int i = 1; i <= 20; ++i) {
            touchMove(lerp(from, target, i / 20.f));
            stepFrames(1);
        }
        touchUp(target);
        stepFrames(1);
    }

    // dragTool to the centre of the tool's first rectangle left.
    void useTool(const std::string& name) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        dragTool(t, center(t->getBoneRects().begin()->second));
    }

    // A finger on `from` that moves by `delta` in `moves` equal moves, then lifts.
    void stroke(const Vec2& from, const Vec2& delta, int moves) {
        touchDown(from);
        stepFrames(1);
        Vec2 p = from;
        for (int i = 0; i < moves; ++i) {
            p = p + Vec2(delta.x / moves, delta.y / moves);
            touchMove(p);
            stepFrames(1);
        }
        touchUp(p);
        stepFrames(1);
    }

    void tapAt(const Vec2& p) {
        touchDown(p);
        stepFrames(1);
        touchUp(p);
        stepFrames(1);
    }

    FinishLayer* finishPopup() const {
        if (!m_layer) return nullptr;
        for (engine::Node* child : m_layer->getChildren())
            if (auto* popup = dynamic_cast<FinishLayer*>(child)) return popup;
        return nullptr;
    }

    // Waits for the finish pop-up and confirms it with its OK button.
    void confirmFinish() {
        step(0.6);
        ASSERT_NE(finishPopup(), nullptr);
        step(4.5);
        engine::Node* ok = find("btn_ok");
        ASSERT_NE(ok, nullptr);
        tapAt(worldCenter(ok));
        stepFrames(2);
    }

    template <class T>
    T* stackedLayer() const {
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    int donePlays() const {
        int n = 0;
        for (const std::string& f : audioFiles("playEffect"))
            if (f == "Sounds/Public/done.mp3") ++n;
        return n;
    }

    CustomLevelLayer* m_first = nullptr;  // autoreleased; only records the treatment
    engine::Scene* m_scene = nullptr;
    CustomLevelLayer* m_layer = nullptr;
};

}  // namespace heart_test
