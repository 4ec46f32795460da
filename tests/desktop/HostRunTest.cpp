#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    RunResult run = host.run({"--headless", "--seconds", "3", "--script", "play.txt", "--trace",
                              "trace.jsonl", "--screenshots", "shots"});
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
    // The start screen opens under its launch cover, the top layer.
    EXPECT_EQ(scenes[0]["name"], "SplashScreen");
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

// Times of the records of one kind whose field has that value.
std::vector<double> timesOf(const std::vector<nlohmann::json>& trace, const std::string& kind,
                            const std::string& field, const std::string& value) {
    std::vector<double> out;
    for (const auto& r : trace)
        if (r.value("kind", "") == kind && r.value(field, "") == value) out.push_back(r["t"].get<double>());
    return out;
}

TEST(HostRun, HeartTransplantFirstScenePlayedByScript) {
    HostRunner host;
    host.writeFile("heart.txt",
                   "1.0 screenshot loaded\n"
                   "1.0 use hat 0.3\n"
                   "2.5 use cloth 0.3\n"
                   "4.0 use syringe 0.3\n"
                   "# the syringe's plunger, three taps\n"
                   "5.5 tap @Level2_syringe:syringe_2\n"
                   "6.2 tap @Level2_syringe:syringe_2\n"
                   "6.9 tap @Level2_syringe:syringe_2\n"
                   "9.0 use icepack 3\n"
                   "13.0 use light 0.3\n"
                   "14.5 screenshot finish\n"
                   "15 background\n"
                   "15.5 foreground\n"
                   "20 tap @btn_ok\n");
    RunResult run = host.run({"--headless", "--start", "level:1", "--seconds", "21", "--script", "heart.txt",
                              "--trace", "trace.jsonl", "--screenshots", "shots"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_TRUE(run.badTraceLine.empty()) << run.badTraceLine;
    expectTimesInOrder(run);

    // The start screen under its launch cover, the treatment's first scene, its finish pop-up on
    // top, then the next scene.
    std::vector<std::string> scenes;
    for (const auto& r : ofKind(run.trace, "scene")) scenes.push_back(r["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScreen", "Level2", "FinishLayer", "Level2_2"}));
    EXPECT_NEAR(find(run.trace, "scene", "name", "Level2")->at("t").get<double>(), 2 * kFrame, 1e-4);
    EXPECT_NEAR(find(run.trace, "scene", "name", "Level2_2")->at("t").get<double>(), 20.1, 0.05);
    EXPECT_EQ(find(run.trace, "log", "text",
                   "script line 6 (tap): no visible armature named \"Level2_syringe\"; skipped"),
              nullptr);

    // The scene's music, each tool's sounds, four done sounds and the scene's end.
    const auto* music = find(run.trace, "sound", "operation", "playMusic");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ((*music)["file"], "Sounds/Public/superhero.mp3");
    EXPECT_EQ(timesOf(run.trace, "sound", "file", "Sounds/Public/done.mp3").size(), 4u);
    EXPECT_EQ(timesOf(run.trace, "sound", "file", "Sounds/Level2/bloodSquirtWet.mp3").size(), 3u);
    EXPECT_FALSE(timesOf(run.trace, "sound", "file", "Sounds/Level2/light.mp3").empty());
    auto allDone = timesOf(run.trace, "sound", "file", "Sounds/Public/alldone.mp3");
    ASSERT_EQ(allDone.size(), 1u);
    EXPECT_GT(allDone[0], 13.0);
    EXPECT_LT(allDone[0], 14.0);

    // The start screen's entry event; then, leaving and coming back, the level's exit and entry
    // screen events reach the analytics stand-in.
    auto labels = ofKind(run.trace, "analytics");
    ASSERT_EQ(labels.size(), 3u);
    for (const auto& r : labels) EXPECT_EQ(r["operation"], "sendScreenEvent");
    EXPECT_EQ(labels[0]["label"], "vantor1.0_home");
    EXPECT_EQ(labels[1]["label"], "vantor1.0_core_hearttransplant");
    EXPECT_EQ(labels[2]["label"], "vantor1.0_core_hearttransplant");
    EXPECT_NEAR(labels[1]["t"].get<double>(), 15.0, 1e-4);
    EXPECT_NEAR(labels[2]["t"].get<double>(), 15.5, 1e-4);
    EXPECT_NE(
        find(
            run.trace, "log", "text",
            "category: heart transplant surgery action: exit label: vantor1.0_core_hearttransplant value: 0"),
        nullptr);

    // Confirming the finish pop-up refreshes the counters; the scene's rewards are not stored
    // (the coin total is set only when the whole treatment ends).
    EXPECT_NE(find(run.trace, "notification", "name", "REFREASH_UI"), nullptr);
    // The coin total is written only by the start screen's first-run defaults, before the level.
    const double levelStart = find(run.trace, "scene", "name", "Level2")->at("t").get<double>();
    for (const auto& r : ofKind(run.trace, "store")) {
        if (r["key"] == "66a1ae14626611cb9fe57d87a353b2ed5f78e9ab") {
            EXPECT_LT(r["t"].get<double>(), levelStart) << r.dump();
        }
    }

    // Pictures of the built scene and of the finish pop-up over it.
    auto loaded = loadPicture(host.path("shots/loaded.png"));
    auto finish = loadPicture(host.path("shots/finish.png"));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(finish);
    EXPECT_EQ(loaded->getWidth(), 640);
    EXPECT_EQ(finish->getHeight(), 960);
    EXPECT_NE(loaded->getPixels(), finish->getPixels());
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

TEST(HostRun, AScriptLineAtAHugeTimeIsRefusedAndTheRunEnds) {
    HostRunner host;
    host.writeFile("play.txt", "0.5 back\n1e300 tap 5 5\n");
    RunResult run = host.run({"--headless", "--no-java", "--script", "play.txt", "--trace", "trace.jsonl"});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_NE(find(run.trace, "log", "text",
                   "script line 2: time \"1e300\" is past the limit of 3600 s (--seconds sets a longer run)"),
              nullptr);
    // One second past the last line that was taken.
    EXPECT_NE(run.stderrText.find("clinic: 90 frames, 1.50 virtual s"), std::string::npos) << run.stderrText;
}

TEST(HostRun, TheSameScriptGivesTheSameTrace) {
    // Two first launches, each with stored values of its own (a second launch in the same folder
    // finds the first-run values already stored).
    const char* script = "0.2 tap 100 100\n0.4 drag 10 10 600 900 0.5\n1 shake\n1.2 back\n";
    HostRunner one;
    HostRunner two;
    one.writeFile("play.txt", script);
    two.writeFile("play.txt", script);
    RunResult first =
        one.run({"--headless", "--seconds", "2", "--script", "play.txt", "--trace", "trace.jsonl"});
    RunResult second =
        two.run({"--headless", "--seconds", "2", "--script", "play.txt", "--trace", "trace.jsonl"});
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
        {{"--frame", "720"}, "--frame needs WxH in pixels (1 to 8192 each), not \"720\""},
        {{"--frame", "0x960"}, "--frame needs WxH in pixels (1 to 8192 each), not \"0x960\""},
        {{"--frame", "720x-5"}, "--frame needs WxH in pixels (1 to 8192 each), not \"720x-5\""},
        {{"--frame=9000x960"}, "--frame needs WxH in pixels (1 to 8192 each), not \"9000x960\""},
        {{"--mute=yes"}, "--mute takes no value"},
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

// A tall phone's frame: targets are found where the game placed them, and screenshots have the
// frame's pixels.
TEST(HostRun, ATallPhoneFrameRunsWithTargetsAndFrameSizedScreenshots) {
    HostRunner host;
    host.writeFile("play.txt", "1.0 tap @btn_skip\n1.5 screenshot tall\n");
    RunResult byName = host.run({"--headless", "--start", "level:1", "--frame", "720x1560", "--tablet",
                                 "--script", "play.txt", "--trace", "trace.jsonl", "--screenshots", "shots"});
    ASSERT_EQ(byName.exitCode, 0) << byName.stderrText;
    EXPECT_NE(find(byName.trace, "log", "text", "host: frame 720x1560"), nullptr);
    EXPECT_NE(find(byName.trace, "scene", "name", "namespaceQZ::QZPopups"), nullptr);
    auto shot = loadPicture(host.path("shots/tall.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->getWidth(), 720);
    EXPECT_EQ(shot->getHeight(), 1560);
}

TEST(HostRun, WindowUnderXvfbTakesTheScriptedTapAndShowsWhatHeadlessDraws) {
    if (!HostRunner::onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    HostRunner host;
    // The skip button of the heart transplant's first scene asks to confirm in a pop-up.
    host.writeFile("play.txt", "1.0 tap @btn_skip\n1.5 screenshot shown\n");
    const std::vector<std::string> common{"--no-java", "--start",  "level:1", "--seconds",  "2",
                                          "--script",  "play.txt", "--trace", "trace.jsonl"};
    std::vector<std::string> windowArgs{"-a", "-s", "-screen 0 1024x1280x24", HostRunner::hostProgram()};
    windowArgs.insert(windowArgs.end(), common.begin(), common.end());
    windowArgs.insert(windowArgs.end(), {"--screenshots", "window"});
    RunResult window = host.run(windowArgs, "xvfb-run");
    ASSERT_EQ(window.exitCode, 0) << window.stderrText;
    ASSERT_NE(find(window.trace, "log", "text", "host: window 640x960"), nullptr) << window.stderrText;
    // Xvfb's GL rasterises on the processor, so SDL's own software renderer presents.
    EXPECT_NE(find(window.trace, "log", "text", "host: renderer software"), nullptr) << window.stderrText;
    const auto* popup = find(window.trace, "scene", "name", "namespaceQZ::QZPopups");
    ASSERT_NE(popup, nullptr);
    EXPECT_NEAR((*popup)["t"].get<double>(), 1.1, 1e-4);
    // The window ran at real time, frame by frame.
    EXPECT_NE(window.stderrText.find("clinic: 120 frames, 2.00 virtual s"), std::string::npos)
        << window.stderrText;

    std::vector<std::string> headlessArgs{"--headless"};
    headlessArgs.insert(headlessArgs.end(), common.begin(), common.end());
    headlessArgs.insert(headlessArgs.end(), {"--screenshots", "headless"});
    RunResult headless = host.run(headlessArgs);
    ASSERT_EQ(headless.exitCode, 0) << headless.stderrText;
    EXPECT_NE(find(headless.trace, "scene", "name", "namespaceQZ::QZPopups"), nullptr);

    auto shown = loadPicture(host.path("window/shown.png"));
    auto drawn = loadPicture(host.path("headless/shown.png"));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(shown->getWidth(), 640);
    EXPECT_EQ(shown->getHeight(), 960);
    EXPECT_TRUE(shown->getPixels() == drawn->getPixels()) << "the window shows another picture than headless";
}

}  // namespace
