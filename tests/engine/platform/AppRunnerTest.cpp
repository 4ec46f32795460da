/*
 * Takes an application through launch, background, foreground and end, and checks how many frames
 * run in each state. The recording application notes its callbacks and stops or starts the
 * director's animation in them, so the counts returned by the step calls show whether a callback
 * took effect. An application registers itself when constructed, so the current instance follows
 * the scope of a local object.
 */
#include "engine/platform/AppRunner.h"

#include <gmock/gmock.h>

#include "engine/platform/AndroidLog.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

using testing::ElementsAre;

namespace clinic {
namespace test {
namespace {

class RecordingApp : public engine::Application {
public:
    std::vector<std::string> calls;
    bool answer = true;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        return answer;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        engine::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        engine::Director::getInstance()->startAnimation();
    }
};

class AppRunnerTest : public EngineTest {};

TEST_F(AppRunnerTest, LaunchesOnceAndHonoursStopAndStart) {
    EXPECT_FALSE(engine::AppRunner::launch()) << "no application yet";
    RecordingApp app;
    EXPECT_EQ(engine::Application::getInstance(), &app);
    EXPECT_TRUE(engine::AppRunner::launch());
    // A repeated launch succeeds without calling the application again, which the single recorded
    // entry confirms.
    EXPECT_TRUE(engine::AppRunner::launch());
    EXPECT_THAT(app.calls, ElementsAre("launch"));
    EXPECT_EQ(engine::AppRunner::stepFrames(3), 3u);
    EXPECT_NE(director()->getRunningScene(), nullptr);

    engine::AppRunner::enterBackground();
    EXPECT_EQ(engine::AppRunner::stepFrames(10), 0u);
    // Read while the animation is stopped, so the 60 frames added to it come from the one second
    // stepped after the return to the foreground.
    const unsigned long frames = director()->getTotalFrames();
    engine::AppRunner::enterForeground();
    EXPECT_EQ(engine::AppRunner::stepSeconds(1.0), 60u);
    EXPECT_EQ(director()->getTotalFrames(), frames + 60);
    EXPECT_THAT(app.calls, ElementsAre("launch", "background", "foreground"));

    director()->end();
    EXPECT_EQ(engine::AppRunner::stepFrames(2), 0u);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(AppRunnerTest, TheInstanceUnregistersAndLogLinesKeepTheirTag) {
    {
        RecordingApp app;
        app.setAnimationInterval(1.0 / 30.0);
        EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    }
    // The application went out of scope with the block above, and its destructor cleared the
    // instance.
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    __android_log_print(ANDROID_LOG_DEBUG, "main", "started %d", 1);
    engine::log("plain %s", "line");
    EXPECT_THAT(logTexts("main"), ElementsAre("started 1"));
    EXPECT_THAT(logTexts(), ElementsAre("plain line"));
}

}  // namespace
}  // namespace test
}  // namespace clinic
