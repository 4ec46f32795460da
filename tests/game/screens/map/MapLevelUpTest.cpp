/*
 * Drives the map through the moments after a level is finished and checks what gets unlocked. A
 * test writes the stored state first, sets the static s_whichLevelCompleted, then opens the map,
 * because the map reads these as it opens. Time is then advanced by hand, past the one-second wait
 * and through the celebration, while stored progress, button tags, the lit level and the level-up
 * cover are compared. The tag of a button tells whether its level is open: its own index if so, -1
 * if not.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/Armature.h"
#include "libs/CoverLayer.h"
#include "libs/QZFireworks.h"
#include "tests/game/screens/map/MapFixture.h"

using map_test::MapFixture;

namespace {

class MapLevelUpTest : public MapFixture {
protected:
    // Searches the direct children of the map. A SplashScreen can pass the CoverLayer cast too, so
    // it is skipped; otherwise the loading cover would be taken for the celebration. Null means
    // that no celebration is showing.
    namespaceQZ::CoverLayer* levelUpCover() const {
        for (engine::Node* child : m_map->getChildren())
            if (auto* cover = dynamic_cast<namespaceQZ::CoverLayer*>(child))
                if (!dynamic_cast<SplashScreen*>(cover)) return cover;
        return nullptr;
    }
    // Looks one generation deep and returns the first match in child order, or null.
    template <typename T>
    static T* childOf(engine::Node* parent) {
        for (engine::Node* child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
};

TEST_F(MapLevelUpTest, BackFromAFirstCompletionRaisesProgressAfterOneSecondAndOpensTheNextLevel) {
    // Progress 0 opens the second button, progress 3 the fifth, so neither the first unlock nor a
    // later one is a special case.
    for (int q : {0, 3}) {
        SCOPED_TRACE(q);
        storeEntered();
        storeProgress(q);
        storeLitLevel(q);
        storeCar(0);
        // The completed value is one above the old progress: from progress 3 the value 4 raises
        // progress to 4 and opens the button with index 4.
        MapScene::s_whichLevelCompleted = q + 1;
        clearAudio();
        MapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(button(q + 1)->getTag(), -1);
        // 0.9 s and then 0.2 s more bracket the one-second wait: nothing may have changed at 0.9
        // s, everything must have at 1.1 s.
        step(0.9);
        EXPECT_EQ(progress(), q);
        EXPECT_EQ(levelUpCover(), nullptr);
        step(0.2);
        EXPECT_EQ(progress(), q + 1);
        EXPECT_EQ(map->getNewProgress(), q + 1);

        namespaceQZ::CoverLayer* cover = levelUpCover();
        ASSERT_NE(cover, nullptr);
        EXPECT_EQ(cover->getLocalZOrder(), 200);
        auto* show = childOf<engine::Armature>(cover);
        ASSERT_NE(show, nullptr);
        EXPECT_EQ(show->getLocalZOrder(), 5);
        EXPECT_EQ(audioFiles("playEffect").back(), MapScene::kLevelUpSound);

        // Event "1" brings the fireworks, event "2" the last movement; 1.5 s later the cover goes.
        step(0.5);
        auto* fireworks = childOf<namespaceQZ::QZFireworks>(cover);
        ASSERT_NE(fireworks, nullptr);
        EXPECT_EQ(fireworks->getLocalZOrder(), 6);
        // The cover takes every touch meanwhile.
        tap(buttonPoint(0));
        EXPECT_FALSE(map->isLevelChosen());
        EXPECT_EQ(button(q + 1)->getTag(), -1);
        step(1.2);
        EXPECT_EQ(show->getAnimation()->getCurrentMovementID(), "stay");
        EXPECT_NE(levelUpCover(), nullptr);
        // Removal from the map would otherwise free the cover and leave the pointer dangling.
        // Holding it also allows the reference count to be read afterwards, where 1 is this hold
        // alone.
        engine::RefPtr<namespaceQZ::CoverLayer> held(cover);
        step(1.6);
        EXPECT_EQ(levelUpCover(), nullptr);
        EXPECT_EQ(held->getReferenceCount(), 1u);  // nothing else keeps the closed cover

        // The next level is open, with the arrow over it; the lit level follows.
        EXPECT_EQ(button(q + 1)->getTag(), q + 1);
        ASSERT_NE(map->getHintArrow(), nullptr);
        EXPECT_NEAR(map->getHintArrow()->getPositionX(), button(q + 1)->getPositionX(), 0.01f);
        EXPECT_EQ(map->getLitLevel(), q + 1);
        EXPECT_EQ(litLevel(), q + 1);
    }
}

TEST_F(MapLevelUpTest, AnyOtherCompletionValueOpensNothing) {
    struct Case {
        int progress;
        int completed;
    };
    // A rise needs completed == progress + 1. Equal values are a replay of something already
    // counted, and {0, 2} would skip a level; all of them must leave the state as stored.
    const Case cases[] = {{0, 0}, {1, 1}, {0, 2}, {2, 2}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.progress) + " " + std::to_string(c.completed));
        storeEntered();
        storeProgress(c.progress);
        storeLitLevel(c.progress);
        MapScene::s_whichLevelCompleted = c.completed;
        MapScene* map = openMap();
        ASSERT_NE(map, nullptr);
        // Well past the one-second wait, so an unchanged value means a refusal and not a rise
        // still to come.
        step(4.0);
        EXPECT_EQ(progress(), c.progress);
        EXPECT_EQ(levelUpCover(), nullptr);
        EXPECT_EQ(litLevel(), c.progress);
        // With progress 2 the six tags read 0, 1, 2, -1, -1, -1.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(button(i)->getTag(), i <= c.progress ? i : -1);
    }
}

TEST_F(MapLevelUpTest, ALitLevelBehindProgressStaysWhereItIs) {
    // The lit level only follows when it was just behind the new progress.
    storeEntered();
    storeProgress(2);
    // Progress goes from 2 to 3 while the lit level is 0. It would have had to be 2 to move along.
    storeLitLevel(0);
    MapScene::s_whichLevelCompleted = 3;
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(button(0)->getChildByTag(MapScene::kSparkleTag), nullptr);
    step(5.0);
    EXPECT_EQ(progress(), 3);
    EXPECT_EQ(button(3)->getTag(), 3);
    EXPECT_EQ(litLevel(), 0);
}

TEST_F(MapLevelUpTest, OnAMapWithoutLevelButtonsProgressStillRisesWithoutTheCelebration) {
    // The last argument puts the folder in front of the other search paths, so its map data is
    // found before the regular data.
    engine::FileUtils::getInstance()->addSearchPath(std::string(CLINIC_TEST_DATA_DIR) + "/data/no_level/",
                                                    true);
    storeProgress(1);
    MapScene::s_whichLevelCompleted = 2;
    MapScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // The build stops early, yet the rise of progress does not depend on it: 1 becomes 2 in
    // storage, and only the opening of the button and the cover are dropped.
    EXPECT_FALSE(map->isBuilt());
    step(1.1);
    EXPECT_EQ(progress(), 2);
    EXPECT_EQ(levelUpCover(), nullptr);
    EXPECT_TRUE(logContains("no level button 2 to open"));
}

}  // namespace
