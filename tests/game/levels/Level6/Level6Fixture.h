#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/storage/FileUtils.h"
#include "levels/CustomLevelLayer.h"
#include "levels/CustomLevelLayerPopups.h"
#include "levels/Level6/Level6.h"
#include "libs/QZArmature.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/LevelPlaySupport.h"
#include "tests/support/EngineTest.h"

namespace level6_test {

using engine::Rect;
using engine::Vec2;

// The injection opened as the clinic room opens it (creator table entry 5 with model 0, then its
// loads), in a running scene, with loads that complete at the next frame. The helpers play it
// the way a finger and a hand holding the device do: touches and accelerometer samples only.
class Level6Fixture : public level_test::LevelPlayFixture {
protected:
    Level6* openScene() {
        m_level = dynamic_cast<Level6*>(CustomLevelLayer::getLevelLayer(5, 0));
        if (!m_level) return nullptr;
        m_level->loadResourcesAsync();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(m_level);
        runScene(scene);
        for (int i = 0; i < 120 && m_level->getBody() == nullptr; ++i) stepFrames(1);
        stepFrames(2);
        return m_level;
    }

    QZTool* tool(const std::string& name) const { return m_level ? m_level->getToolByName(name) : nullptr; }
    engine::Node* display(engine::Armature* armature, const std::string& boneName) const {
        engine::Bone* b = armature ? armature->getBone(boneName) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    engine::Node* site() const { return display(m_level->getBody(), "alcohol"); }
    ToolPageControl* bar() const {
        QZTool* first = m_level->getToolAt(0);
        return first ? dynamic_cast<ToolPageControl*>(first->getParent()->getParent()) : nullptr;
    }

    // A tool taken from the bar with a tap (the tools that act on their touch-down).
    void tapTool(const std::string& name) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        tapAt(grip(t));
    }

    // Takes the tool from the bar and moves the finger in 20 steps until the tool's response point
    // (the point its logic reports) lies on `target`; the finger stays down.
    void carryTo(QZTool* t, const Vec2& target) {
        m_finger = grip(t);
        touchDown(m_finger);
        stepFrames(1);
        const Vec2 from = m_finger;
        for (int i = 1; i <= 20; ++i) moveFinger(lerp(from, target, i / 20.f));
        // The response point may sit away from the finger: one correcting move.
        const Vec2 miss = target - t->getResponseWorldPos();
        if (miss.x * miss.x + miss.y * miss.y > 1.f) moveFinger(m_finger + miss);
    }
    void moveFinger(const Vec2& p) {
        m_finger = p;
        touchMove(p);
        stepFrames(1);
    }
    void release() {
        touchUp(m_finger);
        stepFrames(1);
    }

    // Drags the tool onto the centre of its first rectangle and lets go.
    void useTool(const std::string& name) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        carryTo(t, center(t->getBoneRects().begin()->second));
        release();
    }

    // Small moves around the centre of the rectangle the finger's tool reports in.
    void rub(QZTool* t, const Vec2& centre, int moves) {
        const Vec2 offset = m_finger - t->getResponseWorldPos();
        for (int i = 0; i < moves; ++i)
            moveFinger(centre + offset + Vec2(i % 2 == 0 ? 3.f : -3.f, i % 4 < 2 ? 2.f : -2.f));
    }

    // The steps up to the wet swab at the ready (alcohol bottle opened, swab wetted and back).
    void openBottleAndWetSwab() {
        tapTool("alcoholBottle");
        step(0.7);
        useTool("swab");
        step(1.2);  // the two bottle movements
        step(0.7);  // the wet swab's flight
    }
    // Rubs the wet swab over the arm until the site is clean.
    void cleanArm() {
        QZTool* swab = tool("swab_cotton");
        ASSERT_NE(swab, nullptr);
        const Vec2 c = center(swab->getBoneRect("alcohol"));
        carryTo(swab, c);
        rub(swab, c, 70);
        release();
        step(0.4);
    }
    void joinNeedle() {
        useTool("needle2");
        step(1.4);
    }
    // The vial flies to its spot; then a strong shake.
    void shakeVial() {
        tapTool("bottle");
        step(1.1);
        accelerate(0.0, 0.0, -1.0);
        accelerate(1.5, 0.0, -1.0);
        stepFrames(1);
    }
    Vec2 needleTapPoint() const {
        namespaceQZ::QZArmature* needle = m_level->getNeedle();
        engine::Node* plunger = needle ? display(needle, "needletube_3") : nullptr;
        return plunger ? worldCenter(plunger) : Vec2(-1000, -1000);
    }
    // The syringe to the vial, then both taps, until the syringe has gone.
    void giveInjection() {
        useTool("needle");
        step(0.6);  // "rotate"
        tapAt(needleTapPoint());
        step(1.7);  // "RP", then "rotate_2"
        tapAt(needleTapPoint());
        step(1.2);  // "injection"
        step(0.4);
    }
    void choosePlaster(int number) {
        tapTool("paste");
        engine::Node* item = find("items_" + std::to_string(number));
        ASSERT_NE(item, nullptr);
        tapAt(worldCenter(item));
    }

    FinishLayer* finishPopup() const { return finishPopupIn(m_level); }

    Level6* m_level = nullptr;
    Vec2 m_finger;
};

}  // namespace level6_test
