/*
 * Checks the sound facade against virtual time: a test asks AudioHelper for sounds, steps the
 * director's clock and compares the calls that reached AudioEngine with the expected ones. An
 * observer set by the fixture records those calls in heard together with the director's total
 * time, and the small helpers filter that record. The facade is a singleton built on first use and
 * reads the stored volumes then, so a test that prepares volumes must store them before it calls
 * audio(), or destroy the facade first.
 */
#include "app/AudioHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/DataHelper.h"
#include "app/StoredKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"
#include "libs/qel_extends/QZUserDefault.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/EngineTest.h"

using engine::AudioCall;
using engine::AudioEngine;

namespace {

// One engine call as the observer saw it, with t in seconds of virtual time.
struct Heard {
    double t;
    std::string op;
    std::string file;
};

class AudioHelperTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base SetUp because the lambda reads the director's clock. It captures
        // this, so TearDown has to take it away before the fixture dies.
        AudioEngine::setCallObserver([this](const AudioCall& c) {
            heard.push_back({director()->getTotalTime(), c.op, c.file});
        });
    }
    void TearDown() override {
        // The facade stores its volumes while it is being destroyed, so it goes first, ahead of
        // the settings store and the base fixture.
        AudioHelper::destroy();
        AudioEngine::setCallObserver(nullptr);
        namespaceQZ::QZUserDefault::destroy();
        EngineTest::TearDown();
    }
    AudioHelper* audio() { return AudioHelper::getInstance(); }

    // Virtual times at which the file was played as an effect.
    std::vector<double> playsOf(const std::string& file) const {
        std::vector<double> times;
        for (const auto& h : heard)
            if (h.op == "playEffect" && h.file == file) times.push_back(h.t);
        return times;
    }
    // Counts calls by name alone, whatever their file; the comparison adds 0 or 1.
    int count(const std::string& op) const {
        int n = 0;
        for (const auto& h : heard) n += h.op == op;
        return n;
    }
    // Each heard time is within one frame of the expected one.
    static void expectTimes(const std::vector<double>& got, const std::vector<double>& want) {
        // The sizes must match before the loop may index want. A failure here leaves only this
        // helper, and the calling test goes on.
        ASSERT_EQ(got.size(), want.size()) << testing::PrintToString(got);
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], kFrame * 1.01) << "play " << i;
    }
    // Timers are looked up by key and target, and the target is the current facade. Calling this
    // after destroy() would build a new one.
    bool scheduled(const char* key) {
        return director()->getScheduler()->isScheduled(key, AudioHelper::getInstance());
    }

    // As a member it exists before SetUp and outlasts TearDown, so volumes stored at destruction
    // still have their folder.
    clinic_test::WritableDir dir;
    std::vector<Heard> heard;
};

}  // namespace

TEST_F(AudioHelperTest, VolumesAreReadAtCreationAndStoredAtChangeAndDestruction) {
    EXPECT_EQ(audio()->getMusicVolume(), 1.0f);  // fresh installation
    EXPECT_EQ(AudioEngine::getMusicVolume(), 1.0f);
    // Volumes are read only at creation, so the facade must go before the values stored below can
    // take effect.
    AudioHelper::destroy();

    DataHelper::getInstance()->setFloat(StoredKeys::kMusicVolume, 0.25f);
    DataHelper::getInstance()->setFloat(StoredKeys::kEffectsVolume, 0.5f);
    EXPECT_EQ(audio()->getMusicVolume(), 0.25f);
    EXPECT_EQ(audio()->getSoundVolume(), 0.5f);
    EXPECT_EQ(AudioEngine::getMusicVolume(), 0.25f);
    EXPECT_EQ(AudioEngine::getEffectsVolume(), 0.5f);

    audio()->changeSoundVolume(0.75f);
    EXPECT_EQ(DataHelper::getInstance()->getFloat(StoredKeys::kEffectsVolume, 1), 0.75f);
    EXPECT_EQ(AudioEngine::getEffectsVolume(), 0.75f);
    audio()->reset();
    EXPECT_EQ(DataHelper::getInstance()->getFloat(StoredKeys::kMusicVolume, 0), 1.0f);

    audio()->changeMusicVolume(0.125f);
    DataHelper::getInstance()->setFloat(StoredKeys::kMusicVolume, 0.9f);  // overwritten at destruction
    AudioHelper::destroy();
    EXPECT_EQ(DataHelper::getInstance()->getFloat(StoredKeys::kMusicVolume, 0), 0.125f);
}

