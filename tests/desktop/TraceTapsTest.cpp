/*
 * Checks that engine activity reaches a trace file of JSON lines, one record per event. Each test
 * installs the taps on an open trace, drives the engine through its public calls, then reads the
 * file back and compares the records. Sounds, UserDefault writes, notifications and log lines are
 * recorded at the call itself, while QZUserDefault changes and the scene name are found by
 * comparison, so they need poll(). The fixture owns the trace and the taps that write to it, and
 * takes the taps out before the engine is torn down.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/Trace.h"
#include "desktop/TraceTaps.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/platform/AndroidLog.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "libs/CFLayer.h"
#include "libs/qel_extends/QZUserDefault.h"
#include "tests/support/EngineTest.h"

namespace {

using nlohmann::json;

// Empty subclasses: the scene record names a layer by its C++ type, so each needs only a type of
// its own.
class Ward : public CFLayer {};
class Notice : public CFLayer {};

class HostTraceTapsTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // QZUserDefault is reached through a shared instance, so it is dropped before and after
        // each test to keep settings from carrying over.
        namespaceQZ::QZUserDefault::destroy();
        m_path = engine::FileUtils::getInstance()->getWritablePath() + "trace.jsonl";
        std::string error;
        // A fatal failure here makes gtest skip the test body, so no test runs against a trace
        // that is not open.
        ASSERT_TRUE(m_trace.open(m_path, error)) << error;
    }
    void TearDown() override {
        // The first test has already uninstalled by now, so uninstall() has to tolerate a second
        // call.
        m_taps.uninstall();
        namespaceQZ::QZUserDefault::destroy();
        EngineTest::TearDown();
    }

    // The records written so far, of one kind (all kinds when empty).
    std::vector<json> records(const std::string& kind = std::string()) {
        // The file is read through a separate stream, so records still buffered in the trace would
        // be missed without this.
        m_trace.flush();
        std::ifstream in(m_path);
        std::vector<json> out;
        for (std::string line; std::getline(in, line);) {
            // parse() throws on a malformed line, which fails the test, so each read also checks
            // that the whole file is valid JSON.
            json record = json::parse(line);
            if (kind.empty() || record["kind"] == kind) out.push_back(record);
        }
        return out;
    }

    std::string m_path;
    desktop::Trace m_trace;
    // Built from m_trace, so it must stay declared after it: members are constructed in order and
    // destroyed in reverse.
    desktop::TraceTaps m_taps{m_trace};
};

TEST_F(HostTraceTapsTest, SoundsStoresNotificationsAndLogLinesAreRecordedAsTheyHappen) {
    m_taps.install();
    m_trace.setTime(2.5);
    engine::AudioEngine::playEffect("Sounds/Public/button.mp3");
    engine::AudioEngine::stopMusic();
    engine::UserDefault::getInstance()->setIntegerForKey("66a1ae14626611cb9fe57d87a353b2ed5f78e9ab", 500);
    engine::NotificationCenter::getInstance()->postNotification("ALL_GAME_END");
    engine::log("tool %s position: %.f, %.f", "saw", 10.0, 20.0);
    __android_log_print(ANDROID_LOG_ERROR, "from jni", "no method %s", "show");

    auto sounds = records("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["operation"], "playEffect");
    EXPECT_EQ(sounds[0]["file"], "Sounds/Public/button.mp3");
    EXPECT_EQ(sounds[0]["t"], 2.5);
    EXPECT_EQ(sounds[1]["operation"], "stopMusic");
    auto stores = records("store");
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0]["store"], "UserDefault");
    EXPECT_EQ(stores[0]["key"], "66a1ae14626611cb9fe57d87a353b2ed5f78e9ab");
    EXPECT_EQ(stores[0]["value"], "500");
    auto notes = records("notification");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]["name"], "ALL_GAME_END");
    auto logs = records("log");
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0]["text"], "tool saw position: 10, 20");
    EXPECT_FALSE(logs[0].contains("tag"));
    EXPECT_EQ(logs[1]["text"], "no method show");
    EXPECT_EQ(logs[1]["tag"], "from jni");

    // Nothing more once the taps are off.
    m_taps.uninstall();
    engine::AudioEngine::playEffect("late.mp3");
    engine::NotificationCenter::getInstance()->postNotification("ALL_GAME_END");
    engine::log("late");
    // Two sounds, one store, one notification and two log lines make 6. There is no scene record
    // because this test never polls.
    EXPECT_EQ(records().size(), 6u);
}

TEST_F(HostTraceTapsTest, XmlSettingsChangesAreRecordedOnceWithTheirKeys) {
    // Stored before the run: not reported.
    namespaceQZ::QZUserDefault::getInstance()->setFloatForKey("QZKMOLUME", 0.5f);
    m_taps.install();
    m_taps.poll();
    EXPECT_TRUE(records("store").empty());

    namespaceQZ::QZUserDefault::getInstance()->setIntegerForKey("053b58aa9e4c",
                                                                3);  // digit-led, as the way-point key
    namespaceQZ::QZUserDefault::getInstance()->setFloatForKey("QZKMOLUME", 0.25f);
    m_taps.poll();
    // The second poll finds both values unchanged and must add nothing, so the count below stays
    // at 2.
    m_taps.poll();
    auto stores = records("store");
    ASSERT_EQ(stores.size(), 2u);
    for (const json& r : stores) EXPECT_EQ(r["store"], "QZUserDefault");
    EXPECT_EQ(stores[0]["key"], "053b58aa9e4c");
    EXPECT_EQ(stores[0]["value"], "3");
    EXPECT_EQ(stores[1]["key"], "QZKMOLUME");
    EXPECT_EQ(stores[1]["value"], "0.250000");

    // The same value again changes nothing; a removed file reports its keys emptied.
    namespaceQZ::QZUserDefault::getInstance()->setIntegerForKey("053b58aa9e4c", 3);
    m_taps.poll();
    EXPECT_EQ(records("store").size(), 2u);
    namespaceQZ::QZUserDefault::reset();
    m_taps.poll();
    // Two keys were stored, so the reset adds two records to the earlier two. Their keys are not
    // checked, only that both values are empty.
    stores = records("store");
    ASSERT_EQ(stores.size(), 4u);
    EXPECT_EQ(stores[2]["value"], "");
    EXPECT_EQ(stores[3]["value"], "");
}

TEST_F(HostTraceTapsTest, SceneRecordNamesTheTopLayerEachTimeItChanges) {
    m_taps.install();
    engine::Scene* scene = engine::Scene::create();
    auto* ward = engine::createWithInit<Ward>();
    scene->addChild(ward);
    runScene(scene);
    m_taps.poll();
    m_taps.poll();
    auto notice = engine::RefPtr<Notice>(engine::createWithInit<Notice>());
    // Notice hangs under ward, not under the scene, so the top layer has to be looked for below
    // the scene's direct children.
    ward->addChild(notice.get(), 200);
    m_taps.poll();
    notice->removeFromParent();
    m_taps.poll();
    // A scene without layers is reported under its own type name.
    runScene(engine::Scene::create());
    m_taps.poll();

    auto scenes = records("scene");
    // Five polls give four records, since the second one sees Ward again.
    ASSERT_EQ(scenes.size(), 4u);
    EXPECT_EQ(scenes[0]["name"], "(anonymous namespace)::Ward");
    EXPECT_EQ(scenes[1]["name"], "(anonymous namespace)::Notice");
    EXPECT_EQ(scenes[2]["name"], "(anonymous namespace)::Ward");
    EXPECT_EQ(scenes[3]["name"], "engine::Scene");
    EXPECT_EQ(m_taps.currentSceneName(), "engine::Scene");
}

}  // namespace
