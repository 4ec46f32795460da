// The chest-closing scene played by touches on top of the second scene: rib pieces, nails,
// stitches, the gauze, the finish and the group end; the picker's pastes and binders; the knee.
#include <algorithm>
#include <string>

#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "levels/Level2/Level2_2.h"
#include "levels/Level2/Level2_4.h"
#include "libs/ClipLayer.h"
#include "libs/QZArmature.h"
#include "tests/game/levels/Level2/HeartScenesFixture.h"

namespace heart_test {
namespace {

class Level2_4Test : public HeartScenesFixture {
protected:
    void SetUp() override {
        HeartScenesFixture::SetUp();
        m_observer = engine::Node::create();
        engine::NotificationCenter::getInstance()->addObserver(
            m_observer.get(),
            [this](engine::Ref*) {
                ++m_groupEnds;
                m_hiddenAtEnd = m_scene4 && !m_scene4->isVisible() && m_scene2 && !m_scene2->isVisible();
                m_endTime = now();
            },
            Level2_4::kAllGameEnd);
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeObserver(m_observer.get(), Level2_4::kAllGameEnd);
        m_observer = nullptr;
        HeartScenesFixture::TearDown();
    }

    // The second scene as the third leaves it (its whole cut shown), then this scene on top.
    Level2_4* open() {
        m_scene2 = Level2_2::create();
        if (!m_scene2) return nullptr;
        runningScene()->addChild(m_scene2);
        m_scene2->getScar()->setVisible(true);
        m_scene2->clearTool();
        m_scene4 = Level2_4::create(m_scene2);
        m_layer = m_scene4;
        stack(m_scene4);
        return m_scene4;
    }
    void placeRibs() {
        for (const char* rib : {"rib1", "rib2", "rib3"}) {
            useTool(rib);
            step(0.3);
        }
    }
    void driveNails() {
        for (int i = 0; i < 12 && tool("suturing_nail")->getBoneRectCount() > 0; ++i) {
            useTool("suturing_nail");
            step(0.7);
        }
        step(0.3);
    }
    void sew() {
        for (int i = 0; i < 6 && tool("stitches")->getBoneRectCount() > 0; ++i) {
            useTool("stitches");
            step(0.7);
        }
    }
    engine::Node* handle() const { return find("Level2_4_gauze_handle"); }
    engine::ui::Button* item(int i) const { return findAs<engine::ui::Button>("items_" + std::to_string(i)); }