TEST_F(AudioHelperTest, StoredVolumesOutsideZeroToOneReadAsTheNearestEndWithALine) {
    std::vector<std::string> logs;
    // The sink writes into a local vector, so it is removed before that vector goes out of scope.
    const int sink = engine::Log::addSink([&](const engine::LogLine& l) { logs.push_back(l.text); });
    DataHelper::getInstance()->setFloat(StoredKeys::kMusicVolume, 5.0f);
    DataHelper::getInstance()->setFloat(StoredKeys::kEffectsVolume, -0.5f);
    EXPECT_EQ(audio()->getMusicVolume(), 1.0f);
    EXPECT_EQ(audio()->getSoundVolume(), 0.0f);
    engine::Log::removeSink(sink);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "stored value 5 of QZKMOLUME is outside 0 to 1; 1 is used"),
              logs.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "stored value -0.5 of QZKSOLUME is outside 0 to 1; 0 is used"),
              logs.end());
    // The value in use is what gets stored at destruction, so the 5 in the store is replaced by 1.
    AudioHelper::destroy();
    EXPECT_EQ(DataHelper::getInstance()->getFloat(StoredKeys::kMusicVolume, 0), 1.0f);
}

TEST_F(AudioHelperTest, MutedEffectsPlayNothingButTheSequenceKeepsItsTime) {
    audio()->changeSoundVolume(0.f);
    EXPECT_EQ(audio()->playSound("Sounds/a.mp3"), 0u);
    EXPECT_EQ(count("playEffect"), 0);

    int ended = 0;
    double endedAt = -1;
    audio()->setSoundsEndCallback([&] {
        ++ended;
        endedAt = director()->getTotalTime();
    });
    // Silent entries still take their delays: 0.5 + 0.5 puts the end callback at 1.0.
    audio()->playSounds({{"Sounds/a.mp3", 0.5f}, {"Sounds/b.mp3", 0.5f}});
    step(2.0);
    EXPECT_EQ(count("playEffect"), 0);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(endedAt, 1.0, kFrame * 1.01);
    EXPECT_FALSE(scheduled(AudioHelper::kSequenceKey));

    audio()->changeSoundVolume(1.f);
    EXPECT_NE(audio()->playSound("Sounds/a.mp3", true), 0u);
    EXPECT_TRUE(heard.back().op == "playEffect");
}

TEST_F(AudioHelperTest, MusicIsNotRestartedWhileItPlays) {
    audio()->playMusic("Sounds/bg.mp3", true);
    // The same file is already playing, so the request is dropped, and the different loop flag
    // doesn't change that.
    audio()->playMusic("Sounds/bg.mp3", false);
    EXPECT_EQ(count("playMusic"), 1);
    EXPECT_EQ(count("stopMusic"), 0);

    AudioEngine::stopMusic();  // stopped behind the facade's back
    audio()->playMusic("Sounds/bg.mp3", true);
    EXPECT_EQ(count("playMusic"), 2);
    // The one stop counted is the direct engine call above.
    EXPECT_EQ(count("stopMusic"), 1);  // started again without a stop of its own

    audio()->playMusic("Sounds/other.mp3", true);
    ASSERT_GE(heard.size(), 2u);
    // A change of file stops the old music first, so the last two calls are the stop and the new
    // play.
    EXPECT_EQ(heard[heard.size() - 2].op, "stopMusic");
    EXPECT_EQ(heard.back().file, "Sounds/other.mp3");

    audio()->stopMusic();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    audio()->playMusic("Sounds/other.mp3", true);
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
}

