/*
 * Plays frame animations on a real sprite in an empty scene and checks which picture shows as time
 * is stepped by hand. Frames come from a test sheet through the sprite frame cache, are wrapped in
 * an Animation with a delay and a loop count, and are run by an Animate action. The fixture
 * recognises the current picture by comparing the sprite with its four known frames, so tests
 * speak of frames as 0 to 3. The last test covers the cache that keeps animations by name.
 */
#include <gtest/gtest.h>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class AnimateTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sheet has to be loaded first, as the lookups below find frames by name in the cache
        // that it fills.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("EngineTests/anim_sheet.plist");
        for (int i = 0; i < 4; ++i) {
            m_frames[i] = SpriteFrameCache::getInstance()->getSpriteFrameByName("anim_" + std::to_string(i) + ".png");
            ASSERT_NE(m_frames[i], nullptr) << i;
        }
        m_scene = runEmptyScene();
        // Frame 3 appears in none of the animations below, so seeing it means that nothing has
        // played yet or that the original was restored.
        m_sprite = Sprite::createWithSpriteFrame(m_frames[3]);
        m_scene->addChild(m_sprite);
    }
    void TearDown() override {
        // Dropped before the base class takes the engine down, so cached animations do not carry
        // over into the next test.
        AnimationCache::destroyInstance();
        EngineTest::TearDown();
    }

    // Gives -1 when the sprite shows none of the four frames.
    int shownIndex() const {
        for (int i = 0; i < 4; ++i)
            if (m_sprite->isFrameDisplayed(m_frames[i])) return i;
        return -1;
    }

    // Steps frame by frame for `seconds`, recording each change of the shown frame.
    std::vector<int> watch(double seconds) {
        std::vector<int> seen;
        // Converts to steps at 60 per second, rounded to the nearest: 0.8 seconds give 48, even if
        // the product falls slightly below it.
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int f = 0; f < frames; ++f) {
            stepFrames(1);
            int now = shownIndex();
            // Just changes are recorded, so a frame shown twice in a row appears once.
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        }
        return seen;
    }

    // The caller does not own the result. It has to reach an action or the cache before time is
    // stepped, because a step drains the autorelease pool.
    Animation* make(std::vector<int> order, float delay, unsigned loops) {
        std::vector<SpriteFrame*> frames;
        for (int i : order) frames.push_back(m_frames[i]);
        return Animation::createWithSpriteFrames(frames, delay, loops);
    }

    SpriteFrame* m_frames[4] = {};
    Scene* m_scene = nullptr;
    Sprite* m_sprite = nullptr;
};

TEST_F(AnimateTest, ShowsEachFrameInTurnAndKeepsTheLast) {
    struct Case {
        std::vector<int> order;
        unsigned loops;
        std::vector<int> seen;
    };
    const Case cases[] = {
        {{0, 1, 2}, 1, {0, 1, 2}},
        {{0, 1, 2}, 2, {0, 1, 2, 0, 1, 2}},
        {{1, 2, 1, 2, 0}, 1, {1, 2, 1, 2, 0}},
        {{2}, 1, {2}},
    };
    for (const Case& c : cases) {
        // Puts frame 3 back after the previous case, so the check made before the first step means
        // something.
        m_sprite->setSpriteFrame(m_frames[3]);
        Animation* animation = make(c.order, 0.1f, c.loops);
        // The animation's duration covers one pass, the action's covers all loops: 0.3 and 0.6
        // seconds for three frames played twice.
        EXPECT_FLOAT_EQ(animation->getDuration(), 0.1f * c.order.size());
        Animate* animate = Animate::create(animation);
        EXPECT_FLOAT_EQ(animate->getDuration(), 0.1f * c.order.size() * c.loops);
        m_sprite->runAction(animate);
        EXPECT_EQ(shownIndex(), 3) << "nothing changes before the first frame runs";
        // Watches half a second beyond the end, so a frame that changed after the last one would
        // show up in the list.
        EXPECT_EQ(watch(0.1 * c.order.size() * c.loops + 0.5), c.seen);
        EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(shownIndex(), c.seen.back());
    }
}

TEST_F(AnimateTest, FramesLastTheirDelayUnits) {
    Vector<AnimationFrame*> frames;
    frames.pushBack(AnimationFrame::create(m_frames[0], 1.f));
    frames.pushBack(AnimationFrame::create(m_frames[1], 3.f));
    frames.pushBack(AnimationFrame::create(m_frames[2], 1.f));
    Animation* animation = Animation::create(frames, 0.1f, 1);
    // Delay units 1, 3 and 1 add up to 5, times 0.1 seconds each. Frame 0 shows until 0.1, frame 1
    // until 0.4 and frame 2 until 0.5; the steps below stop well between these borders, where
    // rounding cannot matter.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.5f);
    m_sprite->runAction(Animate::create(animation));
    step(0.05);
    EXPECT_EQ(shownIndex(), 0);
    step(0.1);  // 0.15
    EXPECT_EQ(shownIndex(), 1);
    step(0.2);  // 0.35
    EXPECT_EQ(shownIndex(), 1);
    step(0.1);  // 0.45
    EXPECT_EQ(shownIndex(), 2);
}

