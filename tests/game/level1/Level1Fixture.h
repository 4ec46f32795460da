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
#include "levels/Level1/Level1.h"
#include "levels/Level1/Level1_2.h"
#include "libs/QZArmature.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "tests/support/EngineTest.h"

namespace level1_test {

using engine::Rect;
using engine::Vec2;

// The chest surgery opened as the clinic room opens it (creator table entry 0 with the room's
// model index 1, then its loads), in a running scene, with loads that complete at the next frame.
// The helpers play it the way a finger does.
class Level1Fixture : public clinic::test::EngineTest {
protected:
    static constexpr int kModel = 1;

    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
    }

    // Files of tests/game/level1/data/<folder>/ take the place of the pack's files of that name.
    static void useData(const std::string& folder) {
        engine::FileUtils::getInstance()->addSearchPath(
            std::string(CLINIC_TEST_DATA_DIR) + "/data/" + folder + "/", true);
    }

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
    static engine::Node* boneDisplay(engine::Armature* armature, const std::string& bone) {
        engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }
    engine::Node* bodyDisplay(const std::string& bone) const {
        return boneDisplay(m_level ? m_level->getBody() : nullptr, bone);
    }
    std::string bodyMovement() const {
        return m_level && m_level->getBody() ? m_level->getBody()->getAnimation()->getCurrentMovementID()
                                             : "";
    }
    static Vec2 center(const Rect& r) { return Vec2(r.getMidX(), r.getMidY()); }
    static Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
        return Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    // Where a finger takes the tool: the middle of its picture in the bar.
    Vec2 grip(QZTool* t) const { return worldCenter(t->m_pNormalSprite); }
    Vec2 displayCenter(engine::Armature* armature, const std::string& bone) const {
        engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
        return b ? center(b->getDisplayWorldBox()) : Vec2(-1000, -1000);
    }

    // Takes the tool from the bar, drags it in 20 moves (one a frame) to `target` and lets go
    // (unless `release` is false).
    void dragTool(QZTool* t, const Vec2& target, bool release = true) {
        const Vec2 from = grip(t);
        touchDown(from);
        stepFrames(1);
        for (int i = 1; i <= 20; ++i) {
            touchMove(lerp(from, target, i / 20.f));
            stepFrames(1);
        }
        if (!release) return;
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

    // Marks a tool done as its step would, so that a test can start at the next tool.
    void passTool(const std::string& name) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        const auto rects = t->getBoneRects();
        for (const auto& entry : rects) t->removeBoneRect(entry.first);
        ASSERT_TRUE(m_layer->setToolDoneWithoutImage(t, true, true)) << name;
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

    int effectCount(const std::string& file) const {
        const auto files = audioFiles("playEffect");
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
    int donePlays() const { return effectCount("Sounds/Public/done.mp3"); }

    Level1* m_level = nullptr;            // the entry layer, in the running scene
    Level1_2* m_second = nullptr;         // the second scene once stacked
    CustomLevelLayer* m_layer = nullptr;  // the scene under test
};

}  // namespace level1_test
