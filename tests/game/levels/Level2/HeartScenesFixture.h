#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "levels/CustomLevelLayer.h"
#include "levels/CustomLevelLayerPopups.h"
#include "levels/Level2/Level2.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "tests/game/levels/LevelPlaySupport.h"
#include "tests/support/EngineTest.h"

namespace heart_test {

using engine::Rect;
using engine::Vec2;

// A later scene of the heart transplant played by touches, in a running scene whose level index
// is the heart transplant's (as the creator table leaves it). `m_layer` is the scene under test.
class HeartScenesFixture : public level_test::LevelPlayFixture {
protected:
    void SetUp() override {
        LevelPlayFixture::SetUp();
        // Records the treatment and resets the group's flag, as the first scene does, and brings
        // the sheet that the first scene's loads bring for the whole treatment.
        m_first = CustomLevelLayer::getLevelLayer(1, 0);
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Levels/Level2/level2_images1.plist");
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

    // dragTool to the centre of the tool's first rectangle left.
    void useTool(const std::string& name) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        ASSERT_GT(t->getBoneRectCount(), 0) << name;
        dragTool(t, center(t->getBoneRects().begin()->second));
    }

    FinishLayer* finishPopup() const { return finishPopupIn(m_layer); }

    // Waits for the finish pop-up and confirms it with its OK button.
    void confirmFinish() { confirmFinishIn(m_layer); }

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