    engine::RefPtr<engine::Node> m_observer;  // stands for the first scene's observer
    Level2_2* m_scene2 = nullptr;
    Level2_4* m_scene4 = nullptr;
    int m_groupEnds = 0;
    bool m_hiddenAtEnd = false;
    double m_endTime = 0;
};

TEST_F(Level2_4Test, EveryToolByTouchesThenTheGroupEnds) {
    ASSERT_NE(open(), nullptr);
    const char* order[] = {"rib1", "rib2", "rib3", "suturing_nail", "stitches", "binder"};
    ASSERT_EQ(m_scene4->getToolCount(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(m_scene4->getToolAt(i)->getName(), order[i]);
    namespaceQZ::QZArmature* bone = m_scene4->getCuttingBone();
    ASSERT_NE(bone, nullptr);
    EXPECT_FALSE(boneDisplay(bone, "bone_piece_1")->isVisible());
    // The binder's target is the second scene's cut.
    EXPECT_EQ(tool("binder")->getBoneRect("wound"), tool("stitches")->getBoneRect("scar"));

    // The three pieces go back and count as one tool.
    placeRibs();
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(boneDisplay(bone, "bone_piece_" + std::to_string(i))->isVisible()) << i;
    EXPECT_EQ(m_scene4->getDoneToolCount(), 1);

    // Six nails, then the chest is closed: the leg background with the closed cut.
    driveNails();
    EXPECT_EQ(m_scene4->getCuttingBone(), nullptr);
    EXPECT_EQ(m_scene4->getSuturer(), nullptr);
    EXPECT_EQ(find("Level2_4_cover"), nullptr);
    ASSERT_NE(m_scene4->getWoundScar(), nullptr);
    EXPECT_TRUE(m_scene4->getWoundScar()->isVisible());
    EXPECT_EQ(m_scene4->getDoneToolCount(), 2);

    // Four stitches; the wound shows each one.
    sew();
    EXPECT_EQ(m_scene4->getStitchCount(), 4);
    EXPECT_EQ(m_scene4->getWoundScar()->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->findSpriteFrame("needle_4.png"));
    EXPECT_EQ(tool("stitches")->getBoneRectCount(), 0);
    EXPECT_EQ(m_scene4->getDoneToolCount(), 3);
    step(0.3);

    // The gauze is pulled down over the wound; an upward pull does nothing.
    useTool("binder");
    ASSERT_NE(handle(), nullptr);
    ASSERT_NE(m_scene4->getGauzeClip(), nullptr);
    const Vec2 cut = m_scene4->getGauzeClip()->getCutOrigin();
    stroke(worldCenter(handle()) + Vec2(0, -40), Vec2(0, 60), 6);
    EXPECT_FLOAT_EQ(m_scene4->getGauzeDrag(), 0.f);
    const float height = m_scene4->getGauze()->getContentSize().height;
    stroke(worldCenter(handle()) + Vec2(0, -40), Vec2(0, -(height + 20)), 20);
    EXPECT_EQ(handle(), nullptr);
    EXPECT_LT(m_scene4->getGauzeClip()->getCutOrigin().y, cut.y - height + 20);
    EXPECT_TRUE(m_scene4->isFinishStarted());

    // Confirming the finish ends the group half a second later.
    confirmFinish();
    EXPECT_TRUE(Level2::IsAllGameFinished);
    EXPECT_EQ(m_groupEnds, 0);
    const double confirmed = now();
    step(0.6);
    EXPECT_EQ(m_groupEnds, 1);
    EXPECT_TRUE(m_hiddenAtEnd);
    EXPECT_NEAR(m_endTime - confirmed, 0.5, 0.05);
}

TEST_F(Level2_4Test, TheVerdictCoversEveryScene) {
    const struct {
        bool earlierFinished;
        bool thisFinished;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        m_groupEnds = 0;
        ASSERT_NE(open(), nullptr);
        Level2::IsAllGameFinished = c.earlierFinished;
        m_scene4->setGameFinish(!c.thisFinished, 0.1f);
        m_scene4->skip();
        EXPECT_EQ(Level2::IsAllGameFinished, c.earlierFinished && c.thisFinished)
            << c.earlierFinished << c.thisFinished;
        step(0.6);
        EXPECT_EQ(m_groupEnds, 1);
        m_scene4->removeFromParent();
        m_scene2->removeFromParent();
    }
}

TEST_F(Level2_4Test, PickerPastesThenBinders) {
    ASSERT_NE(open(), nullptr);
    placeRibs();
    driveNails();
    ASSERT_NE(m_scene4->getItemBox(), nullptr);
    EXPECT_FALSE(m_scene4->getItemBox()->isVisible());
    EXPECT_FALSE(item(9)->isVisible());

    // Before the picker is filled its buttons are only buttons: the panel stays.
    m_scene4->getItemBox()->setVisible(true);
    tapAt(worldCenter(item(1)));
    EXPECT_TRUE(m_scene4->getItemBox()->isVisible());
    EXPECT_EQ(m_scene4->getPasteCount(), 0);

    m_scene4->initPaste();
    ASSERT_EQ(m_scene4->getItemButtons().size(), 8u);
    QZTool* current = tool("stitches");
    for (int i = 1; i <= 3; ++i) {
        m_scene4->getItemBox()->setVisible(true);
        tapAt(worldCenter(item(i)));
        EXPECT_FALSE(m_scene4->getItemBox()->isVisible()) << i;
        EXPECT_EQ(m_scene4->getPasteCount(), i);
    }
    // The third paste ends the current tool at once and offers binders 0.5 s later.
    EXPECT_FALSE(current->isEnable());
    EXPECT_EQ(current->getBoneRectCount(), 0);
    EXPECT_EQ(m_scene4->getItemKind(), 0);
    step(0.6);
    EXPECT_EQ(m_scene4->getItemKind(), 1);

    m_scene4->getItemBox()->setVisible(true);
    tapAt(worldCenter(item(2)));
    EXPECT_EQ(m_scene4->getBinderItem(), 1);
    EXPECT_NE(m_scene4->getGauze(), nullptr);
    EXPECT_NE(handle(), nullptr);
    // A second binder lays no second gauze.
    engine::Sprite* gauze = m_scene4->getGauze();
    m_scene4->setupGauze(nullptr);
    EXPECT_EQ(m_scene4->getGauze(), gauze);
}

TEST_F(Level2_4Test, TheKneePictureTakesTwoTaps) {
    ASSERT_NE(open(), nullptr);
    m_scene4->showKnee(0);
    engine::Node* knee = find("Level2_4_knee");
    ASSERT_NE(knee, nullptr);
    EXPECT_EQ(tool("rib1")->getBoneRectCount(), 0);
    tapAt(worldCenter(knee));
    EXPECT_EQ(m_scene4->getKneeLevel(), 1);
    EXPECT_FALSE(m_scene4->isFinishStarted());
    tapAt(worldCenter(knee));
    EXPECT_EQ(m_scene4->getKneeLevel(), 2);
    EXPECT_TRUE(m_scene4->isFinishStarted());
    const auto voices = audioFiles("playEffect");
    EXPECT_NE(std::find(voices.begin(), voices.end(), "Levels/VoiceOver/17.mp3"), voices.end());
    // The picture no longer listens.
    tapAt(worldCenter(knee));
    EXPECT_EQ(m_scene4->getKneeLevel(), 2);
}

}  // namespace
}  // namespace heart_test
