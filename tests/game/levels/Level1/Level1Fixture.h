#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "levels/CustomLevelLayer.h"
#include "levels/CustomLevelLayerPopups.h"
#include "levels/Level1/Level1.h"
#include "levels/Level1/Level1_2.h"
#include "libs/QZArmature.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "tests/game/levels/LevelPlaySupport.h"

namespace level1_test {

using engine::Rect;
using engine::Vec2;

// The chest surgery opened as the clinic room opens it (creator table entry 0 with the room's
// model index 1, then its loads), in a running scene, with loads that complete at the next frame.
// The helpers play it the way a finger does.
class Level1Fixture : public level_test::LevelPlayFixture {
protected:
    static constexpr int kModel = 1;

    // Creates the entry layer through the creator table, starts its loads, runs it and waits
    // until it has built itself (null when the creator gives no Level1).
    Level1* openScene() {
        m_level = dynamic_cast<Level1*>(CustomLevelLayer::getLevelLayer(0, kModel));
        if (!m_level) return nullptr;
        m_level->loadResourcesAsync();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(m_level);
        runScene(scene);
        for (int i = 0; i < 120 && m_level->getLoadingCount() > 0; ++i) stepFrames(1);
        stepFrames(2);
        m_layer = m_level;
        return m_level;
    }

    // The second scene stacked on the entry layer as the first scene's finish hands over.
    Level1_2* openSecondScene() {
        if (!openScene()) return nullptr;
        m_level->setGameFinish(false, 0.f);
        m_level->skip();
        stepFrames(2);
        m_second = stackedLayer<Level1_2>();
        m_layer = m_second;
        return m_second;
    }

    QZTool* tool(const std::string& name) const { return m_layer ? m_layer->getToolByName(name) : nullptr; }
    engine::Node* bodyDisplay(const std::string& bone) const {
        return boneDisplay(m_level ? m_level->getBody() : nullptr, bone);
    }
    std::string bodyMovement() const {
        return m_level && m_level->getBody() ? m_level->getBody()->getAnimation()->getCurrentMovementID()
                                             : "";
    }
    Vec2 displayCenter(engine::Armature* armature, const std::string& bone) const {
        engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
        return b ? center(b->getDisplayWorldBox()) : Vec2(-1000, -1000);
    }

    // Takes the tool from the bar, drags it in 20 moves (one a frame) to `target` and lets go
    // (unless `release` is false).
    void dragTool(QZTool* t, const Vec2& target, bool release = true) {
        LevelPlayFixture::dragTool(t, target, 0, release);
    }

    // dragTool to the centre of the tool's first rectangle left.
    void useTool(const std::string& name) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        dragTool(t, center(t->getBoneRects().begin()->second));
    }

    // Marks a tool done as its step would, so that a test can start at the next tool.
    void passTool(const std::string& name) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        const auto rects = t->getBoneRects();
        for (const auto& entry : rects) t->removeBoneRect(entry.first);
        ASSERT_TRUE(m_layer->setToolDoneWithoutImage(t, true, true)) << name;
    }

    // The chest cut: the lash dragged down from its blade by `length` points.
    void dragLash(float length) {
        ASSERT_NE(m_level->getLash(), nullptr);
        stroke(displayCenter(m_level->getLash(), "scissors_3"), Vec2(0, -length), 20);
    }
    Vec2 paddlePoint() const { return displayCenter(m_level->getDefibrillator(), "defibrillator_1"); }
    Vec2 plungerPoint() const { return displayCenter(m_level->getNeedleTube(), "needletube_2"); }

    // The defibrillator's two taps and its end.
    void useDefibrillator() {
        tapAt(paddlePoint());
        step(0.7);
        tapAt(paddlePoint());
        step(2.2);
    }

    // The injection after the syringe entered the bottle: the needle goes in, then a tap at each
    // stop until the tube has gone.
    void giveInjection() {
        step(0.5);
        for (int i = 0; i < 5 && m_level->getNeedleTube(); ++i) {
            tapAt(plungerPoint());
            step(0.6);
        }
    }

    // Waits for the bar's page turn to end.
    void settle() { step(0.6); }

    FinishLayer* finishPopup() const { return finishPopupIn(m_layer); }
    // Waits for the finish pop-up and confirms it with its OK button.
    void confirmFinish() { confirmFinishIn(m_layer); }

    template <class T>
    T* stackedLayer() const {
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    int effectCount(const std::string& file) const { return plays(file); }
    int donePlays() const { return effectCount("Sounds/Public/done.mp3"); }

    Level1* m_level = nullptr;            // the entry layer, in the running scene
    Level1_2* m_second = nullptr;         // the second scene once stacked
    CustomLevelLayer* m_layer = nullptr;  // the scene under test
};

}  // namespace level1_test
