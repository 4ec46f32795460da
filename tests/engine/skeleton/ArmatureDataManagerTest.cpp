/*
 * Loads armature files through the ArmatureDataManager and checks what is registered under which
 * name, and for how long. A file brings armatures and animations that are looked up by name, not
 * by path; if two files share a name, the later one owns it, and removing a file takes away only
 * what it still owns. Direct adds answer at once with a bool, while async adds queue up and report
 * through a callback in a later frame, so those tests have to step before they look.
 */
#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/skeleton/SkeletonTestSupport.h"

namespace clinic {
namespace test {
namespace {

using engine::Armature;
using engine::ArmatureDataManager;

// Flags its own destruction.
class Target : public engine::Ref {
public:
    explicit Target(bool* destroyed) : m_destroyed(destroyed) {}
    // Writes through the pointer, so the flag must outlive the object.
    ~Target() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

using ArmatureDataManagerTest = SkeletonTest;

TEST_F(ArmatureDataManagerTest, SynchronousAddLoadsNamesSheetsAndPictures) {
    loadDoll();
    EXPECT_TRUE(manager()->isFileLoaded(skeletonFixture("doll.ExportJson")));
    ASSERT_TRUE(manager()->getArmatureData("doll"));
    ASSERT_TRUE(manager()->getAnimationData("doll"));
    EXPECT_EQ(manager()->getAnimationData("doll")->movements.size(), 4u);
    // Adding the file also brought in its sprite sheet and its single picture, each found in its
    // own cache without a further load.
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("anim_3.png"));
    EXPECT_TRUE(engine::TextureCache::getInstance()->getTextureForKey("EngineTests/red_64x32.png"));
    // The missing frame of the "ghost" bone is logged, and its bone shows an empty skin.
    Armature* doll = Armature::create("doll");
    // A frame that cannot be found does not make create() fail; the rest of the armature is still
    // usable.
    ASSERT_TRUE(doll);
    EXPECT_TRUE(logContains("no_such_frame.png"));
    auto* ghost = dynamic_cast<engine::Skin*>(doll->getBone("ghost")->getDisplayRenderNode());
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->getContentSize(), engine::Size());
}

TEST_F(ArmatureDataManagerTest, BadFilesAndUnknownNamesAnswerFalseOrNullWithALogLine) {
    EXPECT_FALSE(manager()->addArmatureFileInfo(skeletonFixture("absent.ExportJson")));
    EXPECT_TRUE(logContains("absent.ExportJson\" not found"));
    EXPECT_FALSE(manager()->addArmatureFileInfo(skeletonFixture("broken.ExportJson")));
    // One bone with an unknown parent is enough to refuse the whole file, so no armature of that
    // name is registered. The log line gives the path to the faulty entry.
    EXPECT_TRUE(logContains("armatures[0].bones[0].parent: no bone named \"b\""));
    EXPECT_FALSE(manager()->getArmatureData("broken"));
    EXPECT_FALSE(manager()->addArmatureFileInfo(""));
    EXPECT_FALSE(Armature::create("doll"));
    EXPECT_TRUE(logContains("Armature \"doll\" is not loaded"));
}

TEST_F(ArmatureDataManagerTest, RemovingAFileDropsItsNamesButNotLiveArmatures) {
    loadDoll();
    Armature* doll = addDoll();
    ASSERT_TRUE(doll);
    // Only the lookup by name ends here: new armatures cannot be created, but one that exists
    // holds on to its data.
    manager()->removeArmatureFileInfo(skeletonFixture("doll.ExportJson"));
    EXPECT_FALSE(manager()->getArmatureData("doll"));
    EXPECT_FALSE(manager()->getAnimationData("doll"));
    EXPECT_FALSE(Armature::create("doll"));
    EXPECT_FALSE(manager()->isFileLoaded(skeletonFixture("doll.ExportJson")));
    // The armature on stage keeps its own data and plays on.
    doll->getAnimation()->play("wave");
    stepFrames(30);
    EXPECT_TRUE(doll->getAnimation()->isComplete());
    EXPECT_EQ(doll->getBone("hand")->getBoneData().name, "hand");
}

TEST_F(ArmatureDataManagerTest, ALaterFileOwnsSharedNamesAndRemovingTheFirstKeepsThem) {
    loadDoll();
    ASSERT_TRUE(manager()->addArmatureFileInfo(skeletonFixture("other.ExportJson")));
    ASSERT_TRUE(manager()->getArmatureData("doll"));
    // The later data replaces the earlier and is not merged with it: the single bone is that of
    // the second file.
    EXPECT_EQ(manager()->getArmatureData("doll")->bones.size(), 1u);  // other's
    // The first file no longer owns "doll" as an armature, so that name stays. Its animation was
    // not taken over and goes with it.
    manager()->removeArmatureFileInfo(skeletonFixture("doll.ExportJson"));
    EXPECT_TRUE(manager()->getArmatureData("doll"));
    EXPECT_TRUE(manager()->getArmatureData("plain"));
    // The doll's animation was only in the first file.
    EXPECT_FALSE(manager()->getAnimationData("doll"));
    manager()->removeArmatureFileInfo(skeletonFixture("other.ExportJson"));
    EXPECT_FALSE(manager()->getArmatureData("doll"));
    EXPECT_FALSE(manager()->getArmatureData("plain"));
}

TEST_F(ArmatureDataManagerTest, AsyncAddsReportOnceEachInRequestOrderAtALaterFrame) {
    std::vector<std::string> calls;
    std::vector<float> progress;
    auto record = [&](const std::string& name) {
        // The name is copied because the parameter is gone when the callback runs; the two lists
        // are captured by reference and outlive it.
        return [&, name](float p) {
            calls.push_back(name);
            progress.push_back(p);
        };
    };
    // The doll waits for its textures; the other two have none, yet report after it.
    manager()->addArmatureFileInfoAsync(skeletonFixture("doll.ExportJson"), nullptr, record("doll"));
    manager()->addArmatureFileInfoAsync(skeletonFixture("other.ExportJson"), nullptr, record("other"));
    manager()->addArmatureFileInfoAsync(skeletonFixture("absent.ExportJson"), nullptr, record("absent"));
    EXPECT_TRUE(calls.empty());
    // Nothing is loaded during the calls themselves: no callback has run and the doll is not
    // registered yet.
    EXPECT_EQ(manager()->pendingAsyncCount(), 3u);
    EXPECT_FALSE(manager()->getArmatureData("doll"));
    stepFrames(3);
    // The file that does not exist reports too, in its turn, so whoever waits for a number of
    // callbacks is not left hanging by a failed load.
    EXPECT_EQ(calls, (std::vector<std::string>{"doll", "other", "absent"}));
    ASSERT_EQ(progress.size(), 3u);
    // The value is the share of requests done so far: one of three after the first, and 1 after
    // the last.
    EXPECT_FLOAT_EQ(progress[0], 1.f / 3.f);
    EXPECT_FLOAT_EQ(progress[2], 1.f);
    EXPECT_EQ(manager()->pendingAsyncCount(), 0u);
    // Registered in request order: the later file owns "doll".
    ASSERT_TRUE(manager()->getArmatureData("doll"));
    EXPECT_EQ(manager()->getArmatureData("doll")->bones.size(), 1u);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("anim_0.png"));
    EXPECT_TRUE(logContains("absent.ExportJson\" not found"));
    stepFrames(3);
    // Further frames must not repeat a report.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ArmatureDataManagerTest, AsyncTargetStaysAliveUntilItsCallbackHasRun) {
    bool destroyed = false;
    auto* target = new Target(&destroyed);
    bool aliveInCallback = false;
    manager()->addArmatureFileInfoAsync(skeletonFixture("doll.ExportJson"), target,
                                        [&](float) { aliveInCallback = !destroyed; });
    // The loader took its own reference when the request was made. It lets go only after the
    // callback, so the target is alive inside it and destroyed by the end of the two frames.
    target->release();  // the caller's reference; only the loader holds it now
    EXPECT_FALSE(destroyed);
    stepFrames(2);
    EXPECT_TRUE(aliveInCallback);
    EXPECT_TRUE(destroyed);
}

TEST_F(ArmatureDataManagerTest, AsyncCallbackMayQueueMoreAndAFileRemovedBeforeItLoadsIsNotAdded) {
    const std::string doll = skeletonFixture("doll.ExportJson");
    std::vector<std::string> calls;
    manager()->addArmatureFileInfoAsync(doll, nullptr, [&](float) {
        calls.push_back("doll");
        // Made while the manager is handing out results, so its queue has to stand being added to
        // from inside a callback.
        manager()->addArmatureFileInfoAsync(skeletonFixture("other.ExportJson"), nullptr,
                                            [&](float) { calls.push_back("other"); });
    });
    // Cancels the adding of the file but not the report: the callback still runs and queues the
    // second file.
    manager()->removeArmatureFileInfo(doll);
    stepFrames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"doll", "other"}));
    // Asks for the animation, not the armature, because the second file brings an armature named
    // "doll" as well and would hide the difference.
    EXPECT_FALSE(manager()->getAnimationData("doll"));
    EXPECT_TRUE(manager()->getArmatureData("plain"));
}

TEST_F(ArmatureDataManagerTest, AsyncAddWithTheDecodingThread) {
    // Pictures are now decoded on another thread, so the number of frames until the callback is
    // not fixed.
    engine::TextureCache::getInstance()->setSynchronousForTests(false);
    int calls = 0;
    manager()->addArmatureFileInfoAsync(skeletonFixture("doll.ExportJson"), nullptr, [&](float) { ++calls; });
    engine::TextureCache::getInstance()->waitForAsyncDecodes();
    // Finished decodes are picked up in a frame, and that frame may start more, so waiting and
    // stepping alternate. The limit of 5 makes a lost callback fail the check below instead of
    // looping forever.
    for (int i = 0; i < 5 && calls == 0; ++i) {
        stepFrames(1);
        engine::TextureCache::getInstance()->waitForAsyncDecodes();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Armature::create("doll"));
}

}  // namespace
}  // namespace test
}  // namespace clinic
