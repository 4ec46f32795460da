// The chest-opening scene played by touches: the cut, the pliers, the saw lines, the rib pieces,
// then the finish and the hand-over; the knife's stroke rules and the fallbacks for missing
// pictures.
#include <string>
#include <vector>

#include "engine/render/AnimationCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "levels/Level2/Level2_2.h"
#include "levels/Level2/Level2_3.h"
#include "libs/QZArmature.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "tests/game/levels/Level2/HeartScenesFixture.h"

namespace heart_test {
namespace {

class Level2_2Test : public HeartScenesFixture {
protected:
    Level2_2* open() {
        m_scene2 = Level2_2::create();
        m_layer = m_scene2;
        stack(m_scene2);
        return m_scene2;
    }
    engine::Node* knife() const { return find("Level2_2_knife"); }

    // The knife step: the knife comes on and one long downward stroke on it makes the cut.
    void cut() {
        useTool("knife");
        ASSERT_NE(knife(), nullptr);
        stroke(worldCenter(knife()), Vec2(0, -500), 25);
    }
    void openChest() {
        useTool("stretching_pliers");
        step(3.2);
    }
    // Every saw line, one cutter run at a time (a drag may start on any line it crosses).
    void sawLines() {
        for (int i = 0; i < 12 && tool("saw")->getBoneRectCount() > 0; ++i) {
            useTool("saw");
            step(0.8);
        }
    }
    void liftPieces() {
        for (int i = 0; i < 6 && tool("tweezers")->getBoneRectCount() > 0; ++i) {
            useTool("tweezers");
            step(1.4);
        }
    }

    Level2_2* m_scene2 = nullptr;
};

// Built at once, the scene draws from the sheet the first scene loaded and adds none of its own.
TEST_F(Level2_2Test, ItsPicturesComeFromTheFirstScenesSheet) {
    ASSERT_NE(open(), nullptr);
    auto* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* hat = frames->findSpriteFrame("l2_hat.png");
    ASSERT_NE(hat, nullptr);
    for (const char* name : {"l2_knife.png", "l2_tweezers_u.png", "knife_u.png", "scar_1.png", "scar3.png",
                             "stretching_pliers_u3.png", "tweezers_u.png", "rib_s3.png", "needle_anim_3.png"}) {
        engine::SpriteFrame* frame = frames->findSpriteFrame(name);
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_EQ(frame->getTexture(), hat->getTexture()) << name;
    }
    ASSERT_NE(m_scene2->getScar(), nullptr);
    EXPECT_EQ(m_scene2->getScar()->getTexture(), hat->getTexture());
    EXPECT_EQ(tool("knife")->m_pNormalSprite->getTexture(), hat->getTexture());
    EXPECT_FALSE(logContains("level2_images"));
}

TEST_F(Level2_2Test, EveryToolByTouchesThenTheFinishHandsOver) {
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(m_scene2->getToolCount(), 4u);
    const char* order[] = {"knife", "stretching_pliers", "saw", "tweezers"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m_scene2->getToolAt(i)->getName(), order[i]);
    auto* bar = dynamic_cast<ToolPageControl*>(tool("knife")->getParent()->getParent());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(m_scene2->getScar(), nullptr);
    EXPECT_FALSE(m_scene2->getScar()->isVisible());
    EXPECT_TRUE(m_scene2->getLine()->isVisible());

    // The cut grows with the stroke and ends at full length.
    cut();
    EXPECT_EQ(knife(), nullptr);
    EXPECT_TRUE(m_scene2->getScar()->isVisible());
    EXPECT_FLOAT_EQ(m_scene2->getScar()->getScale(), 1.f);
    EXPECT_FALSE(m_scene2->getLine()->isVisible());
    EXPECT_FLOAT_EQ(m_scene2->getCutLength(), 0.f);
    EXPECT_EQ(m_scene2->getDoneToolCount(), 1);
    EXPECT_TRUE(tool("knife")->isVisible());
    step(0.6);
    EXPECT_EQ(bar->getCurPageIndex(), 1);

    // The pliers open the chest: the breastbone with its lines, the nails and marks hidden.
    openChest();
    EXPECT_EQ(m_scene2->getDoneToolCount(), 2);
    namespaceQZ::QZArmature* bone = m_scene2->getCuttingBone();
    ASSERT_NE(bone, nullptr);
    ASSERT_NE(m_scene2->getBgCover(), nullptr);
    EXPECT_FALSE(m_scene2->getScar()->isVisible());
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(boneDisplay(bone, "suture_nail_" + std::to_string(i))->isVisible()) << i;
        EXPECT_FALSE(boneDisplay(bone, "hurt_" + std::to_string(i))->isVisible()) << i;
    }
    // The saw's targets are its lines, 50 points bigger on every side.
    ASSERT_EQ(tool("saw")->getBoneRectCount(), 6);
    const Rect line = bone->getBone("saw_1")->getDisplayWorldBox();
    const Rect target = tool("saw")->getBoneRect("saw_1");
    EXPECT_FLOAT_EQ(target.size.width, line.size.width + 100.f);
    EXPECT_FLOAT_EQ(target.origin.y, line.origin.y - 50.f);
    EXPECT_EQ(tool("tweezers")->getBoneRectCount(), 3);
    EXPECT_EQ(find("Level2_2_opening"), nullptr);
    EXPECT_EQ(bar->getCurPageIndex(), 2);