TEST_F(AnimateTest, RestoresTheOriginalFrameOnlyWhenAsked) {
    Animation* animation = make({0, 1}, 0.1f, 1);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    animation->setRestoreOriginalFrame(true);
    m_sprite->runAction(Animate::create(animation));
    step(0.05);
    EXPECT_EQ(shownIndex(), 0);
    // Now at 0.35 seconds, past the 0.2 that two frames take, so the action has ended and put
    // frame 3 back.
    step(0.3);
    EXPECT_EQ(shownIndex(), 3);
}

TEST_F(AnimateTest, ZeroDelayJumpsToTheLastFrame) {
    m_sprite->runAction(Animate::create(make({0, 1, 2}, 0.f, 1)));
    // With a total length of zero, a single step has to go straight to the end and finish the
    // action.
    stepFrames(1);
    EXPECT_EQ(shownIndex(), 2);
    EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, SequenceAfterTheAnimationRunsOnTheLastFrame) {
    int called = -1;
    // RemoveSelf takes the sprite out of the scene; this reference keeps it alive for the
    // getParent() check.
    RefPtr<Sprite> keep(m_sprite);
    m_sprite->runAction(Sequence::create(Animate::create(make({0, 1}, 0.1f, 1)),
                                         CallFunc::create([&] { called = shownIndex(); }), RemoveSelf::create(),
                                         nullptr));
    step(0.5);
    // 1 shows that the callback ran after the last frame was set and before the sprite was
    // removed.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(m_sprite->getParent(), nullptr);
}

TEST_F(AnimateTest, MissingFramesAreLeftOutAndOtherTargetsAreHarmless) {
    // The unknown name yields null, so the list has a hole in the middle. The animation closes it
    // and keeps two frames.
    std::vector<SpriteFrame*> frames{m_frames[0], SpriteFrameCache::getInstance()->getSpriteFrameByName("nope.png"),
                                     m_frames[1]};
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f);
    EXPECT_EQ(animation->getFrames().size(), 2u);
    EXPECT_TRUE(logContains("Animation: a missing sprite frame is left out"));
    EXPECT_EQ(Animate::create(nullptr), nullptr);

    Node* plain = Node::create();
    m_scene->addChild(plain);
    // On a node that is no sprite the action logs, changes no picture and still runs to its end,
    // so it does not stay behind as running.
    plain->runAction(Animate::create(animation));
    step(0.5);
    EXPECT_TRUE(logContains("Animate: the target is not a sprite"));
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, CacheAddsGetsReplacesAndRemovesByName) {
    AnimationCache* cache = AnimationCache::getInstance();
    EXPECT_EQ(cache->getAnimation("Level1_X_Ray_Anim"), nullptr);
    Animation* first = make({0, 1, 0, 1, 2}, 0.4f, 1);
    cache->addAnimation(first, "Level1_X_Ray_Anim");
    step(0.1);  // the autorelease pool drains: the cache must hold its own reference
    ASSERT_EQ(cache->getAnimation("Level1_X_Ray_Anim"), first);
    // A sprite from the first frame, as the game makes its x-ray sprite.
    Sprite* xray = Sprite::createWithSpriteFrame(first->getFrames().front()->getSpriteFrame());
    ASSERT_NE(xray, nullptr);
    EXPECT_TRUE(xray->isFrameDisplayed(m_frames[0]));

    Animation* second = make({2}, 0.1f, 2);
    // The same name replaces the entry instead of adding a second one, hence the count of 1.
    cache->addAnimation(second, "Level1_X_Ray_Anim");
    EXPECT_EQ(cache->getAnimation("Level1_X_Ray_Anim"), second);
    EXPECT_EQ(cache->getAnimationCount(), 1u);
    // Null is not stored under the name.
    cache->addAnimation(nullptr, "other");
    EXPECT_EQ(cache->getAnimation("other"), nullptr);

    // A running Animate keeps its animation when the cache lets go of it.
    m_sprite->runAction(Animate::create(second));
    cache->removeAnimation("Level1_X_Ray_Anim");
    // Removing a name that is no longer there has no effect.
    cache->removeAnimation("Level1_X_Ray_Anim");
    EXPECT_EQ(cache->getAnimation("Level1_X_Ray_Anim"), nullptr);
    // Two loops of 0.1 seconds are over by now. Reaching frame 2 shows that the action held its
    // own reference to the animation after the cache gave it up.
    step(0.5);
    EXPECT_EQ(shownIndex(), 2);
}

}  // namespace
