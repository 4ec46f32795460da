#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

using engine::AudioCall;
using engine::AudioEngine;

namespace {

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::reset(); }
    void TearDown() override {
        AudioEngine::setCallObserver(nullptr);
        AudioEngine::reset();
    }
    static std::vector<std::string> ops() {
        std::vector<std::string> out;
        for (const auto& c : AudioEngine::calls()) out.push_back(c.op);
        return out;
    }
};

}  // namespace

TEST_F(AudioEngineTest, EffectsGetFreshNonZeroIdsAndAreRecorded) {
    unsigned a = AudioEngine::playEffect("Sounds/missing.mp3");  // no such file: still an id
    unsigned b = AudioEngine::playEffect("Sounds/loop.mp3", true, 1.f, 0.f, 0.5f);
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
    AudioEngine::pauseAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(b));
    AudioEngine::resumeAllEffects();
    EXPECT_TRUE(AudioEngine::isEffectPlaying(b));
    AudioEngine::stopAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPlaying(b));
    AudioEngine::stopEffect(12345);  // unknown ids are harmless
    EXPECT_EQ(AudioEngine::calls().back().id, 12345u);
}

TEST_F(AudioEngineTest, ManyOneShotEffectsKeepALoopingOneTracked) {
    unsigned loop = AudioEngine::playEffect("loop.mp3", true);
    unsigned last = 0;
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
    AudioEngine::resumeMusic();  // resume does not restart a stopped track
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    AudioEngine::stopMusic(true);
    EXPECT_EQ(AudioEngine::getCurrentMusic(), "");

    EXPECT_EQ(ops(), (std::vector<std::string>{"playMusic", "pauseMusic", "resumeMusic", "stopMusic", "resumeMusic",
                                               "stopMusic"}));
    EXPECT_EQ(AudioEngine::calls().back().value, 1.f);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndRecorded) {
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
        AudioEngine::isMusicPlaying();  // no deadlock
    });
    AudioEngine::preloadEffect("a.mp3");
    AudioEngine::unloadEffect("a.mp3");
    AudioEngine::preloadMusic("m.mp3");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].op, "preloadMusic");
    EXPECT_EQ(seen[2].file, "m.mp3");

    AudioEngine::clearCalls();
    EXPECT_TRUE(AudioEngine::calls().empty());
    AudioEngine::playEffect("x.mp3");
    EXPECT_EQ(seen.size(), 4u);
}
