/*
 * Drives clinic rooms from opening to departure and checks what they show, which voices they play
 * and when, and which scene follows. Rooms 0 to 5 brief the player and hand a prepared level layer
 * to a new scene; rooms 18 to 23 close a level and lead to the map. The fixture records sound
 * calls with their times, and the tests step frames until the running scene is no longer the
 * room's. Level creators are swapped for TestLevel, whose static model list shows which layers
 * were built.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <ostream>
#include <string>

#include "app/AudioHelper.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Text.h"
#include "libs/QZTouchableSprite.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/BadCoverPicture.h"
#include "tests/game/screens/RoomFixture.h"
#include "tests/game/screens/TestLevel.h"

using clinic_room_test::kTolerance;
using clinic_room_test::ProbeRoom;
using clinic_room_test::RoomFixture;
using clinic_room_test::TestLevel;

namespace {

class LevelSceneTest : public RoomFixture {
protected:
    // The base SetUp comes first because it saves the level creators that the loop below
    // overwrites; its TearDown puts them back. The model list is static, so without the clear it
    // would still hold the models built by an earlier test.
    void SetUp() override {
        RoomFixture::SetUp();
        TestLevel::s_models().clear();
        for (auto& creator : CustomLevelLayer::LEVEL_CREATOR_LIST) creator = &TestLevel::create;
    }

    // The level layer the running scene holds directly, or null.
    TestLevel* levelInRunningScene() const {
        // Looks at direct children only. During a fade the running scene is already the incoming
        // one, so a level is found here before the fade has ended.
        if (!runningScene()) return nullptr;
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* level = dynamic_cast<TestLevel*>(child)) return level;
        return nullptr;
    }
    bool roomInRunningScene() const { return roomIn(runningScene()) != nullptr; }

    // Seconds of the first voice after the room opened (-1 without one).
    double firstVoiceAt() const {
        // Times count from the room's opening, so -1 cannot be mistaken for a voice that started
        // at once, which gives about 0.
        auto played = effectsPlayed();
        return played.empty() ? -1.0 : played.front().first;
    }

    void tapSkip() {
        // A fatal assertion leaves just this helper, not the calling test, which then goes on
        // without a tap.
        engine::Node* skip = find("btn_skip");
        ASSERT_NE(skip, nullptr);
        tap(worldCenter(skip));
    }

    // A scene holding a room the test can watch being destroyed.
    ProbeRoom* openProbeRoom(unsigned int id, bool* destroyed) {
        // Builds the room directly instead of through createScene, so that it is a ProbeRoom. It
        // sets the same scene and opening time as openRoomScene but does not clear m_sounds, so
        // sounds from an earlier room stay in the list with negative times. The flag passed in
        // must outlive the room, because the destructor writes to it.
        auto* room = engine::createWithInit<ProbeRoom>(id);
        if (!room) return nullptr;
        room->m_destroyed = destroyed;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(room);
        m_roomScene = scene;
        runScene(scene);
        m_openedAt = now();
        return room;
    }
};

engine::Sprite* backgroundOf(LevelScene* room) {
    // The layer chain's background sub-layer comes first; the background is its only child.
    if (!room || room->getChildren().empty()) return nullptr;
    engine::Node* bgLayer = room->getChildren().front();
    return bgLayer->getChildren().empty() ? nullptr
                                          : dynamic_cast<engine::Sprite*>(bgLayer->getChildren().front());
}

// A missing room or text node gives a readable marker, so a failed comparison prints it instead of
// reading through null.
std::string captionOf(LevelScene* room) {
    auto* text = room ? dynamic_cast<engine::ui::Text*>(room->findUIChildByName("text")) : nullptr;
    return text ? text->getString() : std::string("<no text>");
}

// The length check comes first because the sizes are unsigned: with a 5 character s and a 20
// character tail, the subtraction would wrap to a huge position and compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Each room's caption as the player reads it (the apostrophes are typographic).
const struct RoomCaption {
    // Ids 0 to 5 are briefings and 18 to 23 the closing rooms of the same six levels; the gap
    // between them holds no rooms.
    unsigned int id;
    const char* caption;
} kRoomCaptions[] = {
    {0, "Use x-ray to check her chest, I think her chest bone is broken."},
    {1,
     "Wrenna\u2019s heart is damaged. Because her over used magic. I prepared a new heart for her, "
     "do the heart transplant surgery now doctor!"},
    {2,
     "She stay in snow too long, her right knee is frostbite. Open her knee and suck out the liquid, "
     "doctor."},
    {3, "There is something wrong with her molar. Open her mouth and take out the lesion molar, doctor."},
    {4, "Give Wrenna a blood draw, find out any possible disease."},
    {5, "She caught a cold, give her an injection, doctor!"},
    {18,
     "Good job doctor! The Wrenna can\u2019t walk. There must be something wrong with her knees. "
     "Please check it."},
    {19,
     "Amazing job,you bring her to life, doctor! There is something wrong with her chest, please check it."},
    {20,
     "Well done, doctor! She can walk now! But her face is so bloated. That may be a dental problem. Please "
     "check it."},
    {21, "Thank you doctor!Wrenna seems well, but I think she still needs a blood check to confirm."},
    {22,
     "Nice work, doctor! Her white bloodcells are out of limited, I think she caught a cold, give her an "
     "injection, doctor!"},
    {23, "Congratulations, doctor! Wrenna has been fully cured. She can go home now!"},
};

TEST_F(LevelSceneTest, EveryRoomShowsItsCaptionBackgroundAndDoctor) {
    for (const RoomCaption& c : kRoomCaptions) {
        const unsigned int id = c.id;
        SCOPED_TRACE("room " + std::to_string(id));
        LevelScene* room = LevelScene::createClinicRoom(id);
        ASSERT_NE(room, nullptr);
        // Closing rooms sit 18 above their level: room 20 closes level 2, whose picture number is
        // one higher, so it shows L3_bg.jpg, the same background as briefing room 2.
        const int level = id >= 18 ? static_cast<int>(id) - 18 : static_cast<int>(id);
        EXPECT_EQ(room->getLevelIndex(), level);
        EXPECT_EQ(room->isClosingRoom(), id >= 18);
        EXPECT_EQ(captionOf(room), c.caption);

        engine::Sprite* background = backgroundOf(room);
        ASSERT_NE(background, nullptr);
        ASSERT_NE(background->getTexture(), nullptr);
        // The longest name here has 20 characters plus the terminator, as level + 1 stays a single
        // digit.
        char file[32];
        std::snprintf(file, sizeof file, "LevelScene/L%d_bg.jpg", level + 1);
        EXPECT_TRUE(endsWith(background->getTexture()->getPath(), file))
            << background->getTexture()->getPath();
        // Fatal, because the next lines index both children. The order matters too: the mask is
        // the first child and the doctor the second.
        ASSERT_EQ(background->getChildrenCount(), 2u);
        auto* mask = dynamic_cast<engine::Sprite*>(background->getChildren()[0]);
        auto* doctor = dynamic_cast<engine::Sprite*>(background->getChildren()[1]);
        ASSERT_TRUE(mask && doctor);
        EXPECT_TRUE(endsWith(mask->getTexture()->getPath(), "LevelScene/mask_black.png"));
        EXPECT_EQ(mask->getPosition(), engine::Vec2(0, 0));
        EXPECT_TRUE(endsWith(doctor->getTexture()->getPath(), "LevelScene/doctor.png"));
        EXPECT_EQ(doctor->getPosition(), engine::Vec2(200, 400));
    }
}

TEST_F(LevelSceneTest, IdsOutsideTheRoomsMakeNoRoom) {
    // Covers both ends of the gap, 6 and 17, the first id past the last room, 24, and the largest
    // unsigned value, which is what -1 becomes when converted.
    for (unsigned int id : {6u, 12u, 17u, 24u, 1000u, UINT_MAX}) {
        SCOPED_TRACE("room " + std::to_string(id));
        // Cleared for each id, so the refusal found below belongs to this id and not to the one
        // before.
        clearLog();
        EXPECT_EQ(LevelScene::createClinicRoom(id), nullptr);
        EXPECT_TRUE(logContains("no clinic room")) << "a log line names the refusal";
    }
    // createScene answers a refused id with an empty scene rather than null, so callers must look
    // for the room inside it.
    for (int id : {-1, 7, 40}) {
        engine::Scene* scene = LevelScene::createScene(id, false);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
    EXPECT_TRUE(TestLevel::s_models().empty()) << "no level layer is built for a refused room";
}

TEST_F(LevelSceneTest, MissingLayoutMakesNoRoom) {
    clinic_test::TempDir empty;
    // Saved so the real paths can come back after the search is limited to an empty folder, where
    // the layout cannot be found. The checks in between are not fatal, so a failed one still
    // reaches the restore.
    const auto paths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({empty.path()});
    EXPECT_EQ(LevelScene::createClinicRoom(0), nullptr);
    EXPECT_EQ(LevelScene::createScene(0, false)->getChildrenCount(), 0u);
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    EXPECT_TRUE(TestLevel::s_models().empty());
}

// Follows one layer from the room that prepares it to the scene that runs it. The pointer stays
// the same throughout, so the level entered is the one whose loads ran during the voices, not a
// second copy.
TEST_F(LevelSceneTest, BriefingPreparesTheLevelWhileTheVoicesPlayThenEntersIt) {
    LevelScene* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    // Built with the heart transplant's model before the room was on stage, its loads started.
    ASSERT_EQ(TestLevel::s_models(), std::vector<int>{2});
    auto* prepared = dynamic_cast<TestLevel*>(room->getPreparedLayer());
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->m_loadStarts, 1);
    EXPECT_EQ(room->currentLevelIndex(), 1);
    EXPECT_FALSE(prepared->isRunning());

    // The first voice is the zero point: the second follows at 4.2 s and the room is left at 8.7
    // s, so the second takes 4.5 s.
    const double entered = stepUntilSceneChange(12.0);
    const auto played = effectsPlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].second, "Sounds/LevelScene/Lv1_enter1.mp3");
    EXPECT_EQ(played[1].second, "Sounds/LevelScene/Lv1_enter2.mp3");
    EXPECT_NEAR(played[1].first - played[0].first, 4.2, kTolerance);
    EXPECT_NEAR(entered - played[0].first, 8.7, kTolerance);
    EXPECT_EQ(prepared->getLoadingCount(), 0) << "the loads ended while the voices played";

    // A new scene around the level layer, after a 1 s fade.
    EXPECT_TRUE(director()->isInTransition());
    // Checked once during the fade and once after it, as the level must be in place from the start
    // of the change. It is built a single time, although it passes through both phases.
    EXPECT_EQ(levelInRunningScene(), prepared);
    step(1.1);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(levelInRunningScene(), prepared);
    EXPECT_TRUE(prepared->isRunning());
    EXPECT_EQ(prepared->m_builds, 1);
    EXPECT_FALSE(roomInRunningScene());
}

// One room with the voices it should play, in order. Pauses are not listed in voices but do count
// in leavesAfter.
struct VoiceCase {
    int id;
    std::vector<std::string> voices;
    double leavesAfter;  // seconds from the first voice to the change of scene
    bool toMap;
};

// GoogleTest finds this by its name and argument types and uses it to print the parameter; without
// it a failure would show raw bytes.
void PrintTo(const VoiceCase& c, std::ostream* os) {
    *os << "room " << c.id;
}

class RoomVoicesTest : public LevelSceneTest, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(RoomVoicesTest, LeavesWhenTheVoicesEnd) {
    const VoiceCase& c = GetParam();
    LevelScene* room = openRoom(c.id);
    ASSERT_NE(room, nullptr);
    // Read while the room still exists, and later used just for comparing pointers, since a
    // closing room's layer may be gone by then.
    CustomLevelLayer* prepared = room->getPreparedLayer();
    const double left = stepUntilSceneChange(15.0);
    // stepUntilSceneChange answers -1 when the limit passes, which would make the timing check
    // below meaningless.
    ASSERT_GT(left, 0.0);
    std::vector<std::string> files;
    for (const auto& played : effectsPlayed()) files.push_back(played.second);
    EXPECT_EQ(files, c.voices);
    EXPECT_NEAR(left - firstVoiceAt(), c.leavesAfter, kTolerance);
    // Steps past the 1 s fade, so that the room's scene has been replaced before its absence is
    // checked.
    step(1.1);
    EXPECT_FALSE(roomInRunningScene());
    if (c.toMap)
        EXPECT_EQ(levelInRunningScene(), nullptr);
    else
        EXPECT_EQ(levelInRunningScene(), prepared);
}

// Times include pauses: room 0 lists a single file, yet 4.0 of its 8.3 s are the pause. Closing
// rooms set toMap, so no level layer may be found in the scene after them.
INSTANTIATE_TEST_SUITE_P(
    Rooms, RoomVoicesTest,
    ::testing::Values(
        // The chest surgery's second entry is a pause of 4.0 s.
        VoiceCase{0, {"Sounds/LevelScene/Lv2_enter.mp3"}, 8.3, false},
        VoiceCase{2, {"Sounds/LevelScene/Lv3_enter1.mp3", "Sounds/LevelScene/Lv3_enter2.mp3"}, 7.5, false},
        VoiceCase{5, {"Sounds/LevelScene/Lv6_enter.mp3"}, 3.5, false},
        VoiceCase{19, {"Sounds/LevelScene/Lv1_finish1.mp3", "Sounds/LevelScene/Lv1_finish2.mp3"}, 6.7, true},
        VoiceCase{21, {"Sounds/LevelScene/Lv4_finish.mp3"}, 6.0, true},
        VoiceCase{23, {"Sounds/LevelScene/Lv6_finish.mp3"}, 6.0, true}));

TEST_F(LevelSceneTest, ClosingRoomBuildsTheLevelLayerAndReleasesItOnTheWayToTheMap) {
    bool destroyed = false;
    ProbeRoom* room = openProbeRoom(22, &destroyed);
    ASSERT_NE(room, nullptr);
    // The layer is made with a model number, not the level index: room 22 closes level 4, whose
    // model is 3.
    ASSERT_EQ(TestLevel::s_models(), std::vector<int>{3});
    // The test's own reference keeps the layer alive after the room has gone, so that its count
    // can be read. A count of 1 at the end shows that neither the room nor the new scene still
    // holds it.
    engine::RefPtr<CustomLevelLayer> prepared(room->getPreparedLayer());
    ASSERT_TRUE(prepared);
    stepUntilSceneChange(10.0);
    step(1.2);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(prepared->getReferenceCount(), 1u) << "only the test holds it now";
    EXPECT_FALSE(prepared->isRunning());
}

TEST_F(LevelSceneTest, SkipInABriefingStopsTheVoicesAndEntersOnce) {
    LevelScene* room = openRoom(3);
    ASSERT_NE(room, nullptr);
    // The scene change releases the room, but the test calls it again afterwards, so it needs a
    // reference of its own.
    engine::RefPtr<LevelScene> held(room);
    CustomLevelLayer* prepared = room->getPreparedLayer();
    step(1.0);
    // Drops the briefing voices already recorded, so that what follows counts from the tap on: one
    // button sound and at least one stop.
    m_sounds.clear();
    tapSkip();
    EXPECT_EQ(effectsPlayed().size(), 1u);
    EXPECT_EQ(effectsPlayed().front().second, "Sounds/Public/button.mp3");
    EXPECT_GE(count("stopAllEffects"), 1);
    // The entered flag is set within the tap itself, while the new scene appears a frame later.
    // That flag is the state to check for a repeated request.
    EXPECT_TRUE(room->isEntered());
    stepFrames(1);
    engine::Scene* levelScene = runningScene();
    EXPECT_EQ(levelInRunningScene(), prepared);

    // A second request (a press that slips through, the end of the voices) changes nothing.
    engine::Node* skip = room->findUIChildByName("btn_skip");
    room->uiButtonCallback(skip, engine::ui::Widget::TouchEventType::ENDED);
    room->enterRoom();
    // Runs past the 8.7 s of the longest briefing timed here, so a sequence that survived the skip
    // would show up as another voice or another scene.
    step(12.0);
    EXPECT_EQ(runningScene(), levelScene);
    EXPECT_EQ(levelInRunningScene(), prepared);
    EXPECT_TRUE(effectsPlayed().size() == 1u) << "the briefing voices stay stopped";
}

TEST_F(LevelSceneTest, RepeatedSkipsInAClosingRoomStartOneFade) {
    LevelScene* room = openRoom(20);
    ASSERT_NE(room, nullptr);
    engine::RefPtr<LevelScene> held(room);
    step(0.5);
    tapSkip();
    // Second press in the same frame as the first, before the scene has changed. The calls further
    // down repeat it 0.3 s into the 1 s fade, so both moments are covered.
    room->uiButtonCallback(room->findUIChildByName("btn_skip"), engine::ui::Widget::TouchEventType::ENDED);
    stepFrames(1);
    engine::Scene* map = runningScene();
    ASSERT_NE(map, m_roomScene);
    step(0.3);
    room->uiButtonCallback(room->findUIChildByName("btn_skip"), engine::ui::Widget::TouchEventType::ENDED);
    room->enterRoom();
    step(10.0);
    EXPECT_EQ(runningScene(), map);
    EXPECT_FALSE(director()->isInTransition());
}

TEST_F(LevelSceneTest, VoicesEndingAfterTheRoomHasGoneReachNothing) {
    // Skipped: the voices stop, and a later sequence must not call the room.
    bool destroyed = false;
    ASSERT_NE(openProbeRoom(4, &destroyed), nullptr);
    step(1.0);
    tapSkip();
    // Longer than the 1 s fade, after which the old scene is released and the room destroyed with
    // it.
    step(1.5);
    ASSERT_TRUE(destroyed);
    engine::Scene* levelScene = runningScene();
    // Starts an unrelated sequence of 0.5 s and lets it end. If the skipped room's end callback
    // were still attached, it would now run on a destroyed room.
    AudioHelper::getInstance()->playSounds({_SoundEffect("Sounds/Public/button.mp3", 0.5f)});
    step(1.0);
    EXPECT_EQ(runningScene(), levelScene);

    // Replaced by another scene while the voices play: they end with the room gone.
    destroyed = false;
    // The probe sets the flag to true and never back, so it has to be reset before this second
    // room is watched.
    ASSERT_NE(openProbeRoom(1, &destroyed), nullptr);
    step(2.0);
    engine::Scene* elsewhere = runEmptyScene();
    stepFrames(2);
    ASSERT_TRUE(destroyed);
    // With the 2 s before it this makes 10 s, beyond the 8.7 s at which room 1 would have entered
    // its level.
    step(8.0);
    EXPECT_EQ(runningScene(), elsewhere);
}

TEST_F(LevelSceneTest, WithoutALevelLayerTheBriefingLeadsToTheMap) {
    // A null creator leaves the room without a layer to enter. The room must still open and play
    // its voices for the usual 7.5 s; just the destination changes.
    CustomLevelLayer::LEVEL_CREATOR_LIST[2] = nullptr;
    LevelScene* room = openRoom(2);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getPreparedLayer(), nullptr);
    EXPECT_TRUE(logContains("leads to the map"));
    const double left = stepUntilSceneChange(10.0);
    EXPECT_NEAR(left - firstVoiceAt(), 7.5, kTolerance);
    step(1.1);
    EXPECT_FALSE(roomInRunningScene());

    // And the skip button leads there at once.
    CustomLevelLayer::LEVEL_CREATOR_LIST[4] = nullptr;
    ASSERT_NE(openRoom(4), nullptr);
    step(0.5);
    tapSkip();
    // One frame is enough, because the skip does not wait for the remaining voices.
    stepFrames(1);
    EXPECT_NE(runningScene(), m_roomScene);
    step(1.1);
    EXPECT_FALSE(roomInRunningScene());
    EXPECT_EQ(levelInRunningScene(), nullptr);
}

TEST_F(LevelSceneTest, CrossPromotionCoverHoldsTheVoicesUntilItCloses) {
    LevelScene* room = openRoom(0, true);
    ASSERT_NE(room, nullptr);
    // The flag is static, so if the room left it set, it would carry over to rooms opened later.
    EXPECT_FALSE(LevelScene::m_bIsShowCross) << "the room clears the flag";
    auto* cover = dynamic_cast<SplashScreen*>(room->getChildByName("__SplashScreen__"));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getLocalZOrder(), 400);
    EXPECT_TRUE(SplashScreen::isSplashScreenExist());
    // The cover lasts 3.0 s: at 2.9 s no voice may have started, and at 3.1 s the cover is gone
    // and the first voice is playing.
    step(2.9);
    EXPECT_TRUE(effectsPlayed().empty());
    step(0.2);
    EXPECT_EQ(room->getChildByName("__SplashScreen__"), nullptr);
    ASSERT_EQ(effectsPlayed().size(), 1u);
    EXPECT_NEAR(firstVoiceAt(), 3.0, kTolerance);
    const double left = stepUntilSceneChange(15.0);
    // The change is measured from the opening, about 11.3 s here; subtracting the 3.0 s under the
    // cover leaves the usual 8.3 s.
    EXPECT_NEAR(left - firstVoiceAt(), 8.3, kTolerance);

    // The next room plays at once.
    step(1.1);
    ASSERT_NE(openRoom(1), nullptr);
    EXPECT_EQ(find("__SplashScreen__"), nullptr);
    EXPECT_NEAR(firstVoiceAt(), 0.0, kTolerance);
}

TEST_F(LevelSceneTest, WithoutItsCrossPromotionCoverTheRoomPlaysAtOnce) {
    // A named object lives to the end of the test; an unnamed temporary would be destroyed before
    // the room opens.
    const clinic_test::BadCoverPicture bad;
    ASSERT_TRUE(bad.written());
    LevelScene* room = openRoom(0, true);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(find("__SplashScreen__"), nullptr);
    EXPECT_EQ(logCount("LevelScene: no advertisement cover; the voices play at once"), 1);
    step(0.1);
    ASSERT_FALSE(effectsPlayed().empty());
    EXPECT_NEAR(firstVoiceAt(), 0.0, kTolerance);
    // Compared without subtracting the first voice, which starts at 0 when there is no cover to
    // wait for.
    EXPECT_NEAR(stepUntilSceneChange(15.0), 8.3, kTolerance);  // the voices end, the room is left
}

TEST_F(LevelSceneTest, CloseButtonEntersOnATouchOnIt) {
    LevelScene* room = openRoom(1);
    ASSERT_NE(room, nullptr);
    // The button is added on request and has no name to search by, so the loop below finds it by
    // type.
    room->showCloseBtn();
    namespaceQZ::QZTouchableSprite* button = nullptr;
    for (engine::Node* child : room->getChildren())
        if (auto* b = dynamic_cast<namespaceQZ::QZTouchableSprite*>(child)) button = b;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), engine::Vec2(200, 560));
    step(0.5);
    EXPECT_FLOAT_EQ(button->getScale(), 1.f);

    const engine::Size size = button->getContentSize();
    // Half the height and 5 units past the right edge, in the button's own space. The scale of 1
    // checked above means the offset is not stretched, so this is a near miss that must not enter
    // the room.
    tap(button->convertToWorldSpace(engine::Vec2(size.width + 5.f, size.height / 2.f)));
    EXPECT_FALSE(room->isEntered());
    tap(worldCenter(button));
    EXPECT_TRUE(room->isEntered());
    EXPECT_GE(count("stopAllEffects"), 1);
}

}  // namespace
