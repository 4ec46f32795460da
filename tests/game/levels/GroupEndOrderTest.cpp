// The end of each treatment step by step: what its entry layer does, in which order and when,
// once "ALL_GAME_END" arrives. The entry scene is opened from the pack as the clinic room opens
// it; the analytics lines, the stored values, the effects, the body's celebration, the fireworks
// and the closing room are written down as they happen, stamped with the virtual time.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/EncodedValues.h"
#include "app/StoredKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureAnimation.h"
#include "engine/storage/UserDefault.h"
#include "levels/Level1/Level1.h"
#include "levels/Level2/Level2.h"
#include "levels/Level3/Level3.h"
#include "levels/Level4/Level4.h"
#include "levels/Level5/Level5.h"
#include "levels/Level6/Level6.h"
#include "levels/LevelGroupEntry.h"
#include "libs/Base64.h"
#include "libs/QZFireworks.h"
#include "screens/LevelScene.h"
#include "screens/MapScene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SceneCatalogue.h"

namespace {

// Runs each treatment's ending and compares everything it does with a fixed list of time-stamped
// steps. Steps reach the list in two ways: the observers for effects, stored values and log lines
// report through note() while the game code runs, and look() polls the body, the fireworks and the
// room at each of these reports and once a frame. The case's own values therefore have to be
// stored before startRecording(), and the notification is posted after it.
struct GroupEndCase {
    const char* name;
    const char* entryScene;  // the scene catalogue's name of the entry scene
    bool* allFinished;       // the group's IsAllGameFinished
    bool finished;
    const char* progress;    // stored before the end
    // 0 means the map was left alone, since the test resets the position to 0 before the end.
    int mapPosition;         // MapScene::s_whichLevelCompleted afterwards
    std::vector<std::string> steps;
};

void PrintTo(const GroupEndCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupEndOrderTest : public clinic::test::SyncLoadTest, public ::testing::WithParamInterface<GroupEndCase> {
protected:
    // The observers and the sink capture this fixture, so they have to go before it is destroyed;
    // a later sound or log line would otherwise call into a dead object.
    void TearDown() override {
        engine::AudioEngine::setCallObserver(nullptr);
        engine::UserDefault::setWriteObserver(nullptr);
        // Still 0 when an assertion ended the test before startRecording(), and then there is no
        // sink to remove.
        if (m_sink) engine::Log::removeSink(m_sink);
        m_keep.reset();
        SyncLoadTest::TearDown();
    }

    void startRecording() {
        // Takes the movement already playing as the baseline, so that only a change after this
        // point becomes a step.
        m_movement = movement();
        engine::AudioEngine::setCallObserver([this](const engine::AudioCall& call) {
            if (call.op == "playEffect") note("sound " + call.file);
        });
        engine::UserDefault::setWriteObserver([this](const std::string& key, const std::string& value) {
            // Any other key keeps its own name, so an unexpected write appears in the steps and
            // fails the comparison.
            const std::string name = key == StoredKeys::kCoins      ? "coins"
                                     : key == StoredKeys::kProgress ? "progress"
                                                                    : key;
            note("store " + name + " " + namespaceQZ::base64_decode(value));
        });
        m_sink = engine::Log::addSink([this](const engine::LogLine& line) {
            // "category: %s action: %s label: %s value: %ld": the label is the screen event sent.
            const std::size_t label = line.text.find(" label: ");
            if (line.text.rfind("category: ", 0) != 0 || label == std::string::npos) return;
            const std::size_t end = line.text.find(" value: ", label);
            // The 8 is the length of " label: ". With label at 40 and an event of 21 characters,
            // end is 69, and 69 - 40 - 8 gives the 21 back.
            note("event " + line.text.substr(label + 8, end - label - 8));
        });
    }

    // What the scene shows now that it did not at the last note: the body's new movement, the
    // fireworks, the fade to a clinic room.
    void look() {
        // Compares names, so a movement started again under the same name adds no step. Changes
        // found by one call are written in the fixed order body, fireworks, room, whatever order
        // they happened in since the last look.
        const std::string now = movement();
        if (now != m_movement) {
            m_movement = now;
            write("body " + now);
        }
        // m_fireworks ends the search after the call that found them, so fireworks that stay on
        // the layer are not written again each frame.
        if (!m_fireworks && m_entry)
            for (engine::Node* child : m_entry->getChildren())
                if (dynamic_cast<namespaceQZ::QZFireworks*>(child) && child->getLocalZOrder() == 100) {
                    m_fireworks = true;
                    write("fireworks");
                }
        // During a fade the running scene is the incoming one.
        if (!m_room && runningScene())
            for (engine::Node* child : runningScene()->getChildren())
                if (auto* room = dynamic_cast<LevelScene*>(child)) {
                    m_room = true;
                    write("room " + std::to_string(room->getRoomId()));
                }
    }
    void note(const std::string& what) {
        // Looking first puts a visible change ahead of the report that follows it: the smile and
        // the fireworks are found when leveldone.mp3 is played, and so stand before that sound.
        look();
        write(what);
    }
    void write(const std::string& what) {
        char stamp[16];
        // Virtual time at 60 frames a second. One decimal leaves a little slack: frames 58 to 62
        // all print 1.0, while frame 6 prints 0.1.
        std::snprintf(stamp, sizeof stamp, "%.1f ", m_frames / 60.0);
        m_steps.push_back(stamp + what);
    }
    std::string movement() const {
        engine::Armature* body = m_entry ? m_entry->getBody() : nullptr;
        return body ? body->getAnimation()->getCurrentMovementID() : std::string();
    }

    LevelGroupEntry* m_entry = nullptr;
    engine::RefPtr<LevelGroupEntry> m_keep;
    std::vector<std::string> m_steps;
    std::string m_movement;
    bool m_fireworks = false;
    bool m_room = false;
    int m_frames = 0;
    int m_sink = 0;
};

TEST_P(GroupEndOrderTest, StepsInTheirOrderAndTime) {
    const GroupEndCase& c = GetParam();
    const clinic::test::CatalogueScene* entry = nullptr;
    for (const auto& scene : clinic::test::sceneCatalogue())
        if (scene.name == c.entryScene) entry = &scene;
    ASSERT_NE(entry, nullptr) << c.entryScene;
    m_entry = dynamic_cast<LevelGroupEntry*>(entry->open());
    ASSERT_NE(m_entry, nullptr) << c.entryScene;
    // Kept past the closing room's scene change, which drops it from the stage.
    m_keep = m_entry;
    ASSERT_NE(m_entry->getBody(), nullptr);
    setIntEncoded(StoredKeys::kCoins, 55);
    setStringEncoded(StoredKeys::kProgress, c.progress, false);
    // This static outlives the test, so a position left by an earlier case could be taken for this
    // one's. The group's flag is set after the scene has opened, so nothing done during the
    // opening can overwrite it.
    MapScene::s_whichLevelCompleted = 0;
    *c.allFinished = c.finished;

    startRecording();
    engine::NotificationCenter::getInstance()->postNotification(LevelGroupEntry::kAllGameEnd);
    // 150 frames are 2.5 s, well past the last expected step at 1.1 s, so a late extra step is
    // caught too. The counter moves on before the frame is stepped, which gives steps inside the
    // frame its number.
    for (m_frames = 1; m_frames <= 150; ++m_frames) {
        stepFrames(1);
        look();
    }
    EXPECT_EQ(m_steps, c.steps);
    EXPECT_EQ(MapScene::s_whichLevelCompleted, c.mapPosition);
}

// The first-completion cases store a progress one below the map position they expect, such as "1"
// and 2 for the chest surgery, and only they contain a coin step. A finished repeat still
// celebrates; a skipped group goes from its exit event straight to the room. The heart transplant
// stores its coins after the levelfinish event, the other paying groups before it.
INSTANTIATE_TEST_SUITE_P(
    Treatments, GroupEndOrderTest,
    ::testing::Values(
        GroupEndCase{"HeartFirstCompletion", "heart transplant 1", &Level2::IsAllGameFinished, true, "0", 1,
                     {"0.0 event vantor1.0_core_hearttransplant", "0.0 event vantor1.0_levelfinish",
                      "0.0 store coins 180", "0.0 body smile", "0.0 fireworks",
                      "0.0 sound Sounds/Public/leveldone.mp3", "1.0 room 19",
                      "1.0 sound Sounds/LevelScene/Lv1_finish1.mp3"}},
        GroupEndCase{"HeartAgain", "heart transplant 1", &Level2::IsAllGameFinished, true, "1", 0,
                     {"0.0 event vantor1.0_core_hearttransplant", "0.0 event vantor1.0_levelfinish",
                      "0.0 body smile", "0.0 fireworks", "0.0 sound Sounds/Public/leveldone.mp3", "1.0 room 19",
                      "1.0 sound Sounds/LevelScene/Lv1_finish1.mp3"}},
        GroupEndCase{"HeartSkipped", "heart transplant 1", &Level2::IsAllGameFinished, false, "0", 0,
                     {"0.0 event vantor1.0_core_hearttransplant", "1.0 room 19",
                      "1.0 sound Sounds/LevelScene/Lv1_finish1.mp3"}},
        GroupEndCase{"ChestFirstCompletion", "chest surgery 1", &Level1::IsAllGameFinished, true, "1", 2,
                     {"0.0 event vantor1.0_core_chestsurgery", "0.0 store coins 500",
                      "0.0 event vantor1.0_levelfinish", "0.0 body smile", "0.0 fireworks",
                      "0.0 sound Sounds/Public/leveldone.mp3", "1.0 room 18",
                      "1.0 sound Sounds/LevelScene/Lv2_finish1.mp3"}},
        // The knee and the dental surgery celebrate after 0.1 s and leave when the movement ends.
        GroupEndCase{"KneeFirstCompletion", "knee surgery 1", &Level3::IsAllGameFinished, true, "2", 3,
                     {"0.0 event vantor1.0_core_kneesurgery2", "0.0 store coins 1000",
                      "0.1 event vantor1.0_levelfinish", "0.1 body smile", "0.1 fireworks",
                      "0.1 sound Sounds/Public/leveldone.mp3", "0.8 room 20",
                      "0.8 sound Sounds/LevelScene/Lv3_finish1.mp3"}},
        GroupEndCase{"KneeSkipped", "knee surgery 1", &Level3::IsAllGameFinished, false, "2", 0,
                     {"0.0 event vantor1.0_core_kneesurgery2", "0.7 room 20",
                      "0.7 sound Sounds/LevelScene/Lv3_finish1.mp3"}},
        GroupEndCase{"DentalFirstCompletion", "dental surgery 1", &Level4::IsAllGameFinished, true, "3", 4,
                     {"0.0 event vantor1.0_core_dentalsurgery", "0.0 store coins 2000",
                      "0.1 event vantor1.0_levelfinish", "0.1 body happy", "0.1 fireworks",
                      "0.1 sound Sounds/Public/leveldone.mp3", "1.1 room 21",
                      "1.1 sound Sounds/LevelScene/Lv4_finish.mp3"}},
        GroupEndCase{"BloodTestFirstCompletion", "blood test 1", &Level5::IsAllGameFinished, true, "4", 5,
                     {"0.0 event vantor1.0_core_bloodtesting", "0.0 store coins 3000",
                      "0.0 event vantor1.0_levelfinish", "0.0 body happy", "0.0 fireworks",
                      "0.0 sound Sounds/Public/leveldone.mp3", "1.0 room 22",
                      "1.0 sound Sounds/LevelScene/Lv5_finish1.mp3"}},
        // The injection pays nothing, whatever the stored progress.
        GroupEndCase{"Injection", "injection 1", &Level6::IsAllGameFinished, true, "5", 0,
                     {"0.0 event vantor1.0_core_injection", "0.0 event vantor1.0_levelfinish", "0.0 body happy",
                      "0.0 fireworks", "0.0 sound Sounds/Public/leveldone.mp3", "1.0 room 23",
                      "1.0 sound Sounds/LevelScene/Lv6_finish.mp3"}}),
    [](const ::testing::TestParamInfo<GroupEndCase>& info) { return std::string(info.param.name); });

}  // namespace
