#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "screens/LevelScene.h"
#include "engine/base/Geometry.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "levels/CustomLevelLayer.h"
#include "levels/CustomLevelLayerPopups.h"
#include "levels/Level3/Level3.h"
#include "levels/Level3/Level3_2.h"
#include "levels/Level3/Level3_3.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/LevelPlaySupport.h"
#include "tests/support/EngineTest.h"

namespace level3_test {

using engine::Rect;
using engine::Vec2;

// The knee surgery opened as the clinic room opens it (creator table entry 2 with the knee's
// model index, then its loads), in a running scene, with loads that complete at the next frame.
// The helpers play it the way a finger does: tools are taken from the bar and dragged by touches.
// `m_layer` is the scene under play (the entry layer or a stacked later scene).
class Level3Fixture : public level_test::LevelPlayFixture {
protected:
    // Creates the entry layer through the creator table, starts its loads, runs it and waits
    // until it has built itself.
    Level3* openScene() {
        m_level = dynamic_cast<Level3*>(CustomLevelLayer::getLevelLayer(2, 3));
        if (!m_level) return nullptr;
        m_level->loadResourcesAsync();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(m_level);
        runScene(scene);
        for (int i = 0; i < 120 && m_level->getBody() == nullptr; ++i) stepFrames(1);
        stepFrames(2);
        m_layer = m_level;
        return m_level;
    }

    // The entry scene handed over (as its confirmation does) and the bone scene on top.
    Level3_2* openBoneScene() {
        if (!openScene()) return nullptr;
        m_level->skip();
        stepFrames(2);
        auto* second = stacked<Level3_2>();
        m_layer = second;
        return second;
    }

    // The bone scene handed over too: the closing scene on top.
    Level3_3* openClosingScene() {
        Level3_2* second = openBoneScene();
        if (!second) return nullptr;
        second->skip();
        stepFrames(2);
        auto* third = stacked<Level3_3>();
        m_layer = third;
        return third;
    }

    template <class T>
    T* stacked() const {
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    QZTool* tool(const std::string& name) const { return m_layer ? m_layer->getToolByName(name) : nullptr; }
    engine::Node* bodyDisplay(const std::string& bone) const {
        engine::Bone* b = m_level && m_level->getBody() ? m_level->getBody()->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    std::string bodyMovement() const { return m_level->getBody()->getAnimation()->getCurrentMovementID(); }
    ToolPageControl* bar(QZTool* t) const {
        return dynamic_cast<ToolPageControl*>(t->getParent()->getParent());
    }

    // dragTool to the centre of the tool's first rectangle left.
    void useTool(const std::string& name, int rubMoves = 0) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        dragTool(t, center(t->getBoneRects().begin()->second), rubMoves);
    }

    FinishLayer* finishPopup() const { return finishPopupIn(m_layer); }

    // Waits for the finish pop-up and confirms it with its OK button.
    void confirmFinish() { confirmFinishIn(m_layer); }

    // The running scene holds the knee's closing clinic room.
    bool inClosingRoom() const { return inRoom(20); }

    // A tool that is done: no rectangle left, disabled, counted.
    void expectDone(const std::string& name, int count) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getBoneRectCount(), 0) << name;
        EXPECT_FALSE(t->isEnable()) << name;
        EXPECT_EQ(m_layer->getDoneToolCount(), count) << name;
    }

    // Waits for the bar's page turn to end.
    void settle() { step(0.4); }

    Level3* m_level = nullptr;
    CustomLevelLayer* m_layer = nullptr;
};

}  // namespace level3_test
