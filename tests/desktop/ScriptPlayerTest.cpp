/*
 * Text scripts are played against a recording host on a simulated clock of 60 frames per second,
 * and the calls they cause are checked for kind, order, time and place. For each frame, play()
 * writes the time into the recorder and advances the player, which calls back into that recorder.
 * Tests then read the event list, whole or filtered by kind. Anything the script depends on, such
 * as the scene root or the tool's availability, has to be set before play() runs.
 */
#include <cmath>
#include <string>
#include <vector>

#include "desktop/ScriptPlayer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Rect;
using engine::TouchPhase;
using engine::Vec2;

// Records what a script asks of the host, stamped with the frame time.
class RecordingInput : public desktop::HostInput {
public:
    struct Event {
        double time;
        std::string what;  // "began", "moved", "ended", "cancelled", "key+", "key-", "accel", ...
        Vec2 point;
        double value = 0.0;
    };

    // The host calls carry no time of their own, so play() must set this before each advance(), or
    // events would be stamped with the previous frame.
    double now = 0.0;
    std::vector<Event> events;
    engine::Node* root = nullptr;
    bool toolKnown = true;
    Vec2 grab{60.f, 80.f};
    Rect target{300.f, 400.f, 100.f, 60.f};

    void touch(TouchPhase phase, const Vec2& p) override {
        // Indexed by the enum's numeric value, so the order here has to follow the order of
        // TouchPhase.
        const char* names[] = {"began", "moved", "ended", "cancelled"};
        events.push_back({now, names[static_cast<int>(phase)], p});
    }
    void backKey(bool pressed) override { events.push_back({now, pressed ? "key+" : "key-", Vec2()}); }
    void acceleration(double x, double, double) override { events.push_back({now, "accel", Vec2(), x}); }
    void background() override { events.push_back({now, "background", Vec2()}); }
    void foreground() override { events.push_back({now, "foreground", Vec2()}); }
    void screenshot(const std::string& fileName) override { events.push_back({now, "shot:" + fileName, Vec2()}); }
    engine::Node* scene() override { return root; }
    // A refusal fills reason and leaves g and t untouched; the player puts that reason into its
    // log line for the skipped command.
    bool findToolUse(const std::string& tool, Vec2& g, Rect& t, std::string& reason) override {
        if (!toolKnown) {
            reason = "no tool \"" + tool + "\" in the bar";
            return false;
        }
        g = grab;
        t = target;
        return true;
    }

    std::vector<Event> only(const std::string& what) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.what == what) out.push_back(e);
        return out;
    }
};

class HostScriptPlayerTest : public clinic::test::EngineTest {
protected:
    // Frames of 1/60 s from 0 until `until`, as the host runs them.
    void play(const std::string& text, double until) {
        desktop::ScriptPlayer player(desktop::parseScript(text));
        // Time is computed from the frame number rather than summed, so rounding errors do not
        // build up. The 1e-9 keeps the frame that falls on `until` itself: until 1.0 runs frames 0
        // to 60, which is 61 calls.
        for (int frame = 0; frame / 60.0 <= until + 1e-9; ++frame) {
            input.now = frame / 60.0;
            player.advance(input.now, input);
        }
        finished = player.isFinished();
    }

    RecordingInput input;
    bool finished = false;
};

TEST_F(HostScriptPlayerTest, TapIsDownThenUpATenthOfASecondLaterAtThePoint) {
    play("0.5 tap 320 480\n", 1.0);
    ASSERT_EQ(input.events.size(), 2u);
    EXPECT_EQ(input.events[0].what, "began");
    EXPECT_NEAR(input.events[0].time, 0.5, 1e-9);
    EXPECT_EQ(input.events[1].what, "ended");
    EXPECT_NEAR(input.events[1].time, 0.6, 1e-9);
    EXPECT_EQ(input.events[1].point, Vec2(320, 480));
    EXPECT_TRUE(finished);
}

// Frame 30 (0.5 s) is too early for 0.51, so the line waits for frame 31 at about 0.5167 s. Press
// and release come from the same frame, hence the exact comparison of their times.
TEST_F(HostScriptPlayerTest, LineBetweenFramesRunsAtTheNextFrame) {
    play("0.51 back\n", 1.0);
    ASSERT_EQ(input.events.size(), 2u);
    EXPECT_NEAR(input.events[0].time, 31 / 60.0, 1e-9);
    EXPECT_EQ(input.events[0].what, "key+");
    EXPECT_EQ(input.events[1].what, "key-");
    EXPECT_EQ(input.events[1].time, input.events[0].time);
}

TEST_F(HostScriptPlayerTest, DragMovesOncePerFrameAlongTheLineAndEndsAtItsEnd) {
    play("1 drag 100 100 400 700 0.5\n", 2.0);
    auto began = input.only("began");
    auto moved = input.only("moved");
    auto ended = input.only("ended");
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(began[0].point, Vec2(100, 100));
    EXPECT_NEAR(began[0].time, 1.0, 1e-9);
    EXPECT_NEAR(ended[0].time, 1.5, 1e-9);
    EXPECT_EQ(ended[0].point, Vec2(400, 700));
    // The last of these moves already stands at the end point, so the release adds no jump.
    ASSERT_EQ(moved.size(), 30u);  // one per frame of 0.5 s
    float lastProgress = 0.f;
    for (const auto& m : moved) {
        // On the line from (100, 100) to (400, 700): y - 100 = 2 (x - 100).
        EXPECT_NEAR(m.point.y - 100.f, 2.f * (m.point.x - 100.f), 0.01f);
        EXPECT_GT(m.point.x, lastProgress);
        lastProgress = m.point.x;
    }
    EXPECT_EQ(moved.back().point, Vec2(400, 700));
}

