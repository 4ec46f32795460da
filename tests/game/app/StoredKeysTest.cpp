// Every key the game stores, spelled out: each writer runs on empty stores and its keys must then
// be in the files, letter for letter. The keys are the stored files' format.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AudioHelper.h"
#include "app/DataHelper.h"
#include "screens/HomeScene.h"
#include "screens/StoryScene.h"
#include "engine/storage/UserDefault.h"
#include "libs/qel_extends/QZUserDefault.h"
#include "tests/game/screens/map/MapFixture.h"
#include "tests/game/minigames/MiniFixture.h"
#include "tests/jni/support/JvmTest.h"

namespace {

// Pairs game actions with the key names they must leave behind, and looks for those names in the
// raw text of the two store files. For each writer in the table the test wipes both stores, checks
// that the keys are absent, runs the action and searches again. Reading the files instead of
// asking the stores for a value pins the spelling on disk, not just a matching write and read. The
// writers share one fixture and one process, so the wipe between them keeps one writer's keys from
// satisfying the next one's check.
enum class Store { Engine, Xml };

struct StoredKey {
    const char* key;
    Store store;
};

struct Writer {
    const char* name;
    std::function<void()> run;
    // Keys that must exist after `run`; further keys the action may write are not reported.
    std::vector<StoredKey> keys;
};

// A file that can't be opened gives an empty string, so after a wipe `holds` answers false instead
// of failing. Binary mode leaves the line ends as they are on disk.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class StoredKeysTest : public map_test::MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        ASSERT_TRUE(jvmtest::startStandins());
        // These two are statics that outlive a test, so they are set here rather than inherited
        // from whatever ran before.
        HomeScene::SHOW_CROSS_ADS = false;
        StoryScene::m_pCurrentLayer = 0;
    }

    static void wipeStores() {
        // The path comes from the instance, so it is copied before that instance is destroyed.
        const std::string engineFile = engine::UserDefault::getInstance()->getFilePath();
        engine::UserDefault::destroyInstance();
        std::remove(engineFile.c_str());
        namespaceQZ::QZUserDefault::reset();
        namespaceQZ::QZUserDefault::destroy();
    }

    // Whether the file of `store` holds `key` as a key: a record line of the engine's store, an
    // element of the XML settings file.
    static bool holds(Store store, const std::string& key) {
        if (store == Store::Engine) {
            // The search reads the file directly, so values still held in memory have to be
            // written out first.
            engine::UserDefault::getInstance()->flush();
            // The line break and the tab bound the key on both sides, so a longer key that merely
            // contains this one does not match.
            return fileText(engine::UserDefault::getInstance()->getFilePath()).find("\n" + key + "\t") !=
                   std::string::npos;
        }
        return fileText(namespaceQZ::QZUserDefault::getXMLFilePath()).find("<" + key + ">") !=
               std::string::npos;
    }

    void openHome() {
        runScene(HomeScene::createScene());
        stepFrames(2);
    }

    // A first run of the map: a tap on the first treatment drives the car there and opens its room.
    void enterTheFirstTreatment() {
        // A failed ASSERT leaves only this helper; the test then goes on to the key checks and
        // reports the missing keys as well.
        ASSERT_NE(openMap(), nullptr);
        ASSERT_TRUE(waitIdle());
        tap(buttonPoint(0));
        ASSERT_GT(stepUntilSceneChange(12.0), 0.0);
    }

    // Mini game `index` ends with a first score.
    void finishMiniGame(int index) {
        // With each entry replaced, the index no longer picks a real game: whichever is asked for,
        // the scene should hold a TestGame.
        for (auto& entry : MiniGameLayer::MINI_GAME_CREATOR_LIST) entry = mini_test::createTestGame;
        engine::Scene* scene = MiniGameLayer::createScene(index);
        ASSERT_NE(scene, nullptr);
        runScene(scene);
        mini_test::TestGame* game = nullptr;
        for (engine::Node* child : scene->getChildren())
            if (!game) game = dynamic_cast<mini_test::TestGame*>(child);
        ASSERT_NE(game, nullptr);
        // The stores were wiped just before, so no earlier score competes with this 7.
        game->setScore(7);
        game->finishGame();
    }
};

TEST_F(StoredKeysTest, EachWriterStoresItsKeysLetterForLetter) {
    const std::vector<Writer> writers = {
        {"the start screen's first run",
         [this] { openHome(); },
         {{"bc287d3f869ae523b1363bff62ad668c127ddaaf", Store::Engine},
          {"b5471e1817272e5760a6fb16da0c99fe5fc96385", Store::Engine},
          {"66a1ae14626611cb9fe57d87a353b2ed5f78e9ab", Store::Engine},
          {"a8dcdad438cf0441af5fc0ecf5f4248d77ebdf23", Store::Engine},
          {"599e134cea1e509ffef2443bc8da492dcf2b4eb4", Store::Engine}}},
        {"the map's first entry into a treatment",
         [this] { enterTheFirstTreatment(); },
         {{"83218d08213a162e5a3cdef857c503f77db2aca3", Store::Engine},
          {"053b58aa1499385e0b4c5e11164fe2b898672112", Store::Xml}}},
        {"the end of mini game 0", [this] { finishMiniGame(0); }, {{"cfb9ec3c7730", Store::Engine}}},
        {"the end of mini game 1", [this] { finishMiniGame(1); }, {{"cfb9ec3c7731", Store::Engine}}},
        {"the end of mini game 2", [this] { finishMiniGame(2); }, {{"cfb9ec3c7732", Store::Engine}}},
        {"the end of mini game 3", [this] { finishMiniGame(3); }, {{"cfb9ec3c7733", Store::Engine}}},
        {"the music volume",
         [] { AudioHelper::getInstance()->changeMusicVolume(0.5f); },
         {{"QZKMOLUME", Store::Xml}}},
        {"the effects volume",
         [] { AudioHelper::getInstance()->changeSoundVolume(0.5f); },
         {{"QZKSOLUME", Store::Xml}}},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        wipeStores();
        // Proves that a key found later comes from this writer. A leftover key ends the whole test
        // here, while the EXPECT after the run lists each missing key and lets the next writer go
        // on.
        for (const StoredKey& k : w.keys) ASSERT_FALSE(holds(k.store, k.key)) << k.key;
        w.run();
        for (const StoredKey& k : w.keys) EXPECT_TRUE(holds(k.store, k.key)) << k.key;
    }
}

}  // namespace
