// The injection played as a player plays it, by touches and a shake only: every tool in bar
// order, the finish pop-up and its confirmation, the celebration and the closing clinic room.
#include <string>
#include <vector>

#include "app/EncodedValues.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "app/StoredKeys.h"
#include "engine/ui/ScrollView.h"
#include "libs/QZFireworks.h"
#include "tests/game/levels/Level6/Level6Fixture.h"

namespace level6_test {
namespace {

class Level6PlayTest : public Level6Fixture {
protected:
    void expectDone(const std::string& name, int count) {
        QZTool* t = tool(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->getBoneRectCount(), 0) << name;
        EXPECT_FALSE(t->isEnable()) << name;
        EXPECT_EQ(m_level->getDoneToolCount(), count) << name;
    }
    bool inClosingRoom() const { return inRoom(23); }
};

TEST_F(Level6PlayTest, EveryToolByTouchThenTheCelebrationAndTheClosingRoomWithNothingStored) {
    setIntEncoded(StoredKeys::kCoins, 55);
    setStringEncoded(StoredKeys::kProgress, "5", false);
    ASSERT_NE(openScene(), nullptr);
    const std::vector<std::string> order = {"alcoholBottle", "swab",   "needle1", "needle2",
                                            "bottle",        "needle", "paste"};
    ASSERT_EQ(m_level->getToolCount(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(m_level->getToolAt(i)->getName(), order[i]);
    ASSERT_NE(bar(), nullptr);
    ASSERT_NE(site(), nullptr);
    EXPECT_EQ(site()->getOpacity(), 0);
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "calm");

    // The alcohol bottle opens on its touch-down and stands in for the tool.
    tapTool("alcoholBottle");
    ASSERT_NE(m_level->getAlcoholBottle(), nullptr);
    EXPECT_FALSE(tool("alcoholBottle")->isVisible());
    EXPECT_EQ(m_level->getAlcoholBottle()->getAnimation()->getCurrentMovementID(), "Animation1");
    EXPECT_FALSE(tool("swab")->isEnable());
    step(0.7);
    expectDone("alcoholBottle", 1);
    EXPECT_TRUE(tool("swab")->isEnable());

    // The swab dips into the bottle, comes back wet and is renamed.
    useTool("swab");
    EXPECT_FALSE(tool("swab")->isVisible());
    EXPECT_EQ(m_level->getAlcoholBottle()->getAnimation()->getCurrentMovementID(), "Animation2");
    step(1.2);
    QZTool* swab = tool("swab_cotton");
    ASSERT_NE(swab, nullptr);
    EXPECT_EQ(tool("swab"), nullptr);
    EXPECT_FALSE(display(m_level->getAlcoholBottle(), "swab_U")->isVisible());
    EXPECT_FALSE(display(m_level->getAlcoholBottle(), "Alcohol")->isVisible());
    EXPECT_EQ(swab->getChildByTag(12124), nullptr);
    EXPECT_EQ(swab->getBoneRectCount(), 1);
    step(0.7);
    EXPECT_TRUE(swab->isVisible());
    EXPECT_NE(find("swab_cotton"), nullptr);  // its arrow

    // Rubbing shows the clean site; then the bar turns and the needle halves are next.
    cleanArm();
    EXPECT_EQ(site()->getOpacity(), 255);
    expectDone("swab_cotton", 2);
    EXPECT_EQ(m_level->getAlcoholBottle(), nullptr);
    EXPECT_EQ(bar()->getCurPageIndex(), 1);
    EXPECT_FALSE(tool("needle1")->isEnable());
    EXPECT_TRUE(tool("needle2")->isEnable());
    EXPECT_EQ(m_level->getCurrentToolIndex(), 3);

    // needle2 onto needle1: needle1 becomes the whole syringe and counts as done with it.
    joinNeedle();
    expectDone("needle2", 4);
    EXPECT_FALSE(tool("needle2")->isVisible());
    EXPECT_TRUE(tool("bottle")->isEnable());
    EXPECT_EQ(bar()->getCurPageIndex(), 2);
    EXPECT_EQ(plays("Sounds/Level1/place.mp3"), 1);

    // The vial flies up; a shake of the device makes the needle's target.
    shakeVial();
    ASSERT_NE(m_level->getShakeBottle(), nullptr);
    EXPECT_FALSE(m_level->isShakeArmed());
    expectDone("bottle", 5);
    EXPECT_EQ(tool("needle")->getBoneRectCount(), 1);
    EXPECT_TRUE(tool("needle")->isEnable());
    step(1.3);

    // The syringe fills at the vial and injects at the arm on two taps.
    giveInjection();
    EXPECT_EQ(m_level->getNeedle(), nullptr);
    expectDone("needle", 6);
    EXPECT_TRUE(tool("needle")->isVisible());
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "calm");
    EXPECT_EQ(plays("Sounds/Public/hurt.mp3"), 1);
    EXPECT_EQ(bar()->getCurPageIndex(), 3);

    // The plaster picker: the second plaster covers the puncture and ends the scene.
    choosePlaster(2);
    EXPECT_FALSE(m_level->getItemBox()->isVisible());
    engine::Node* plaster = find("Level6_plaster");
    ASSERT_NE(plaster, nullptr);
    EXPECT_NEAR(worldCenter(plaster).x, worldCenter(site()).x + 15.f, 1.f);
    EXPECT_NEAR(worldCenter(plaster).y, worldCenter(site()).y - 10.f, 1.f);
    step(0.6);
    expectDone("paste", 7);
    EXPECT_EQ(finishPopup(), nullptr);
    step(0.6);
    ASSERT_NE(finishPopup(), nullptr);
    EXPECT_TRUE(m_level->isGameFinish());

    step(4.5);
    engine::Node* ok = find("btn_ok");
    ASSERT_NE(ok, nullptr);
    clearLog();
    clearAudio();
    tapAt(worldCenter(ok));
    step(0.6);

    // The group end: finish event and celebration, then the closing room after 1 s.
    EXPECT_TRUE(Level6::IsAllGameFinished);
    EXPECT_EQ(logCount("category: injection  action: exit label: vantor1.0_core_injection value: 0"), 1);
    EXPECT_EQ(
        logCount("category: vantor1.0_levelfinish action: vantor1.0_levelfinish label: vantor1.0_levelfinish "
                 "value: 6"),
        1);
    EXPECT_EQ(m_level->getBody()->getAnimation()->getCurrentMovementID(), "happy");
    bool fireworks = false;
    for (engine::Node* child : m_level->getChildren())
        if (dynamic_cast<namespaceQZ::QZFireworks*>(child) && child->getLocalZOrder() == 100)
            fireworks = true;
    EXPECT_TRUE(fireworks);
    EXPECT_EQ(plays("Sounds/Public/leveldone.mp3"), 1);
    step(0.8);
    EXPECT_FALSE(inClosingRoom());
    step(1.4);
    EXPECT_TRUE(inClosingRoom());

    EXPECT_EQ(getIntEncoded(StoredKeys::kCoins, 0), "55");
    EXPECT_EQ(getStringEncoded(StoredKeys::kProgress, "", false), "5");
    EXPECT_EQ(MapScene::s_whichLevelCompleted, 0);
}

}  // namespace
}  // namespace level6_test
