#pragma once

#include <algorithm>
#include <string>

#include "screens/LevelScene.h"
#include "engine/base/Geometry.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/storage/FileUtils.h"
#include "levels/CustomLevelLayerPopups.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "tests/support/EngineTest.h"

namespace level_test {

// What the surgery-scene fixtures share: loads that complete at the next frame, test data in
// place of the pack's files, and the finger moves (taps, strokes, dragging a tool from the bar,
// the finish pop-up's confirmation). Every move is one frame on the virtual clock.
class LevelPlayFixture : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
    }

    // Files of data/<folder>/ in the test's own folder take the place of the pack's files of
    // that name.
    static void useData(const std::string& folder) {
        engine::FileUtils::getInstance()->addSearchPath(
            std::string(CLINIC_TEST_DATA_DIR) + "/data/" + folder + "/", true);
    }

    static engine::Vec2 center(const engine::Rect& r) { return engine::Vec2(r.getMidX(), r.getMidY()); }
    static engine::Vec2 lerp(const engine::Vec2& a, const engine::Vec2& b, float t) {
        return engine::Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    engine::Vec2 grip(QZTool* t) const { return worldCenter(t->m_pNormalSprite); }

    void tapAt(const engine::Vec2& p) {
        touchDown(p);
        stepFrames(1);
        touchUp(p);
        stepFrames(1);
    }

    // A finger on `from` that moves by `delta` in `moves` equal moves, then lifts.
    void stroke(const engine::Vec2& from, const engine::Vec2& delta, int moves) {
        touchDown(from);
        stepFrames(1);
        engine::Vec2 p = from;
        for (int i = 0; i < moves; ++i) {
            p = p + engine::Vec2(delta.x / moves, delta.y / moves);
            touchMove(p);
            stepFrames(1);
        }
        touchUp(p);
        stepFrames(1);
    }

    // Takes the tool from the bar, drags it in 20 moves (one a frame) to `target`, rubs there
    // with `rubMoves` small moves and lets go (unless `release` is false).
    void dragTool(QZTool* t, const engine::Vec2& target, int rubMoves = 0, bool release = true) {
        const engine::Vec2 from = grip(t);
        touchDown(from);
        stepFrames(1);
        for (int i = 1; i <= 20; ++i) {
            touchMove(lerp(from, target, i / 20.f));
            stepFrames(1);
        }
        for (int i = 0; i < rubMoves; ++i) {
            touchMove(target + engine::Vec2(i % 2 == 0 ? 3.f : -3.f, i % 4 < 2 ? 2.f : -2.f));
            stepFrames(1);
        }
        if (!release) return;
        touchUp(target);
        stepFrames(1);
    }

    // The finish pop-up among the children of `layer` (null-safe).
    static FinishLayer* finishPopupIn(engine::Node* layer) {
        if (!layer) return nullptr;
        for (engine::Node* child : layer->getChildren())
            if (auto* popup = dynamic_cast<FinishLayer*>(child)) return popup;
        return nullptr;
    }

    // Waits for the finish pop-up of `layer` and confirms it with its OK button.
    void confirmFinishIn(engine::Node* layer) {
        step(0.6);
        ASSERT_NE(finishPopupIn(layer), nullptr);
        step(4.5);
        engine::Node* ok = find("btn_ok");
        ASSERT_NE(ok, nullptr);
        tapAt(worldCenter(ok));
        stepFrames(2);
    }

    // The first node of that name under `root` (depth first, `root` included), or null.
    static engine::Node* findIn(engine::Node* root, const std::string& name) {
        return root ? root->findByName(name) : nullptr;
    }

    // The display node of the armature's bone, or null.
    static engine::Node* boneDisplay(engine::Armature* armature, const std::string& bone) {
        engine::Bone* b = armature ? armature->getBone(bone) : nullptr;
        return b ? b->getDisplayRenderNode() : nullptr;
    }

    // The skip button's way: the yes of its pop-up, then the confirmation of the finish pop-up,
    // each button found under `root` (a scene's own, where the scenes beneath have theirs too).
    void skipByButtonIn(engine::Node* root) {
        engine::Node* skip = findIn(root, "btn_skip");
        ASSERT_NE(skip, nullptr);
        tapAt(worldCenter(skip));
        stepFrames(2);
        engine::Node* yes = findIn(root, "btn_yes");
        ASSERT_NE(yes, nullptr);
        tapAt(worldCenter(yes));
        step(6.0);
        engine::Node* ok = findIn(root, "btn_ok");
        ASSERT_NE(ok, nullptr);
        tapAt(worldCenter(ok));
        stepFrames(2);
    }
    void skipByButton() { skipByButtonIn(runningScene()); }

    // Whether the running scene shows the clinic room `roomId`.
    bool inRoom(unsigned int roomId) const {
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* room = dynamic_cast<LevelScene*>(child)) return room->getRoomId() == roomId;
        return false;
    }

    // The picker layout "UI/level_6_1" names the frames "tool2/items_1.png" to "tool2/items_8.png":
    // each must come from the scene's own sheet, the one holding `sheetFrame`, and none is missing.
    void expectPickerFramesFromTheSheetOf(const std::string& sheetFrame) const {
        auto* cache = engine::SpriteFrameCache::getInstance();
        engine::SpriteFrame* own = cache->findSpriteFrame(sheetFrame);
        ASSERT_NE(own, nullptr) << sheetFrame;
        for (int i = 1; i <= 8; ++i) {
            const std::string name = "tool2/items_" + std::to_string(i) + ".png";
            engine::SpriteFrame* frame = cache->findSpriteFrame(name);
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_EQ(frame->getTexture(), own->getTexture()) << name;
        }
        EXPECT_FALSE(logContains("sprite frame \"tool2/items_"));
    }

    // How often the sound effect `file` was played.
    int plays(const std::string& file) const {
        const auto files = audioFiles("playEffect");
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }
};

}  // namespace level_test