    // Each line is sawn in its own run; the cut marks take the lines' place. Every entry plays the
    // saw's two sounds, one after the other.
    clearAudio();
    sawLines();
    std::vector<std::string> sawSounds;
    for (const std::string& file : audioFiles("playEffect"))
        if (file.find("electronic") != std::string::npos) sawSounds.push_back(file);
    ASSERT_GE(sawSounds.size(), 12u);
    ASSERT_EQ(sawSounds.size() % 2, 0u);
    for (std::size_t i = 0; i < sawSounds.size(); i += 2) {
        EXPECT_EQ(sawSounds[i], "Sounds/Level2/electronic.mp3") << i;
        EXPECT_EQ(sawSounds[i + 1], "Sounds/Level3/electronic.mp3") << i;
    }
    EXPECT_EQ(tool("saw")->getBoneRectCount(), 0);
    EXPECT_EQ(m_scene2->getCutter(), nullptr);
    EXPECT_EQ(m_scene2->getDoneToolCount(), 3);
    EXPECT_TRUE(boneDisplay(bone, "hurt_1")->isVisible());
    EXPECT_FALSE(boneDisplay(bone, "saw_1")->isVisible());
    step(0.6);
    EXPECT_EQ(bar->getCurPageIndex(), 3);

    // The tweezers lift the three pieces onto the plate, which slid in when they were taken.
    liftPieces();
    EXPECT_EQ(m_scene2->getPlate()->getPosition(), Vec2(200, 400));
    EXPECT_EQ(m_scene2->getPlate()->getChildrenCount(), 3u);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(boneDisplay(bone, "bone_piece_" + std::to_string(i))->isVisible()) << i;
    EXPECT_EQ(m_scene2->getDoneToolCount(), 4);
    EXPECT_TRUE(m_scene2->isFinishStarted());

    confirmFinish();
    EXPECT_TRUE(m_scene2->isGameFinish());
    EXPECT_TRUE(Level2::IsAllGameFinished);
    EXPECT_FALSE(m_scene2->getLine()->isVisible());
    EXPECT_FLOAT_EQ(m_scene2->getScar()->getScale(), 1.f);
    // The next scene stands on this one and borrows its cut.
    EXPECT_EQ(m_scene2->getParent(), runningScene());
    Level2_3* next = stackedLayer<Level2_3>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getScar(), m_scene2->getScar());
}

