/*
 * Covers the finish and level-up shows of QZFireworks and the RecyclableNode pool. The show tests
 * create a layer, put it on the running scene, move time on in steps and read which sprites are
 * visible and which frame they display; the frames are looked up in the shared SpriteFrameCache.
 * The pool tests follow first-in, first-out order and count destructor calls to see who keeps a
 * node alive.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "libs/QZFireworks.h"
#include "libs/RecyclableNode.h"
#include "tests/support/EngineTest.h"

using engine::Node;
using engine::RefPtr;
using engine::Sprite;
using engine::Vec2;
using namespaceQZ::QZFireworks;
using namespaceQZ::RecyclableNode;

namespace {

class FireworksTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The tests expect a requested sheet to be in place after one stepFrames(1); the setting
        // keeps that moment fixed.
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        scene = runEmptyScene();
    }
    void TearDown() override {
        // The caches are shared by the whole process: frames left over from one test would defeat
        // the check that nothing is loaded yet in another. They go before the engine itself is
        // torn down.
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    }
    // Keeps the order of the layer's children, so an index stands for the same burst throughout a
    // test.
    static std::vector<Sprite*> sprites(Node* layer) {
        std::vector<Sprite*> out;
        for (Node* child : layer->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child)) out.push_back(s);
        return out;
    }
    static std::vector<bool> shown(const std::vector<Sprite*>& list) {
        std::vector<bool> out;
        for (Sprite* s : list) out.push_back(s->isVisible());
        return out;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(FireworksTest, LoadFinishAddsTheFramesWhenTheTextureArrives) {
    EXPECT_EQ(frame("Z_F_001.png"), nullptr);
    QZFireworks::loadFinish();
    EXPECT_EQ(frame("Z_F_001.png"), nullptr);  // completes at the next frame
    stepFrames(1);
    EXPECT_TRUE(frame("Z_F_001.png"));
    EXPECT_TRUE(frame("Z_F_012.png"));
}

TEST_F(FireworksTest, FinishShowPlacesSixBurstsAndPlaysThemInTurn) {
    QZFireworks::loadFinish();
    stepFrames(1);
    QZFireworks* show = QZFireworks::createFinish();
    ASSERT_TRUE(show);
    scene->addChild(show);
    const std::vector<Sprite*> bursts = sprites(show);
    ASSERT_EQ(bursts.size(), 6u);

    struct Expected {
        Vec2 position;
        float scale;
        bool flipped;
    };
    // Centre (320, 480) and bottom (320, 0) of the visible rectangle plus the offsets.
    const Expected expected[] = {
        {{240, 350}, 1.5f, false}, {{520, 330}, 1.7f, false}, {{170, 230}, 1.0f, true},
        {{270, 50}, 1.5f, false},  {{320, 100}, 2.0f, true},  {{470, 80}, 1.5f, true},
    };
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bursts[i]->getPosition(), expected[i].position);
        EXPECT_EQ(bursts[i]->getAnchorPoint(), Vec2(0.5f, 0.f));
        EXPECT_FLOAT_EQ(bursts[i]->getScale(), expected[i].scale);
        EXPECT_EQ(bursts[i]->isFlippedX(), expected[i].flipped);
        EXPECT_EQ(bursts[i]->getLocalZOrder(), 0);
    }

    stepFrames(1);
    EXPECT_THAT(shown(bursts), testing::ElementsAre(true, false, false, false, false, false));
    EXPECT_TRUE(bursts[0]->isFrameDisplayed(frame("Z_F_001.png")));
    // The bursts start staggered: four are showing after about 0.22 s and all six after 0.32 s.
    step(0.22);
    EXPECT_THAT(shown(bursts), testing::ElementsAre(true, true, true, true, false, false));
    step(0.1);
    EXPECT_THAT(shown(bursts), testing::ElementsAre(true, true, true, true, true, true));
    // The first burst ends after its twelve frames; the last one 0.3 s later.
    step(1.8 - 0.32 - 2 * kFrame);
    // Twelve frames in 1.8 s make 0.15 s each, so just before the end the last one is still up.
    EXPECT_TRUE(bursts[0]->isFrameDisplayed(frame("Z_F_012.png")));
    // The four extra ticks make up for the two held back above and carry the clock past
    // FINISH_DURATION, when the last burst must be hidden too.
    step(QZFireworks::FINISH_DURATION - 1.8 + 4 * kFrame);
    EXPECT_THAT(shown(bursts), testing::Each(false));
    // The layer stays for its owner to remove.
    EXPECT_EQ(show->getParent(), scene);
}

TEST_F(FireworksTest, FinishShowAskedBeforeItsLoadLoadsTheSheetItself) {
    QZFireworks::loadFinish();  // not completed yet
    QZFireworks* show = QZFireworks::createFinish();
    ASSERT_TRUE(show);
    EXPECT_EQ(sprites(show).size(), 6u);
    stepFrames(1);  // the late completion adds the same frames again, harmlessly
    EXPECT_TRUE(frame("Z_F_001.png"));
}

TEST_F(FireworksTest, LevelUpShowHasACentreBurstAndARingOfNine) {
    // No loadFinish comes first, so createLevelUp has to see to its own frames.
    QZFireworks* show = QZFireworks::createLevelUp();
    ASSERT_TRUE(show);
    scene->addChild(show);
    const std::vector<Sprite*> all = sprites(show);
    ASSERT_EQ(all.size(), 10u);
    // Drawing order: the ring (z 0) below the centre (z 1).
    Sprite* centre = all.back();
    EXPECT_EQ(centre->getLocalZOrder(), 1);
    EXPECT_EQ(centre->getPosition(), Vec2(320, 480));
    EXPECT_EQ(centre->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(centre->getScale(), 1.5f);
    std::vector<Sprite*> ring(all.begin(), all.end() - 1);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ring[i]->getLocalZOrder(), 0);
        // Nine rays 40 degrees apart close the circle: 9 * 40 = 360, with the last at -320. The
        // anchor at the bottom middle is the pivot, so the rays point outwards from the shared
        // centre.
        EXPECT_FLOAT_EQ(ring[i]->getRotation(), -40.f * static_cast<float>(i));
        EXPECT_EQ(ring[i]->getAnchorPoint(), Vec2(0.5f, 0.f));
        EXPECT_EQ(ring[i]->getPosition(), Vec2(320, 480));
    }

    stepFrames(1);
    EXPECT_TRUE(ring[0]->isVisible());
    EXPECT_FALSE(ring[8]->isVisible());
    // Falls after the last ray's start at 0.4 s and before the first has played its 1.3 s, so all
    // nine show together.
    step(0.45);
    EXPECT_THAT(shown(ring), testing::Each(true));
    // The last ray ends at 0.4 + 1.3 s; the centre plays its two loops (3 s) and stays.
    step(1.4);
    EXPECT_THAT(shown(ring), testing::Each(false));
    EXPECT_TRUE(centre->isVisible());
    // 0.45 + 1.4 + 1.3 = 3.15 s, just past the centre's two loops, so the frame checked next is
    // the one it rests on.
    step(1.3);
    EXPECT_TRUE(centre->isFrameDisplayed(frame("z_f_b_2_015.png")));
    EXPECT_TRUE(centre->isVisible());
}

// Tells when it is freed.
class Tracked : public Node {
public:
    static Tracked* make(std::shared_ptr<int> freed) {
        auto* n = engine::createWithInit<Tracked>();
        // createWithInit takes no counter, so it is set afterwards; until then the pointer is
        // null, which the destructor allows for.
        n->m_freed = std::move(freed);
        return n;
    }
    ~Tracked() override {
        if (m_freed) ++*m_freed;
    }

private:
    std::shared_ptr<int> m_freed;
};

TEST_F(FireworksTest, PoolHandsNodesOutFirstInFirstOut) {
    RecyclableNode<Node*> pool;
    EXPECT_EQ(pool.get(), nullptr);
    pool.pop();  // empty: nothing
    Node* a = Node::create();
    Node* b = Node::create();
    pool.push(a);
    pool.push(b);
    EXPECT_EQ(pool.get(), a);
    EXPECT_EQ(pool.get(), a);  // left in place
    pool.pop();
    EXPECT_EQ(pool.get(), b);
    pool.pop();
    EXPECT_EQ(pool.get(), nullptr);
    // Calling get and pop on the empty pool must not raise an engine assertion either.
    EXPECT_TRUE(assertions().empty());
}

TEST_F(FireworksTest, PooledNodeOutlivesItsSceneAndIsReused) {
    auto freed = std::make_shared<int>(0);
    {
        RecyclableNode<Node*> pool;
        Node* item = Tracked::make(freed);
        scene->addChild(item);
        stepFrames(1);
        // Into the pool before it leaves the scene, which held the only reference.
        pool.push(item);
        item->removeFromParent();
        // Enough frames for the autorelease pool to free a node nobody holds; the pool's own
        // reference is what keeps the count at 0.
        stepFrames(2);
        EXPECT_EQ(*freed, 0);

        // Reuse: take it, put it back on stage, return it later.
        Node* again = pool.get();
        ASSERT_EQ(again, item);
        // On stage before the pop: once the pool drops its reference, the scene's is the one that
        // keeps the node alive.
        scene->addChild(again);
        pool.pop();
        stepFrames(1);
        EXPECT_EQ(*freed, 0);
        pool.push(again);
        again->removeFromParent();
        // This node never gets a parent, so after the next frame the pool alone keeps it.
        pool.push(Tracked::make(freed));
        stepFrames(1);
        EXPECT_EQ(*freed, 0);
    }
    // The pool's end releases both.
    EXPECT_EQ(*freed, 2);
}

}  // namespace