TEST_F(AudioHelperTest, MutedMusicStopsWhatPlaysAndStartsNothing) {
    audio()->playMusic("Sounds/bg.mp3", true);
    audio()->changeMusicVolume(0.f);
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    // Forgets the first play, so the count below covers only what is asked for while muted.
    heard.clear();
    audio()->playMusic("Sounds/level.mp3", true);
    EXPECT_EQ(count("playMusic"), 0);

    audio()->changeMusicVolume(1.f);  // raising the volume restarts nothing
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    audio()->playMusic("Sounds/level.mp3", true);
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    EXPECT_EQ(AudioEngine::getCurrentMusic(), "Sounds/level.mp3");
}

TEST_F(AudioHelperTest, LoopSoundPlaysNowThenAtEachTickWhileRepeatsLast) {
    audio()->playLoopSound("Sounds/rub.mp3", 1.5f, 2);
    step(6.0);
    // Two repeats follow the play at 0, at 1.5 and 3.0. The ticks at 4.5 and 6.0 find none left.
    expectTimes(playsOf("Sounds/rub.mp3"), {0.0, 1.5, 3.0});
    EXPECT_TRUE(scheduled(AudioHelper::kLoopKey));  // exhausted, still ticking, silent

    audio()->stopLoopSound();
    EXPECT_FALSE(scheduled(AudioHelper::kLoopKey));
    step(3.0);
    EXPECT_EQ(playsOf("Sounds/rub.mp3").size(), 3u);
}

TEST_F(AudioHelperTest, LoopSoundAskedAgainRearmsTheRepeatsAndKeepsThePhase) {
    audio()->playLoopSound("Sounds/rub.mp3", 1.5f, 2);
    step(2.0);
    audio()->playLoopSound("Sounds/rub.mp3", 1.5f, 2);  // nothing plays now
    step(5.0);
    // By 2.0 the tick at 1.5 has used one repeat. Asking again sets the count back to two, spent
    // at 3.0 and 4.5. A restarted timer would have played at 3.5 instead.
    expectTimes(playsOf("Sounds/rub.mp3"), {0.0, 1.5, 3.0, 4.5});
}

TEST_F(AudioHelperTest, AnotherLoopFileEndsTheOldLoopAndWaitsForItsOwnTick) {
    audio()->playLoopSound("Sounds/f.mp3", 1.5f, 2);
    step(0.5);
    audio()->playLoopSound("Sounds/g.mp3", 1.5f, 2);
    step(6.0);
    expectTimes(playsOf("Sounds/f.mp3"), {0.0});
    // The second file is asked for at 0.5 and gets no immediate play: its ticks come 1.5 apart, at
    // 2.0 and 3.5, and use up both repeats.
    expectTimes(playsOf("Sounds/g.mp3"), {2.0, 3.5});
}

TEST_F(AudioHelperTest, MutedLoopTicksUseTheirRepeats) {
    audio()->changeSoundVolume(0.f);
    audio()->playLoopSound("Sounds/rub.mp3", 1.f, 2);
    step(1.5);
    audio()->changeSoundVolume(1.f);
    step(3.0);
    // The play at 0 and the tick at 1.0 are muted, yet that tick uses a repeat. One is left for
    // 2.0, after the volume returns at 1.5, and 3.0 stays silent.
    expectTimes(playsOf("Sounds/rub.mp3"), {2.0});
}

TEST_F(AudioHelperTest, SequencePlaysEachEntryAfterTheEarlierDelays) {
    int ended = 0;
    double endedAt = -1;
    audio()->setSoundsEndCallback([&] {
        ++ended;
        endedAt = director()->getTotalTime();
    });
    // A delay is the wait after its entry, and an empty file name is a pure pause. So b starts at
    // 1.0 + 0.5 = 1.5, the appended c at 1.5 + 0.2 = 1.7, and the end comes at 1.7 + 0.3 = 2.0.
    audio()->playSounds({{"Sounds/a.mp3", 1.0f}, {"", 0.5f}, {"Sounds/b.mp3", 0.2f}});
    step(0.75);
    audio()->playSounds({{"Sounds/c.mp3", 0.3f}});  // appended to the running sequence
    step(3.0);
    expectTimes(playsOf("Sounds/a.mp3"), {0.0});
    expectTimes(playsOf("Sounds/b.mp3"), {1.5});
    expectTimes(playsOf("Sounds/c.mp3"), {1.7});
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(endedAt, 2.0, kFrame * 1.01);
}