TEST_F(Level2_2Test, OnlyDownwardStrokesLengthenTheCut) {
    ASSERT_NE(open(), nullptr);
    useTool("knife");
    ASSERT_NE(knife(), nullptr);
    const Vec2 start = knife()->getPosition();
    struct Case {
        const char* what;
        Vec2 delta;
        float cut;
    };
    const Case cases[] = {
        {"upward", Vec2(0, 120), 0.f},
        {"sideways", Vec2(200, 0), 0.f},
        {"a touch beside the knife", Vec2(0, -100), 0.f},
        {"downward", Vec2(30, -100), 100.f},
    };
    for (const Case& c : cases) {
        const float before = m_scene2->getCutLength();
        const Vec2 from =
            std::string(c.what) == "a touch beside the knife" ? Vec2(600, 600) : worldCenter(knife());
        const Vec2 at = knife()->getPosition();
        stroke(from, c.delta, 10);
        EXPECT_NEAR(m_scene2->getCutLength() - before, c.cut, 0.01f) << c.what;
        EXPECT_NEAR(knife()->getPosition().y, at.y - c.cut, 0.01f) << c.what;
        EXPECT_FLOAT_EQ(knife()->getPosition().x, start.x) << c.what;
    }
    const float height = m_scene2->getScar()->getContentSize().height;
    EXPECT_NEAR(m_scene2->getScar()->getScale(), 100.f / height, 1e-4f);
    EXPECT_EQ(m_scene2->getDoneToolCount(), 0);
}

TEST_F(Level2_2Test, SkippingMidCutClearsTheFlagAndHandsOnTheWholeCut) {
    ASSERT_NE(open(), nullptr);
    useTool("knife");
    stroke(worldCenter(knife()), Vec2(0, -100), 5);
    ASSERT_LT(m_scene2->getScar()->getScale(), 1.f);
    ASSERT_TRUE(Level2::IsAllGameFinished);

    m_scene2->setGameFinish(true, 0.5f);
    confirmFinish();
    EXPECT_FALSE(Level2::IsAllGameFinished);
    EXPECT_EQ(knife(), nullptr);
    EXPECT_NE(stackedLayer<Level2_3>(), nullptr);
    EXPECT_FLOAT_EQ(m_scene2->getScar()->getScale(), 1.f);
    EXPECT_FALSE(m_scene2->getLine()->isVisible());
}

TEST_F(Level2_2Test, MissingPicturesDoNotStopTheScene) {
    ASSERT_NE(open(), nullptr);
    cut();
    // No opening animation: the chest opens at once.
    engine::AnimationCache::getInstance()->removeAnimation(Level2_2::kScarAnimation);
    useTool("stretching_pliers");
    ASSERT_NE(m_scene2->getCuttingBone(), nullptr);
    EXPECT_EQ(m_scene2->getDoneToolCount(), 2);
    step(0.6);
    sawLines();
    step(0.6);
    // No tweezers picture: each piece goes onto the plate at once.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("tweezers_u.png");
    liftPieces();
    EXPECT_EQ(tool("tweezers")->getBoneRectCount(), 0);
    EXPECT_EQ(m_scene2->getPlate()->getChildrenCount(), 3u);
    EXPECT_TRUE(m_scene2->isFinishStarted());
}

TEST_F(Level2_2Test, RibPiecesStackOnThePlate) {
    ASSERT_NE(open(), nullptr);
    QZTool* tweezers = tool("tweezers");
    const struct {
        const char* rect;
        float y;
    } cases[] = {{"bone_piece_1", 30.f}, {"bone_piece_3", 60.f}, {"bone_piece_9", 30.f}};
    for (const auto& c : cases) {
        tweezers->addRect(c.rect, Rect(0, 0, 10, 10));
        m_scene2->setToolAnimationDone(nullptr, tweezers, c.rect);
        engine::Node* piece = m_scene2->getPlate()->getChildren().back();
        EXPECT_FLOAT_EQ(piece->getPositionY(), c.y) << c.rect;
        EXPECT_FALSE(tweezers->getBoneRects().count(c.rect)) << c.rect;
        EXPECT_TRUE(tweezers->isEnable() && tweezers->isVisible()) << c.rect;
    }
}

}  // namespace
}  // namespace heart_test
