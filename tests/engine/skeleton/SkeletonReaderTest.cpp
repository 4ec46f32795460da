/*
 * Feeds JSON text to readSkeletonFile and checks what comes back, then checks how a timeline built
 * in code is sampled into poses. One valid file serves as the base, from which cases are made by
 * swapping a piece of its text. Three parts of the result are tested together: data, which is
 * absent after an error; error, which says what is wrong and often where; and warnings, for
 * content that is skipped while the rest is still read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/BonePose.h"
#include "engine/skeleton/SkeletonReader.h"

using engine::readSkeletonFile;
using engine::SkeletonReadResult;

namespace {

// A small file with every feature; the cases below change one thing in it.
const char* kGood = R"({
  "sheets": ["arm.plist"],
  "pictures": ["Levels/arm/handle.png"],
  "armatures": [{
    "name": "arm",
    "bones": [
      {"name": "hand", "parent": "body", "z": 2, "x": 40, "y": -10, "rotation": 15,
       "displays": [{"frame": "hand.png", "anchorX": 0}, {"file": "Levels/arm/handle.png", "opacity": 0}, {}],
       "displayIndex": 1},
      {"name": "body", "scaleX": 2, "displays": [{"frame": "body.png"}]},
      {"name": "tip", "parent": "hand"}
    ]
  }],
  "animations": [{
    "name": "arm",
    "movements": [
      {"name": "wave", "duration": 30, "frameRate": 30, "loop": true, "durationTo": 4,
       "bones": [{"name": "hand", "frames": [
          {"frame": 30, "rotation": 90, "displayIndex": 0},
          {"frame": 0, "opacity": 0, "visible": false},
          {"frame": 10, "x": 5, "tween": false}]}],
       "events": [{"frame": 20, "bone": "hand", "name": "b"}, {"frame": 5, "bone": "body", "name": "a"}]},
      {"name": "still", "duration": 0}
    ]
  }]
})";

// Swaps the first match only, so `from` has to be long enough to pick its spot: "opacity": 0
// followed by a brace is the display's, followed by a comma the key frame's. A piece that is not
// found fails the test, since the case would otherwise parse the unchanged good file. EXPECT is
// used because gtest's ASSERT macros need a function returning void.
std::string replaced(const std::string& from, const std::string& to) {
    std::string s = kGood;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

TEST(SkeletonReader, ReadsEveryPartOfAFile) {
    SkeletonReadResult r = readSkeletonFile(kGood);
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_TRUE(r.warnings.empty());
    const engine::SkeletonFileData& f = *r.data;
    EXPECT_EQ(f.sheets, std::vector<std::string>{"arm.plist"});
    EXPECT_EQ(f.pictures, std::vector<std::string>{"Levels/arm/handle.png"});
    ASSERT_EQ(f.armatures.size(), 1u);
    const engine::ArmatureData& arm = *f.armatures[0];
    ASSERT_EQ(arm.bones.size(), 3u);
    // Parents before children, file order otherwise.
    EXPECT_EQ(arm.bones[0].name, "body");
    EXPECT_EQ(arm.bones[1].name, "hand");
    EXPECT_EQ(arm.bones[2].name, "tip");
    // The file lists hand, body, tip. The hand's parent is body, so body moves ahead of it, and
    // the indices used here are those of the reordered list.
    const engine::BoneData& hand = arm.bones[1];
    EXPECT_EQ(hand.parent, "body");
    EXPECT_EQ(hand.z, 2);
    EXPECT_FLOAT_EQ(hand.position.x, 40.f);
    EXPECT_FLOAT_EQ(hand.position.y, -10.f);
    EXPECT_FLOAT_EQ(hand.rotation, 15.f);
    EXPECT_FLOAT_EQ(arm.bones[0].scaleX, 2.f);
    EXPECT_FLOAT_EQ(arm.bones[0].scaleY, 1.f);
    ASSERT_EQ(hand.displays.size(), 3u);
    EXPECT_EQ(hand.displays[0].kind, engine::DisplayData::Kind::SpriteFrame);
    EXPECT_EQ(hand.displays[0].name, "hand.png");
    EXPECT_FLOAT_EQ(hand.displays[0].anchor.x, 0.f);
    // The file leaves out anchorY, and the default 0.5 applies to that axis alone.
    EXPECT_FLOAT_EQ(hand.displays[0].anchor.y, 0.5f);
    EXPECT_EQ(hand.displays[0].opacity, 255);
    EXPECT_EQ(hand.displays[1].kind, engine::DisplayData::Kind::Picture);
    EXPECT_EQ(hand.displays[1].opacity, 0);
    // An empty object still takes a slot, so display indices keep matching the list in the file.
    EXPECT_EQ(hand.displays[2].kind, engine::DisplayData::Kind::Empty);
    EXPECT_EQ(hand.displayIndex, 1);
    // Without a displayIndex key, a bone that has displays starts with the first, and one without
    // displays gets -1.
    EXPECT_EQ(arm.bones[0].displayIndex, 0);
    EXPECT_EQ(arm.bones[2].displayIndex, -1);

    ASSERT_EQ(f.animations.size(), 1u);
    const engine::AnimationData& anim = *f.animations[0];
    ASSERT_EQ(anim.movements.size(), 2u);
    EXPECT_EQ(anim.indexOfMovement("still"), 1);
    const engine::MovementData& wave = anim.movements[0];
    EXPECT_EQ(wave.duration, 30);
    EXPECT_FLOAT_EQ(wave.frameRate, 30.f);
    EXPECT_TRUE(wave.loop);
    EXPECT_EQ(wave.durationTo, 4);
    const engine::BoneTimeline* t = wave.timelineFor("hand");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->frames.size(), 3u);
    EXPECT_EQ(t->frames[0].frame, 0);  // sorted
    // The has flags tell a value written in the file from a default. This key writes opacity 0 and
    // visible false, which must count as set, but has no displayIndex.
    EXPECT_TRUE(t->frames[0].hasOpacity);
    EXPECT_TRUE(t->frames[0].hasVisible);
    EXPECT_FALSE(t->frames[0].visible);
    EXPECT_FALSE(t->frames[0].hasDisplayIndex);
    EXPECT_FALSE(t->frames[1].tween);
    EXPECT_TRUE(t->frames[2].hasDisplayIndex);
    ASSERT_EQ(wave.events.size(), 2u);
    EXPECT_EQ(wave.events[0].name, "a");  // sorted by frame
    EXPECT_EQ(wave.events[1].frame, 20);
    // Only name and duration are given, which shows the defaults: no loop, 60 frames per second,
    // durationTo 0. A duration of 0 is valid.
    const engine::MovementData& still = anim.movements[1];
    EXPECT_FALSE(still.loop);
    EXPECT_FLOAT_EQ(still.frameRate, 60.f);
    EXPECT_EQ(still.durationTo, 0);
}

// text is a std::string because replaced returns a temporary whose content the array has to own;
// the other two point at literals. errorPart need only occur somewhere in the message.
struct BadCase {
    const char* what;
    std::string text;
    const char* errorPart;
};

TEST(SkeletonReader, RejectsMalformedFilesWithThePlace) {
    // Places in messages count in file order: the event moved to frame 40 is events[0], although
    // it sorts last. Limits are tested one step past the edge: index 3 with three displays, frame
    // 31 in a duration of 30, opacity 256. The cycle comes from giving body the parent tip, which
    // closes tip, hand, body. The case without key frames hands the old list to a key "x", so the
    // text stays valid JSON. The huge z is 2^64 - 1, which a cast to a signed 64-bit integer would
    // turn into -1.
    const BadCase cases[] = {
        {"empty", "", "empty"},
        {"not json", "{\"armatures\": [", "not valid JSON"},
        {"not an object", "[1, 2]", "must be a JSON object"},
        {"no armatures", "{}", "missing \"armatures\""},
        {"armatures not a list", R"({"armatures": {}})", "armatures: must be an array"},
        {"armature without name", R"({"armatures": [{"bones": []}]})", "armatures[0]: missing \"name\""},
        {"bone name not text", replaced(R"("name": "tip")", R"("name": 3)"), "armatures[0].bones[2].name"},
        {"duplicate bone", replaced(R"("name": "tip")", R"("name": "hand")"), "duplicate bone name \"hand\""},
        {"unknown parent", replaced(R"("parent": "hand")", R"("parent": "leg")"),
         "bones[2].parent: no bone named \"leg\""},
        {"parent cycle", replaced(R"("name": "body", )", R"("name": "body", "parent": "tip", )"),
         "is its own ancestor"},
        {"display index past the end", replaced(R"("displayIndex": 1})", R"("displayIndex": 3})"),
         "displayIndex: must be from -1 to 2"},
        {"display with frame and file", replaced(R"({"frame": "body.png"})", R"({"frame": "a", "file": "b"})"),
         "both"},
        {"display opacity above 255", replaced(R"("opacity": 0})", R"("opacity": 256})"),
         "opacity: must be from 0 to 255"},
        {"empty frame name", replaced(R"({"frame": "body.png"})", R"({"frame": ""})"), "must not be empty"},
        {"sheet not a name", replaced(R"(["arm.plist"])", "[7]"), "sheets[0]: must be a file name"},
        {"fractional z", replaced(R"("z": 2)", R"("z": 2.5)"), "z: must be a whole number"},
        {"huge number", replaced(R"("x": 40)", R"("x": 1e300)"), "x: out of range"},
        {"movement without duration", replaced(R"("duration": 0)", R"("frameRate": 60)"),
         "movements[1]: missing \"duration\""},
        {"negative duration", replaced(R"("duration": 0)", R"("duration": -1)"), "duration: must be from 0"},
        {"zero frame rate", replaced(R"("frameRate": 30)", R"("frameRate": 0)"), "frameRate: must be above 0"},
        {"loop not boolean", replaced(R"("loop": true)", R"("loop": 1)"), "loop: must be true or false"},
        {"key frame past the end", replaced(R"({"frame": 30, )", R"({"frame": 31, )"), "beyond the duration 30"},
        {"two key frames on a frame", replaced(R"({"frame": 10, )", R"({"frame": 0, )"), "two key frames at frame 0"},
        {"no key frames", replaced(R"("frames": [)", R"("frames": [], "x": [)"), "frames: must not be empty"},
        {"opacity out of range", replaced(R"("opacity": 0, )", R"("opacity": 256, )"), "opacity: must be from 0 to 255"},
        {"key display index past the end", replaced(R"("displayIndex": 0})", R"("displayIndex": 3})"),
         "display index 3 at frame 30"},
        {"event past the end", replaced(R"({"frame": 20, )", R"({"frame": 40, )"), "events[0].frame"},
        {"event without name", replaced(R"("name": "b")", R"("name": "")"), "events[0].name: must not be empty"},
        {"duplicate movement", replaced(R"("name": "still")", R"("name": "wave")"),
         "duplicate movement name \"wave\""},
        {"duplicate armature", replaced(R"("armatures": [{)", R"("armatures": [{"name": "arm", "bones": []}, {)"),
         "duplicate armature name \"arm\""},
        {"huge unsigned", replaced(R"("z": 2)", R"("z": 18446744073709551615)"), "z: must be from"},
    };
    for (const BadCase& c : cases) {
        SkeletonReadResult r = readSkeletonFile(c.text);
        // An error yields no partial data. EXPECT instead of ASSERT lets the remaining cases run
        // after one fails.
        EXPECT_FALSE(r.data) << c.what;
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.what << ": got \"" << r.error << "\"";
    }
}

TEST(SkeletonReader, SkipsUnknownKeysAndUnknownBonesWithWarnings) {
    std::string text = replaced(R"("name": "tip")", R"("name": "tip", "colour": "red")");
    // replaced starts from the good file each time, so further edits go into text directly.
    // Including "frames" in the search skips the bone entry, which also starts with the name hand
    // but goes on with "parent".
    const std::string timeline = R"({"name": "hand", "frames")", event = R"("bone": "body")";
    text.replace(text.find(timeline), timeline.size(), R"({"name": "leg", "frames")");
    text.replace(text.find(event), event.size(), R"("bone": "knee")");
    SkeletonReadResult r = readSkeletonFile(text);
    ASSERT_TRUE(r.data) << r.error;
    // One warning for each change, in the order of the file: bone key, timeline, event.
    ASSERT_EQ(r.warnings.size(), 3u);
    EXPECT_NE(r.warnings[0].find("unknown key \"colour\""), std::string::npos) << r.warnings[0];
    EXPECT_NE(r.warnings[1].find("no bone named \"leg\""), std::string::npos) << r.warnings[1];
    EXPECT_NE(r.warnings[2].find("no bone named \"knee\""), std::string::npos) << r.warnings[2];
    const engine::MovementData& wave = r.data->animations[0]->movements[0];
    EXPECT_TRUE(wave.timelines.empty());
    ASSERT_EQ(wave.events.size(), 1u);
    EXPECT_EQ(wave.events[0].name, "b");
}

TEST(SkeletonReader, AnimationWithoutItsArmatureIsKeptUnchecked) {
    // The armature may come from another file; bone names cannot be checked here.
    SkeletonReadResult r = readSkeletonFile(R"({"armatures": [], "animations": [{"name": "x", "movements": [
        {"name": "m", "duration": 5, "bones": [{"name": "any", "frames": [{"frame": 0}]}],
         "events": [{"frame": 5, "bone": "any", "name": "e"}]}]}]})");
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_EQ(r.data->animations[0]->movements[0].timelines.size(), 1u);
    EXPECT_EQ(r.data->animations[0]->movements[0].events.size(), 1u);
}

// Three keys at 10, 20 and 30, set up for different rules: a to b is tweened, b holds its values
// because tween is off, and c sets neither opacity nor display index. Frames before 10 and after
// 30 test the ends.
engine::BoneTimeline timeline() {
    engine::BoneTimeline t;
    engine::KeyFrame a;
    a.frame = 10;
    a.position = engine::Vec2(0.f, 0.f);
    a.hasOpacity = true;
    a.opacity = 0;
    a.hasDisplayIndex = true;
    a.displayIndex = 0;
    engine::KeyFrame b;
    b.frame = 20;
    b.position = engine::Vec2(100.f, -50.f);
    b.rotation = 90.f;
    b.scaleX = 3.f;
    b.hasOpacity = true;
    b.opacity = 200;
    b.hasDisplayIndex = true;
    b.displayIndex = 1;
    b.tween = false;
    engine::KeyFrame c;
    c.frame = 30;
    c.position = engine::Vec2(-10.f, 0.f);
    t.frames = {a, b, c};
    return t;
}

TEST(BonePoseSampling, InterpolatesHoldsAndClampsByKeyFrame) {
    struct Case {
        float frame;
        float x, y, rotation, scaleX, opacity;
        int displayIndex;
        bool hasOpacity;
    };
    // Frame 15 is (15 - 10) / (20 - 10) = 0.5 of the way from a to b: x 0.5 * 100 = 50, rotation
    // 45, scaleX 1 + 0.5 * 2 = 2, opacity 100. Frame 19.99 is at 0.999, so x is 99.9, while the
    // display index is still 0: it changes only on reaching frame 20.
    const Case cases[] = {
        {0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0, true},          // before the first key: the first holds
        {10.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0, true},
        {15.f, 50.f, -25.f, 45.f, 2.f, 100.f, 0, true},   // halfway; the display index steps
        {19.99f, 99.9f, -49.95f, 89.91f, 2.998f, 199.8f, 0, true},
        {20.f, 100.f, -50.f, 90.f, 3.f, 200.f, 1, true},   // "tween": false holds until the next key
        {25.f, 100.f, -50.f, 90.f, 3.f, 200.f, 1, true},
        {30.f, -10.f, 0.f, 0.f, 1.f, 255.f, 0, false},     // the last key names no opacity
        {99.f, -10.f, 0.f, 0.f, 1.f, 255.f, 0, false},
    };
    const engine::BoneTimeline t = timeline();
    for (const Case& c : cases) {
        const engine::BonePose p = engine::sampleTimeline(t, c.frame);
        EXPECT_NEAR(p.position.x, c.x, 1e-3) << c.frame;
        EXPECT_NEAR(p.position.y, c.y, 1e-3) << c.frame;
        EXPECT_NEAR(p.rotation, c.rotation, 1e-3) << c.frame;
        EXPECT_NEAR(p.scaleX, c.scaleX, 1e-3) << c.frame;
        EXPECT_EQ(p.hasOpacity, c.hasOpacity) << c.frame;
        // In the last two rows the pose carries no opacity, so the 255 in the table is not
        // compared.
        if (c.hasOpacity) {
            EXPECT_NEAR(p.opacity, c.opacity, 1e-2) << c.frame;
        }
        if (p.hasDisplayIndex) {
            EXPECT_EQ(p.displayIndex, c.displayIndex) << c.frame;
        }
    }
}

}  // namespace