TEST_F(AudioHelperTest, EmptySequenceWhileIdleRunsTheEndCallbackAtOnceAndOnce) {
    int ended = 0;
    audio()->setSoundsEndCallback([&] { ++ended; });
    audio()->playSounds({});
    EXPECT_EQ(ended, 1);
    audio()->playSounds({});
    // The first run used the callback up, so a second empty sequence finds none to call.
    EXPECT_EQ(ended, 1);
}

TEST_F(AudioHelperTest, EndCallbackMayChainTheNextSequence) {
    std::vector<std::string> order;
    audio()->setSoundsEndCallback([&] {
        order.push_back("first end");
        // A callback set from inside the running one must survive its return. The chained sequence
        // starts at 0.5, when the first ends, and its own end at 1.0 calls the new callback.
        audio()->setSoundsEndCallback([&] { order.push_back("second end"); });
        audio()->playSounds({{"Sounds/next.mp3", 0.5f}});
    });
    audio()->playSounds({{"Sounds/a.mp3", 0.5f}});
    step(2.0);
    EXPECT_EQ(order, (std::vector<std::string>{"first end", "second end"}));
    expectTimes(playsOf("Sounds/next.mp3"), {0.5});
}

TEST_F(AudioHelperTest, StopSoundsKeepsTheEndCallbackForTheNextSequence) {
    int ended = 0;
    audio()->setSoundsEndCallback([&] { ++ended; });
    audio()->playSounds({{"Sounds/a.mp3", 1.0f}, {"Sounds/b.mp3", 1.0f}});
    // The latest engine call is the play of a.mp3, and its id is kept to prove that stopSounds()
    // stops that very effect.
    unsigned id = heard.empty() ? 0 : AudioEngine::calls().back().id;
    step(0.5);
    audio()->stopSounds();
    EXPECT_EQ(heard.back().op, "stopEffect");
    EXPECT_EQ(AudioEngine::calls().back().id, id);
    EXPECT_FALSE(scheduled(AudioHelper::kSequenceKey));
    step(3.0);
    EXPECT_TRUE(playsOf("Sounds/b.mp3").empty());
    // Stopping is not ending: the callback isn't run here but stays set, and the sequence below
    // triggers it.
    EXPECT_EQ(ended, 0);

    audio()->playSounds({{"Sounds/c.mp3", 0.25f}});
    step(1.0);
    EXPECT_EQ(ended, 1);
}

TEST_F(AudioHelperTest, StopAllSoundStopsEffectsSequenceAndLoopButNotMusic) {
    audio()->playMusic("Sounds/bg.mp3", true);
    unsigned looping = audio()->playSound("Sounds/engine.mp3", true);
    audio()->playLoopSound("Sounds/rub.mp3", 1.f, 5);
    audio()->playSounds({{"Sounds/a.mp3", 1.0f}, {"Sounds/b.mp3", 1.0f}});
    audio()->stopAllSound();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(looping));
    EXPECT_FALSE(scheduled(AudioHelper::kLoopKey));
    EXPECT_FALSE(scheduled(AudioHelper::kSequenceKey));
    step(4.0);
    // Only the immediate play at 0 is on record; the five repeats were cancelled with the timer.
    EXPECT_EQ(playsOf("Sounds/rub.mp3").size(), 1u);
    EXPECT_TRUE(playsOf("Sounds/b.mp3").empty());
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
}

TEST_F(AudioHelperTest, DestroyCancelsItsTimers) {
    audio()->playLoopSound("Sounds/rub.mp3", 1.f, 5);
    audio()->playSounds({{"Sounds/a.mp3", 1.0f}, {"Sounds/b.mp3", 1.0f}});
    AudioHelper::destroy();
    // Three seconds cover the times when the loop would have ticked and b.mp3 would have started,
    // had their timers outlived the facade.
    step(3.0);  // nothing reaches the deleted facade
    EXPECT_EQ(playsOf("Sounds/rub.mp3").size(), 1u);
    EXPECT_TRUE(playsOf("Sounds/b.mp3").empty());
}
