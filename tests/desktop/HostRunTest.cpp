#include <gtest/gtest.h>

#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "tests/desktop/HostRunSupport.h"

namespace {

using hostrun::find;
using hostrun::HostRunner;
using hostrun::ofKind;
using hostrun::RunResult;

constexpr double kFrame = 1.0 / 60.0;

engine::RefPtr<engine::Image> loadPicture(const std::string& path) {
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    if (!image->initWithImageFile(path)) return engine::RefPtr<engine::Image>();
    return image;
}

void expectTimesInOrder(const RunResult& run) {
    double last = 0.0;
    for (const auto& r : run.trace) {
        ASSERT_TRUE(r.contains("t") && r.contains("kind")) << r.dump();
        EXPECT_GE(r["t"].get<double>(), last) << r.dump();
        last = r["t"].get<double>();
    }
}

TEST(HostRun, HeadlessScriptOnTheStartScreenIsTracedAndPictured) {
    HostRunner host;
    host.writeFile("play.txt",
                   "# the start screen\n"
                   "0.5 tap 320 480\n"
                   "1.0 screenshot home\n"
                   "1.5 background\n"
                   "2.0 foreground\n"
                   "2.2 back\n"
                   "2.5 jump 3\n");
    RunResult run = host.run({"--headless", "--seconds", "3", "--script", "play.txt", "--trace", "trace.jsonl",
                        "--screenshots", "shots"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(run.badTraceLine.empty()) << run.badTraceLine;
    expectTimesInOrder(run);

    // Launched through the native start function, as on a phone, then the start scene runs.
    const auto* start = find(run.trace, "log", "text", "engine_android_app_init");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ((*start)["tag"], "main");
    EXPECT_EQ((*start)["t"], 0.0);
    auto scenes = ofKind(run.trace, "scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes[0]["name"], "HomeScene");
    EXPECT_NEAR(scenes[0]["t"].get<double>(), kFrame, 1e-4);

    // The launch's ads preload and debug mode reached the Java stand-ins.
    const auto* preload = find(run.trace, "ads", "operation", "preload");
    ASSERT_NE(preload, nullptr) << run.stderrText;
    EXPECT_EQ((*preload)["t"], 0.0);
    EXPECT_NE(find(run.trace, "ads", "operation", "setDebugMode"), nullptr);

    // Background and foreground: notification first, then the music; a cross-promotion on return.
    const auto* away = find(run.trace, "notification", "name", "APPLICATION_ENTER_BACKGROUND");
    const auto* back = find(run.trace, "notification", "name", "APPLICATION_ENTER_FOREGROUND");
    ASSERT_NE(away, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR((*away)["t"].get<double>(), 1.5, 1e-4);
    EXPECT_NEAR((*back)["t"].get<double>(), 2.0, 1e-4);
    const auto* paused = find(run.trace, "sound", "operation", "pauseMusic");
    const auto* resumed = find(run.trace, "sound", "operation", "resumeMusic");
    ASSERT_NE(paused, nullptr);
    ASSERT_NE(resumed, nullptr);
    EXPECT_GT(paused, away);
    EXPECT_GT(resumed, back);
    const auto* cross = find(run.trace, "ads", "operation", "show");
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ((*cross)["ad"], "crosspromo");
    EXPECT_NEAR((*cross)["t"].get<double>(), 2.0, 1e-4);

    // A refused line is logged and the others still ran.
    EXPECT_NE(find(run.trace, "log", "text", "script line 7: unknown verb \"jump\""), nullptr);
    const auto* shot = find(run.trace, "log", "text", "screenshot " + host.path("shots/home.png"));
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR((*shot)["t"].get<double>(), 1.0, 1e-4);
    auto picture = loadPicture(host.path("shots/home.png"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 640);
    EXPECT_EQ(picture->getHeight(), 960);

    // The closing line reports the run's speed and memory.
    EXPECT_NE(run.stderrText.find("clinic: 180 frames, 3.00 virtual s"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("peak memory"), std::string::npos);
}

TEST(HostRun, WithoutJavaTheBridgesAnswerNeutrallyAndNothingReachesTheStandins) {
    HostRunner host;
    host.writeFile("play.txt", "0.5 background\n1 foreground\n");
    RunResult run = host.run({"--headless", "--no-java", "--script", "play.txt", "--trace", "trace.jsonl"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(ofKind(run.trace, "ads").empty());
    EXPECT_TRUE(ofKind(run.trace, "analytics").empty());
    EXPECT_NE(find(run.trace, "notification", "name", "APPLICATION_ENTER_FOREGROUND"), nullptr);
    // Without --seconds a script runs one second past its last line.
    EXPECT_NE(run.stderrText.find("clinic: 120 frames, 2.00 virtual s"), std::string::npos) << run.stderrText;
}

TEST(HostRun, TheSameScriptGivesTheSameTrace) {
    HostRunner host;
    host.writeFile("play.txt", "0.2 tap 100 100\n0.4 drag 10 10 600 900 0.5\n1 shake\n1.2 back\n");
    RunResult first = host.run({"--headless", "--seconds", "2", "--script", "play.txt", "--trace", "trace.jsonl"});
    RunResult second = host.run({"--headless", "--seconds", "2", "--script", "play.txt", "--trace", "trace.jsonl"});
    ASSERT_EQ(first.exitCode, 0) << first.stderrText;
    ASSERT_EQ(second.exitCode, 0) << second.stderrText;
    ASSERT_FALSE(first.trace.empty());
    EXPECT_EQ(first.trace, second.trace);
}

TEST(HostRun, BadCommandLinesStopBeforeTheGameStarts) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--fast"}, "clinic: unknown flag \"--fast\""},
        {{"--start", "level:7"}, "--start needs level:N with N from 0 to 5"},
        {{"--headless", "--script", "missing.txt"}, "cannot read the script \"missing.txt\""},
        {{"--headless", "--trace", "no/such/folder/trace.jsonl"}, "cannot write the trace"},
    };
    for (const Case& c : cases) {
        HostRunner host;
        RunResult run = host.run(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << run.stderrText;
        EXPECT_EQ(run.stderrText.find("engine_android_app_init"), std::string::npos);
    }
    HostRunner host;
    RunResult help = host.run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.stdoutText.find("--start level:N"), std::string::npos);
}

TEST(HostRun, WindowUnderXvfbShowsWhatHeadlessDraws) {
    if (!HostRunner::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    HostRunner host;
    host.writeFile("play.txt", "0.5 tap 320 480\n0.7 drag 100 100 300 300 0.2\n1.0 screenshot shown\n");
    RunResult window = host.run({"-a", "-s", "-screen 0 1024x1280x24", HostRunner::hostProgram(), "--no-java",
                           "--seconds", "1.5", "--script", "play.txt", "--trace", "trace.jsonl", "--screenshots",
                           "window"},
                          "xvfb-run");
    ASSERT_EQ(window.exitCode, 0) << window.stderrText;
    ASSERT_NE(find(window.trace, "log", "text", "host: window 640x960"), nullptr) << window.stderrText;
    RunResult headless = host.run({"--headless", "--no-java", "--seconds", "1.5", "--script", "play.txt", "--trace",
                             "trace.jsonl", "--screenshots", "headless"});
    ASSERT_EQ(headless.exitCode, 0) << headless.stderrText;

    auto shown = loadPicture(host.path("window/shown.png"));
    auto drawn = loadPicture(host.path("headless/shown.png"));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(shown->getWidth(), 640);
    EXPECT_EQ(shown->getHeight(), 960);
    EXPECT_EQ(shown->getPixels(), drawn->getPixels());
    // The window ran at real time: about 1.5 s of wall time for 1.5 virtual s.
    EXPECT_NE(window.stderrText.find("clinic: 90 frames, 1.50 virtual s"), std::string::npos) << window.stderrText;
}

}  // namespace
