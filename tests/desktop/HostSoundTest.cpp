// The window's sound, written to a file by SDL's "disk" audio driver under Xvfb.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/desktop/HostRunSupport.h"

namespace {

using hostrun::find;
using hostrun::HostRunner;
using hostrun::RunResult;

// The mixer's output: 44100 frames a second of two 16-bit samples.
constexpr double kBytesPerSecond = 44100.0 * 4.0;

std::vector<std::int16_t> readSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

int peak(const std::vector<std::int16_t>& s, double from, double to) {
    auto index = [&](double t) {
        return std::min(s.size(), static_cast<std::size_t>(std::max(0.0, t) * kBytesPerSecond / 2.0));
    };
    int best = 0;
    for (std::size_t i = index(from); i < index(to); ++i)
        best = std::max(best, std::abs(static_cast<int>(s[i])));
    return best;
}

class HostSound : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HostRunner::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    // The heart transplant's first scene (its music) with a tap on the skip button at 2 s (a click).
    RunResult play(const HostRunner& host, bool mute) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", host.path("sound.raw").c_str(), 1);
        host.writeFile("play.txt", "2.0 tap @btn_skip\n");
        std::vector<std::string> args{"-a",
                                      "-s",
                                      "-screen 0 1024x1280x24",
                                      HostRunner::hostProgram(),
                                      "--no-java",
                                      "--start",
                                      "level:1",
                                      "--seconds",
                                      "3",
                                      "--script",
                                      "play.txt",
                                      "--trace",
                                      "trace.jsonl"};
        if (mute) args.push_back("--mute");
        return host.run(args, "xvfb-run");
    }
};

TEST_F(HostSound, TheWindowPlaysTheMusicAndTheScriptedClick) {
    HostRunner host;
    RunResult run = play(host, false);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_NE(find(run.trace, "log", "text", "audio: mixer open, 32 channels"), nullptr) << run.stderrText;
    const auto* click = find(run.trace, "sound", "file", "Sounds/Public/button.mp3");
    ASSERT_NE(click, nullptr);
    EXPECT_NEAR((*click)["t"].get<double>(), 2.0, 1e-4);

    std::vector<std::int16_t> sound = readSamples(host.path("sound.raw"));
    ASSERT_GT(sound.size() / 2, 44100u * 2) << "under two seconds of output";
    // The music sounds from the start; the loudest moment is the click, which cannot come before
    // the tap (a slow machine only delays it).
    EXPECT_GT(peak(sound, 0.5, 1.5), 1000);
    int all = peak(sound, 0.0, 1e9);
    EXPECT_GT(all, peak(sound, 0.0, 1.5) * 3 / 2);
    EXPECT_EQ(peak(sound, 1.6, 1e9), all);
}

TEST_F(HostSound, MuteKeepsTheWindowSilentAndTheRecordWhole) {
    HostRunner host;
    RunResult run = play(host, true);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_NE(find(run.trace, "log", "text", "host: muted"), nullptr);
    EXPECT_EQ(find(run.trace, "log", "text", "audio: mixer open, 32 channels"), nullptr);
    // The game's calls are traced as ever.
    EXPECT_NE(find(run.trace, "sound", "file", "Sounds/Public/button.mp3"), nullptr);
    std::vector<std::int16_t> sound = readSamples(host.path("sound.raw"));
    EXPECT_EQ(peak(sound, 0.0, 1e9), 0);
}

}  // namespace
