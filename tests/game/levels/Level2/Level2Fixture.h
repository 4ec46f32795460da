#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/storage/FileUtils.h"
#include "levels/CustomLevelLayer.h"
#include "levels/Level2/Level2.h"
#include "libs/QZArmature.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "tests/game/levels/LevelPlaySupport.h"
#include "tests/support/EngineTest.h"

namespace level2_test {

using engine::Rect;
using engine::Vec2;

// The heart transplant's first scene opened as the clinic room opens it (creator table entry 1,
// then its loads), in a running scene, with loads that complete at the next frame. The helpers
// play it the way a finger does: every tool is taken from the bar and dragged by touches.
class Level2Fixture : public level_test::LevelPlayFixture {
protected:
    // Creates the layer through the creator table, starts its loads, runs it and waits until it
    // has built itself (null when the creator gives no Level2).
    Level2* openScene() {
        m_level = dynamic_cast<Level2*>(CustomLevelLayer::getLevelLayer(1, 0));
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
    engine::Bone* bone(const std::string& name) const {
        return m_level && m_level->getBody() ? m_level->getBody()->getBone(name) : nullptr;
    }
    engine::Node* display(const std::string& boneName) const {
        engine::Bone* b = bone(boneName);
        return b ? b->getDisplayRenderNode() : nullptr;
    }

    // dragTool to the centre of the tool's first rectangle left.
    void useTool(const std::string& name, int rubMoves = 0) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        dragTool(t, center(t->getBoneRects().begin()->second), rubMoves);
    }

    // The middle of the syringe's plunger, where the player taps.
    Vec2 plungerPoint() const {
        namespaceQZ::QZArmature* syringe = m_level->getSyringe();
        if (!syringe || !syringe->getBone("syringe_2")) return Vec2(-1000, -1000);
        return center(syringe->getBone("syringe_2")->getDisplayWorldBox());
    }

    // The whole injection after the syringe entered its spot: the approach, then a tap at each
    // stop until the syringe has gone.
    void giveInjection() {
        step(0.6);
        for (int i = 0; i < 5 && m_level->getSyringe(); ++i) {
            tapAt(plungerPoint());
            step(0.6);
        }
    }

    // Waits for the bar's page turn to end.
    void settle() { step(0.4); }

    Level2* m_level = nullptr;
};

}  // namespace level2_test
