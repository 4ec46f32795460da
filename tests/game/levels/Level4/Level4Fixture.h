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
#include "levels/Level4/Level4.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/LevelPlaySupport.h"
#include "tests/support/EngineTest.h"

namespace level4_test {

using engine::Rect;
using engine::Vec2;

// The dental surgery opened as the clinic room opens it (creator table entry 3, then its loads),
// in a running scene with loads that complete at the next frame. The helpers play it as a finger
// does. `m_layer` is the scene under test: the entry layer, or a later one stacked above it.
class Level4Fixture : public level_test::LevelPlayFixture {
protected:
    Level4* openScene() {
        m_level = dynamic_cast<Level4*>(CustomLevelLayer::getLevelLayer(3, 3));
        if (!m_level) return nullptr;
        m_layer = m_level;
        m_level->loadResourcesAsync();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(m_level);
        runScene(scene);
        for (int i = 0; i < 120 && m_level->getToolCount() == 0; ++i) stepFrames(1);
        stepFrames(2);
        return m_level;
    }

    // The scene of type T stacked on the running scene, made the scene under test.
    template <class T>
    T* stacked() {
        T* found = nullptr;
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) found = layer;
        if (found) m_layer = found;
        return found;
    }

    QZTool* tool(const std::string& name) const { return m_layer ? m_layer->getToolByName(name) : nullptr; }
    ToolPageControl* bar() const {
        QZTool* first = m_layer ? m_layer->getToolAt(0) : nullptr;
        return first && first->getParent() ? dynamic_cast<ToolPageControl*>(first->getParent()->getParent())
                                           : nullptr;
    }
    static engine::Node* display(engine::Armature* armature, const std::string& bone) {
        engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }

    // Small moves around a point, one a frame, with the finger down.
    void rub(const Vec2& at, int moves) {
        for (int i = 0; i < moves; ++i) {
            touchMove(at + Vec2(i % 2 == 0 ? 3.f : -3.f, i % 4 < 2 ? 2.f : -2.f));
            stepFrames(1);
        }
    }
    // The centre of the tool's first rectangle (the response point lands there).
    Vec2 target(const std::string& name) const {
        QZTool* t = tool(name);
        return t && t->getBoneRectCount() > 0 ? center(t->getBoneRects().begin()->second) : Vec2(-1000, -1000);
    }
    void useTool(const std::string& name, int rubMoves = 0) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        dragTool(t, aim(t, target(name)), rubMoves);
    }
    // Where the finger goes so that the tool's response point lands on `point`.
    static Vec2 aim(QZTool* t, const Vec2& point) {
        return point - t->getUseOffset(t->getResponsePoint());
    }

    FinishLayer* finishPopup() const { return finishPopupIn(m_layer); }
    // Waits for the finish pop-up and confirms it with its OK button.
    void confirmFinish() { confirmFinishIn(m_layer); }
    // The skip button's way: its yes, then the finish pop-up's confirmation.
    void skipByButton() { skipByButtonIn(m_layer); }
    // The visible node of that name under root (a hidden earlier one may share the name).
    static engine::Node* findVisible(engine::Node* root, const std::string& name) {
        if (!root || !root->isVisible()) return nullptr;
        if (root->getName() == name) return root;
        for (engine::Node* child : root->getChildren())
            if (engine::Node* found = findVisible(child, name)) return found;
        return nullptr;
    }

    // --- whole scenes, by touches ---
    // The entry scene: clip, zoom, knife on every bad tooth, suction.
    void playEntryScene() {
        useTool("clip");
        step(1.2);
        for (int i = 0; i < 4 && tool("toothknife")->getBoneRectCount() > 0; ++i) {
            QZTool* knife = tool("toothknife");
            dragTool(knife, target("toothknife"), 70);
        }
        step(0.4);
        useTool("slouch");
        step(2.2);
    }

    Level4* m_level = nullptr;
    CustomLevelLayer* m_layer = nullptr;
};

}  // namespace level4_test