// A duration of 0 must neither leave the gesture hanging nor drop its move: one move still
// precedes the release, all on frame 0.
TEST_F(HostScriptPlayerTest, DragOfNoTimeIsDownMoveUpAtOnce) {
    play("0 drag 1 2 3 4 0\n", 0.1);
    ASSERT_EQ(input.events.size(), 3u);
    EXPECT_EQ(input.events[0].what, "began");
    EXPECT_EQ(input.events[1].what, "moved");
    EXPECT_EQ(input.events[2].what, "ended");
    EXPECT_EQ(input.events[2].point, Vec2(3, 4));
    for (const auto& e : input.events) EXPECT_EQ(e.time, 0.0);
}

TEST_F(HostScriptPlayerTest, UseTakesTheToolToItsTargetAndWorksInsideIt) {
    play("1 use scalpel 2\n", 4.0);
    auto began = input.only("began");
    auto ended = input.only("ended");
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(began[0].point, input.grab);
    EXPECT_NEAR(began[0].time, 1.0, 1e-9);
    EXPECT_NEAR(ended[0].time, 3.5, 1e-9);  // 0.5 s to get there, 2 s of work
    EXPECT_TRUE(input.target.containsPoint(ended[0].point));
    Vec2 center(input.target.getMidX(), input.target.getMidY());
    int inside = 0;
    bool reachedCenter = false;
    for (const auto& m : input.only("moved")) {
        // The first 0.5 s is the way to the target, so only moves from 1.5 s on have to lie inside
        // it. The small margin admits a frame whose time rounds to just below 1.5.
        if (m.time + 1e-9 >= 1.5) {
            EXPECT_TRUE(input.target.containsPoint(m.point)) << m.time << ": " << m.point.x << ", " << m.point.y;
            ++inside;
            reachedCenter = reachedCenter || m.point.fuzzyEquals(center, 0.01f);
        }
    }
    EXPECT_EQ(inside, 120);  // every frame of the 2 s of work
    EXPECT_TRUE(reachedCenter);
    // It moves about inside the target rather than holding still.
    float spread = 0.f;
    for (const auto& m : input.only("moved")) spread = std::max(spread, m.point.distance(center));
    EXPECT_GT(spread, 10.f);
}

// The samples take frames 30 to 39, starting with +2 and changing sign each time, so the last one
// falls at 0.65 s.
TEST_F(HostScriptPlayerTest, ShakeIsTenAlternatingSamplesOnePerFrame) {
    play("0.5 shake\n", 1.0);
    auto samples = input.only("accel");
    ASSERT_EQ(samples.size(), 10u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_NEAR(samples[i].time, 0.5 + i / 60.0, 1e-9);
        EXPECT_DOUBLE_EQ(samples[i].value, i % 2 == 0 ? 2.0 : -2.0);
    }
}

TEST_F(HostScriptPlayerTest, TargetsResolveWhenTheLineRunsAndMissingOnesAreSkippedWithALog) {
    engine::Scene* scene = runEmptyScene();
    engine::Node* button = engine::Node::create();
    button->setName("btn_play");
    button->setContentSize(engine::Size(100, 40));
    button->setPosition(200, 300);
    scene->addChild(button);
    input.root = scene;
    play("0 tap @btn_missing\n0.2 tap @btn_play\n", 1.0);
    EXPECT_TRUE(logContains("script line 1 (tap): no visible node named \"btn_missing\"; skipped"));
    ASSERT_EQ(input.events.size(), 2u);
    EXPECT_EQ(input.events[0].what, "began");
    // The node's corner is at (200, 300) and it measures 100 by 40, so a tap on its middle lands
    // at (250, 320).
    EXPECT_EQ(input.events[0].point, Vec2(250, 320));
    EXPECT_NEAR(input.events[0].time, 0.2, 1e-9);
}

TEST_F(HostScriptPlayerTest, UseOfAToolThatIsNotThereTouchesNothing) {
    input.toolKnown = false;
    play("1 use saw 1\n2 background\n", 3.0);
    EXPECT_TRUE(logContains("script line 1 (use): no tool \"saw\" in the bar; skipped"));
    ASSERT_EQ(input.events.size(), 1u);
    EXPECT_EQ(input.events[0].what, "background");
}

// The first tap is released at 0.1 s, the very frame on which the second goes down. The release
// has to come first, or two touches would overlap on a host whose touch() carries no finger id.
TEST_F(HostScriptPlayerTest, AGestureEndingNowComesBeforeALineStartingNow) {
    play("0 tap 1 1\n0.1 tap 2 2\n0.5 screenshot end\n", 1.0);
    ASSERT_EQ(input.events.size(), 5u);
    EXPECT_EQ(input.events[1].what, "ended");
    EXPECT_EQ(input.events[2].what, "began");
    EXPECT_EQ(input.events[1].time, input.events[2].time);
    EXPECT_EQ(input.events[4].what, "shot:end.png");
}

}  // namespace
