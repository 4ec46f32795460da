/*
 * Checks AudioEngine from two sides: the record it keeps of the calls made to it, and the calls it
 * hands on to a backend. A sound name is looked up as a file, and the path found goes to the
 * backend, while the record keeps both the name and the path. The engine is reached through static
 * calls and its state outlives a test, so the fixture resets it before and after each one. The
 * later tests add a temporary folder of sound files, a log sink and a backend that writes each
 * call down as a string.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

using engine::AudioCall;
using engine::AudioEngine;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::reset(); }
    void TearDown() override {
        // The observer goes before the reset because its lambda refers to locals of a test that
        // has already ended.
        AudioEngine::setCallObserver(nullptr);
        AudioEngine::reset();
    }
    // Reduces the record to the operation names in call order, for tests that do not care about
    // the arguments.
    static std::vector<std::string> ops() {
        std::vector<std::string> out;
        for (const auto& c : AudioEngine::calls()) out.push_back(c.op);
        return out;
    }
};

}  // namespace

TEST_F(AudioEngineTest, EffectsGetFreshNonZeroIdsAndAreRecorded) {
    unsigned a = AudioEngine::playEffect("Sounds/missing.mp3");  // no such file: still an id
    // Of the three trailing numbers it is the last, 0.5, that the record stores as its value. The
    // call above leaves it out and is recorded with 1.
    unsigned b = AudioEngine::playEffect("Sounds/loop.mp3", true, 1.f, 0.f, 0.5f);
    // An empty name gets id 0, which no real effect has, but the call is still recorded, so the
    // record holds three entries.
    unsigned none = AudioEngine::playEffect("");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    EXPECT_EQ(none, 0u);

    auto calls = AudioEngine::calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "playEffect");
    EXPECT_EQ(calls[0].file, "Sounds/missing.mp3");
    EXPECT_FALSE(calls[0].loop);
    EXPECT_EQ(calls[0].id, a);
    EXPECT_EQ(calls[0].value, 1.f);
    EXPECT_TRUE(calls[1].loop);
    EXPECT_EQ(calls[1].value, 0.5f);
    EXPECT_EQ(calls[2].id, 0u);
}

TEST_F(AudioEngineTest, EffectStateFollowsStopPauseAndResume) {
    unsigned a = AudioEngine::playEffect("a.mp3");
    unsigned b = AudioEngine::playEffect("b.mp3", true);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(a));
    AudioEngine::pauseEffect(a);
    EXPECT_FALSE(AudioEngine::isEffectPlaying(a));
    AudioEngine::resumeEffect(a);
    EXPECT_TRUE(AudioEngine::isEffectPlaying(a));
    AudioEngine::stopEffect(a);
    AudioEngine::resumeEffect(a);  // a stopped effect does not come back
    EXPECT_FALSE(AudioEngine::isEffectPlaying(a));
    // Only b is still active at this point, so the calls for all effects are judged by b alone.
    AudioEngine::pauseAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(b));
    AudioEngine::resumeAllEffects();
    EXPECT_TRUE(AudioEngine::isEffectPlaying(b));
    AudioEngine::stopAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(b));
    AudioEngine::stopEffect(12345);  // unknown ids are harmless
    // The call is recorded with the id as given, even though no effect has it.
    EXPECT_EQ(AudioEngine::calls().back().id, 12345u);
}

TEST_F(AudioEngineTest, ManyOneShotEffectsKeepALoopingOneTracked) {
    unsigned loop = AudioEngine::playEffect("loop.mp3", true);
    unsigned last = 0;
    // However many one-shots are started, the looping effect and the newest one must stay known as
    // playing. Nothing is claimed about the ticks in between.
    for (int i = 0; i < 5000; ++i) last = AudioEngine::playEffect("tick.mp3");
    EXPECT_TRUE(AudioEngine::isEffectPlaying(loop));
    EXPECT_TRUE(AudioEngine::isEffectPlaying(last));
}

TEST_F(AudioEngineTest, MusicChannelStates) {
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    AudioEngine::playMusic("Sounds/bg.mp3", true);
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::pauseMusic();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    AudioEngine::resumeMusic();
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::stopMusic();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    EXPECT_EQ(AudioEngine::getCurrentMusic(), "Sounds/bg.mp3");  // data kept
    AudioEngine::resumeMusic();                                  // resume does not restart a stopped track
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    // With true the track name is dropped as well. The plain stop above leaves it readable.
    AudioEngine::stopMusic(true);
    EXPECT_EQ(AudioEngine::getCurrentMusic(), "");

    // Queries leave no entry in the record, but the resume that had no effect does.
    EXPECT_EQ(ops(), (std::vector<std::string>{"playMusic", "pauseMusic", "resumeMusic", "stopMusic",
                                               "resumeMusic", "stopMusic"}));
    // The release flag is recorded as a number, 1 for true.
    EXPECT_EQ(AudioEngine::calls().back().value, 1.f);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndRecorded) {
    // Volumes are held in the range 0 to 1: 1.5 becomes 1, -1 becomes 0, and 0.25 further down
    // passes unchanged.
    AudioEngine::setMusicVolume(1.5f);
    AudioEngine::setEffectsVolume(-1.f);
    EXPECT_EQ(AudioEngine::getMusicVolume(), 1.f);
    EXPECT_EQ(AudioEngine::getEffectsVolume(), 0.f);
    AudioEngine::setEffectsVolume(0.25f);
    EXPECT_EQ(AudioEngine::calls().back().op, "setEffectsVolume");
    EXPECT_EQ(AudioEngine::calls().back().value, 0.25f);
}

TEST_F(AudioEngineTest, ObserverSeesEachCallAndMayCallBackIn) {
    std::vector<AudioCall> seen;
    AudioEngine::setCallObserver([&](const AudioCall& c) {
        seen.push_back(c);
        // The query has to return while the engine is still in the middle of a call. It is not
        // reported to the observer either, or seen would grow past three.
        AudioEngine::isMusicPlaying();  // no deadlock
    });
    AudioEngine::preloadEffect("a.mp3");
    AudioEngine::unloadEffect("a.mp3");
    AudioEngine::preloadMusic("m.mp3");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].op, "preloadMusic");
    EXPECT_EQ(seen[2].file, "m.mp3");

    // Clearing the record neither removes the observer nor counts as a call to report, so the
    // fourth entry is the effect played next.
    AudioEngine::clearCalls();
    EXPECT_TRUE(AudioEngine::calls().empty());
    AudioEngine::playEffect("x.mp3");
    EXPECT_EQ(seen.size(), 4u);
}

namespace {

// Sound files in a folder of their own, searched before the asset pack.
class AudioFilesTest : public AudioEngineTest {
protected:
    void SetUp() override {
        AudioEngineTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        m_dir = ::testing::TempDir() + "audio-files-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(m_dir + "Sounds");
        // The files hold four bytes and no sound, which is enough for looking up paths. The set
        // includes a name with two extensions and names with only one.
        for (const char* name : {"Sounds/chime.wav", "Sounds/real.mp3", "Sounds/both.mp3", "Sounds/both.wav",
                                 "Sounds/vorbis.ogg"})
            std::ofstream(m_dir + name) << "RIFF";
        // The paths are saved before the folder is added, so that TearDown can put back the list
        // without it.
        m_paths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(m_dir, true);
        // The sink captures this fixture, so it has to be removed before the fixture goes away.
        m_sink = engine::Log::addSink([this](const engine::LogLine& line) { m_logs.push_back(line.text); });
    }
    void TearDown() override {
        // With the sink gone first, lines logged by the rest of the teardown are not collected.
        // The search paths are restored before the folder they name is deleted.
        engine::Log::removeSink(m_sink);
        AudioEngine::setBackend(nullptr);
        engine::FileUtils::getInstance()->setSearchPaths(m_paths);
        std::filesystem::remove_all(m_dir);
        AudioEngineTest::TearDown();
    }
    std::size_t logsWith(const std::string& text) const {
        std::size_t n = 0;
        // Adds 1 for a line that contains the text, however often it occurs in that line, so the
        // result is a number of lines.
        for (const auto& l : m_logs) n += l.find(text) != std::string::npos;
        return n;
    }

    std::string m_dir;
    std::vector<std::string> m_paths;
    std::vector<std::string> m_logs;
    int m_sink = 0;
};

// Records what reaches the backend.
class FakeBackend : public engine::AudioBackend {
public:
    // Keeps a reference to the caller's vector. The engine owns the backend once it is installed,
    // and the test goes on reading the calls from its own vector.
    explicit FakeBackend(std::vector<std::string>& out) : m_out(out) {}
    void playEffect(unsigned id, const std::string& path, bool loop, float gain) override {
        // Gives, for example, "playEffect 3 <path> loop 0.50". std::to_string writes 0.500000, and
        // its first four characters are two decimals for values below 10.
        m_out.push_back("playEffect " + std::to_string(id) + " " + path + (loop ? " loop" : "") + " " +
                        std::to_string(gain).substr(0, 4));
    }
    void stopEffect(unsigned id) override { m_out.push_back("stopEffect " + std::to_string(id)); }
    void pauseEffect(unsigned id) override { m_out.push_back("pauseEffect " + std::to_string(id)); }
    void resumeEffect(unsigned id) override { m_out.push_back("resumeEffect " + std::to_string(id)); }
    void stopAllEffects() override { m_out.push_back("stopAllEffects"); }
    void pauseAllEffects() override { m_out.push_back("pauseAllEffects"); }
    void resumeAllEffects() override { m_out.push_back("resumeAllEffects"); }
    void preloadEffect(const std::string& path) override { m_out.push_back("preloadEffect " + path); }
    void unloadEffect(const std::string& path) override { m_out.push_back("unloadEffect " + path); }
    void setEffectsVolume(float v) override {
        m_out.push_back("effectsVolume " + std::to_string(v).substr(0, 4));
    }
    void playMusic(const std::string& path, bool loop) override {
        m_out.push_back("playMusic " + path + (loop ? " loop" : ""));
    }
    // The flag becomes part of the text, so a plain stop and a releasing one can be told apart.
    void stopMusic(bool release) override { m_out.push_back(release ? "stopMusic release" : "stopMusic"); }
    void pauseMusic() override { m_out.push_back("pauseMusic"); }
    void resumeMusic() override { m_out.push_back("resumeMusic"); }
    void preloadMusic(const std::string& path) override { m_out.push_back("preloadMusic " + path); }
    void setMusicVolume(float v) override {
        m_out.push_back("musicVolume " + std::to_string(v).substr(0, 4));
    }

private:
    std::vector<std::string>& m_out;
};

}  // namespace

// A name that exists as it stands is used unchanged. Otherwise the extension gives way to one that
// exists: chime.mp3 leads to chime.wav and vorbis.mp3 to vorbis.ogg.
TEST_F(AudioFilesTest, NamesMapToThePackFileThenTheGeneratedWavThenOgg) {
    struct Case {
        const char* name;
        const char* found;  // relative to the folder; empty: none
    } cases[] = {
        {"Sounds/chime.mp3", "Sounds/chime.wav"},  // generated stand-in
        {"Sounds/real.mp3", "Sounds/real.mp3"},    // the pack's own file
        {"Sounds/both.mp3", "Sounds/both.mp3"},    // the pack's file wins over a stand-in
        {"Sounds/vorbis.mp3", "Sounds/vorbis.ogg"},
        {"Sounds/chime", "Sounds/chime.wav"},
        {"Sounds/gone.mp3", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // An empty second column must stay empty and not turn into the bare folder, so its first
        // character is tested before the folder is put in front.
        std::string expected = *c.found ? m_dir + c.found : "";
        EXPECT_EQ(AudioEngine::soundFilePath(c.name), expected) << c.name;
    }
    AudioEngine::playEffect("Sounds/chime.mp3");
    AudioEngine::playMusic("Sounds/real.mp3");
    auto calls = AudioEngine::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].file, "Sounds/chime.mp3");  // the record keeps the name the game asked for
    EXPECT_EQ(calls[0].path, m_dir + "Sounds/chime.wav");
    EXPECT_EQ(calls[1].path, m_dir + "Sounds/real.mp3");
}

TEST_F(AudioFilesTest, AMissingFileIsLoggedOncePlaysNothingAndStillGetsAnId) {
    std::vector<std::string> played;
    AudioEngine::setBackend(std::make_unique<FakeBackend>(played));
    // Installing a backend sends it the stored volumes at once. They are dropped here so that the
    // list shows only what the sounds cause.
    played.clear();
    unsigned a = AudioEngine::playEffect("Sounds/gone.mp3");
    unsigned b = AudioEngine::playEffect("Sounds/gone.mp3");
    AudioEngine::preloadEffect("Sounds/gone.mp3");
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    // Whether an effect counts as playing is the engine's own bookkeeping and does not depend on a
    // file being found.
    EXPECT_TRUE(AudioEngine::isEffectPlaying(a));
    // Two plays and one preload of the same missing name give a single line, so the engine
    // remembers which names it has reported.
    EXPECT_EQ(logsWith("audio: no sound file for \"Sounds/gone.mp3\"; it plays nothing"), 1u);
    // None of the three calls reached the backend, although all three are in the record.
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(AudioEngine::calls().size(), 3u);
    EXPECT_EQ(AudioEngine::calls()[0].path, "");

    // Missing music silences the channel rather than leaving the old track on.
    AudioEngine::playMusic("Sounds/real.mp3", true);
    // The backend gets a stop in place of a play. The engine still names the missing track as the
    // current one.
    AudioEngine::playMusic("Sounds/gone2.mp3", true);
    EXPECT_EQ(played, (std::vector<std::string>{"playMusic " + m_dir + "Sounds/real.mp3 loop", "stopMusic"}));
    EXPECT_EQ(AudioEngine::getCurrentMusic(), "Sounds/gone2.mp3");
    EXPECT_EQ(logsWith("\"Sounds/gone2.mp3\""), 1u);

    // After a reset the name is reported again.
    AudioEngine::reset();
    // The count rises from 1 to 2 because the reset also forgot the reported names. Without it
    // this play would add no line.
    AudioEngine::playEffect("Sounds/gone.mp3");
    EXPECT_EQ(logsWith("audio: no sound file for \"Sounds/gone.mp3\""), 2u);
}

TEST_F(AudioFilesTest, TheBackendGetsEveryPlayableCallWithTheVolumes) {
    AudioEngine::setMusicVolume(0.4f);
    AudioEngine::setEffectsVolume(0.7f);
    std::vector<std::string> played;
    AudioEngine::setBackend(std::make_unique<FakeBackend>(played));
    // The stored volumes reach a backend installed later.
    EXPECT_EQ(played, (std::vector<std::string>{"effectsVolume 0.70", "musicVolume 0.40"}));
    played.clear();
    // The effect's own gain of 0.5 reaches the backend as it is, not multiplied by the effects
    // volume: the expected text says 0.50 and not 0.35.
    unsigned id = AudioEngine::playEffect("Sounds/chime.mp3", true, 1.f, 0.f, 0.5f);
    AudioEngine::pauseEffect(id);
    AudioEngine::resumeEffect(id);
    AudioEngine::stopEffect(id);
    // The backend sees the volume after clamping, so 2 arrives as 1.00.
    AudioEngine::setEffectsVolume(2.f);
    AudioEngine::setMusicVolume(0.f);
    AudioEngine::playMusic("Sounds/both.mp3", false);
    AudioEngine::pauseMusic();
    AudioEngine::resumeMusic();
    AudioEngine::stopMusic();
    // An empty name has nothing to play, so the expected list ends with the stopMusic before it.
    AudioEngine::playEffect("");
    const std::string wav = m_dir + "Sounds/chime.wav";
    EXPECT_EQ(played, (std::vector<std::string>{
                          "playEffect " + std::to_string(id) + " " + wav + " loop 0.50",
                          "pauseEffect " + std::to_string(id),
                          "resumeEffect " + std::to_string(id),
                          "stopEffect " + std::to_string(id),
                          "effectsVolume 1.00",
                          "musicVolume 0.00",
                          "playMusic " + m_dir + "Sounds/both.mp3",
                          "pauseMusic",
                          "resumeMusic",
                          "stopMusic",
                      }));
}
