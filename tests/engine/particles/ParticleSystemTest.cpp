/*
 * Runs particle systems over simulated time and checks emission, ageing, self-removal, restart and
 * drawing. A system is loaded from a property list and hung under a node in the running scene; the
 * tests then advance the clock and look at the particle count, the active flag and the parent. The
 * expected numbers rest on the burst file's rate, duration, lifespan and limit, so a change to
 * that file changes them too. Drawing is checked by rendering to a canvas and reading pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

const std::string kBurst = std::string(CLINIC_TEST_DATA_DIR) + "/data/burst.plist";

class ParticleTest : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_scene = runEmptyScene();
        m_parent = Node::create();
        m_scene->addChild(m_parent);
    }

    // The burst file: 100 a second for 0.5 s, each living 1 s, at most 50.
    ParticleSystem* addBurst() {
        ParticleSystem* p = ParticleSystemQuad::create(kBurst);
        // The fatal ASSERT form works only in functions returning void, so this one reports the
        // failure and may return null.
        EXPECT_NE(p, nullptr);
        if (p) m_parent->addChild(p);
        return p;
    }

    Scene* m_scene = nullptr;
    Node* m_parent = nullptr;
};

TEST_F(ParticleTest, ReadsItsFileAndTakesNodeProperties) {
    ParticleSystem* p = addBurst();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTotalParticles(), 50);
    EXPECT_FLOAT_EQ(p->getDuration(), 0.5f);
    EXPECT_EQ(p->getPosition(), Vec2(160, 240));
    EXPECT_EQ(p->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_NE(p->getTexture(), nullptr);
    // With this flag set a finished burst leaves its parent, so a test that looks at it later must
    // clear the flag or hold a reference.
    EXPECT_TRUE(p->isAutoRemoveOnFinish());
    p->setPosition(10, 20);
    p->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    p->setScale(2.f);
    p->setName("particle_animation");
    p->setTag(20156);
    p->setLocalZOrder(40);
    p->setDuration(1.f);
    EXPECT_EQ(m_parent->getChildByTag(20156), p);
    EXPECT_EQ(m_parent->getChildByName("particle_animation"), p);
    EXPECT_FLOAT_EQ(p->getDuration(), 1.f);
}

TEST_F(ParticleTest, BadFilesGiveNull) {
    struct Case {
        std::string file;
        const char* log;
    };
    const Case cases[] = {
        {"Levels/particles/none.plist", "Particles: \"Levels/particles/none.plist\" not found"},
        {std::string(CLINIC_TEST_DATA_DIR) + "/data/bad.plist", "is not a particle file: \"maxParticles\""},
        {std::string(CLINIC_TEST_DATA_DIR) + "/../../../assets/README.md", "is not a particle file: not XML"},
    };
    for (const Case& c : cases) {
        // Otherwise a message from an earlier row could satisfy this one.
        clearLog();
        EXPECT_EQ(ParticleSystemQuad::create(c.file), nullptr) << c.file;
        EXPECT_TRUE(logContains(c.log)) << c.file;
    }
    EXPECT_EQ(ParticleSystemQuad::createWithTotalParticles(0), nullptr);
}

TEST_F(ParticleTest, EmitsAtItsRateUpToItsLimitForItsDuration) {
    ParticleSystem* p = addBurst();
    step(0.1);
    // 100 a second for 0.1 s is 10; the tolerance allows for fractions left over by whole frames.
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
    step(0.2);
    EXPECT_NEAR(p->getParticleCount(), 30, 1);
    EXPECT_TRUE(p->isActive());
    step(0.3);  // 0.6 s: emission ended at 0.5 s with the pool (50) full
    EXPECT_FALSE(p->isActive());
    // The oldest particle is 0.6 s old and lives 1 s, so none has died yet.
    EXPECT_EQ(p->getParticleCount(), 50);
    EXPECT_TRUE(p->isFull());

    ParticleSystem* fast = addBurst();
    // At this rate 0.5 s would bring 5000 particles, so only the limit can hold the count at 50.
    fast->setEmissionRate(10000);
    fast->setAutoRemoveOnFinish(false);
    for (int i = 0; i < 20; ++i) {
        stepFrames(1);
        EXPECT_LE(fast->getParticleCount(), 50);
    }
}

TEST_F(ParticleTest, ParticlesLiveTheirLifespanThenTheSystemRemovesItself) {
    ParticleSystem* p = addBurst();
    // The system leaves its parent during the second step, and p is still read after that.
    RefPtr<ParticleSystem> keep(p);
    step(1.2);  // the first particles (born near 0 s) are gone, the last (near 0.5 s) live on
    // Particles born before 0.2 s have died, about 20 of the 50.
    EXPECT_GT(p->getParticleCount(), 0);
    EXPECT_LT(p->getParticleCount(), 50);
    EXPECT_EQ(p->getParent(), m_parent);
    step(0.4);  // 1.6 s: every particle has lived its second
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_EQ(m_parent->getChildrenCount(), 0u);
    step(0.5);  // nothing more happens, nothing breaks
}

TEST_F(ParticleTest, WithoutAutoRemoveItStaysAndCanRestart) {
    ParticleSystem* p = addBurst();
    p->setAutoRemoveOnFinish(false);
    step(2.0);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), m_parent);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    step(0.1);
    EXPECT_NEAR(p->getParticleCount(), 10, 1);
}

TEST_F(ParticleTest, StopEndsEmissionWhileLiveParticlesFinish) {
    ParticleSystem* p = addBurst();
    // With no end of its own, the system can become inactive here only through stopSystem.
    p->setDuration(ParticleSystem::DURATION_INFINITY);
    p->setAutoRemoveOnFinish(false);
    step(0.2);
    int live = p->getParticleCount();
    ASSERT_GT(live, 10);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // The oldest particle reaches about 0.7 s here. The next step brings even the youngest past
    // its 1 s.
    step(0.5);
    EXPECT_EQ(p->getParticleCount(), live);  // none born, none old enough to die yet
    step(0.6);
    EXPECT_EQ(p->getParticleCount(), 0);
    // The reset restarts emission and drops what was alive.
    step(0.0);
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0);
    step(0.1);
    EXPECT_GT(p->getParticleCount(), 0);
}

TEST_F(ParticleTest, ForeverEmittersAreNotRemoved) {
    ParticleSystem* p = addBurst();
    // The file's auto-remove flag is still set, but it acts only once emission has finished. A
    // rate of 100 and a life of 1 s would keep 100 alive, so the limit holds the count at 50.
    p->setDuration(ParticleSystem::DURATION_INFINITY);
    step(5.0);
    EXPECT_TRUE(p->isActive());
    EXPECT_EQ(p->getParent(), m_parent);
    EXPECT_EQ(p->getParticleCount(), 50);
}

TEST_F(ParticleTest, OnlyRunsOnStage) {
    ParticleSystem* p = ParticleSystemQuad::create(kBurst);
    RefPtr<ParticleSystem> keep(p);
    // This equals the burst's whole duration, yet off stage none of it is used up: emission still
    // starts after the node is added.
    step(0.5);
    EXPECT_EQ(p->getParticleCount(), 0);
    m_parent->addChild(p);
    step(0.1);
    EXPECT_GT(p->getParticleCount(), 0);
    int count = p->getParticleCount();
    p->removeFromParent();
    // On stage, another 0.3 s would have added about 30 particles.
    step(0.3);
    EXPECT_EQ(p->getParticleCount(), count);
}

TEST_F(ParticleTest, SimulationFollowsTheFileAndIsRepeatable) {
    auto run = [&](std::uint32_t seed) {
        ParticleSystem* p = addBurst();
        // Set before the first step, so that the whole run depends on this seed.
        p->setRandomSeed(seed);
        p->setAutoRemoveOnFinish(false);
        step(0.4);
        std::vector<float> state;
        for (const ParticleSystem::Particle& q : p->getParticles()) {
            state.push_back(q.pos.x);
            state.push_back(q.pos.y);
            state.push_back(q.size);
        }
        p->removeFromParent();
        return state;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));

    ParticleSystem* p = addBurst();
    step(0.4);
    for (const ParticleSystem::Particle& q : p->getParticles()) {
        // Launched upwards within 90 +- 30 degrees, pulled down by gravity, shrinking, fading.
        EXPECT_GE(q.dir.y, -100.f * 0.4f - 1.f);
        // The bound is 5 + 70 * 0.4 * 0.51, about 19.3. The cosine of 60 degrees, the flattest
        // launch, is 0.5, so 0.51 leaves a little slack.
        EXPECT_LE(std::fabs(q.pos.x), 5.f + 70.f * 0.4f * 0.51f);
        EXPECT_LT(q.size, 20.f);
        EXPECT_LT(q.color.a, 1.f);
        EXPECT_GT(q.timeToLive, 0.f);
        EXPECT_LE(q.timeToLive, 1.f);
    }
}

TEST_F(ParticleTest, FreeParticlesStayWhereTheyWereBornWhenTheEmitterMoves) {
    ParticleSystem* p = addBurst();
    p->setPosition(100, 100);
    p->setAutoRemoveOnFinish(false);
    step(0.1);
    ASSERT_GT(p->getParticleCount(), 0);
    const ParticleSystem::Particle first = p->getParticles().front();
    EXPECT_EQ(first.startPos, Vec2(100, 100));
    p->setPosition(400, 100);
    // At least one particle must be born in this frame; the last entry in the list is the newest.
    stepFrames(1);
    EXPECT_EQ(p->getParticles().back().startPos, Vec2(400, 100));
}

TEST_F(ParticleTest, DrawsAdditiveQuadsAroundTheEmitterUnlessHidden) {
    ParticleSystem* p = addBurst();
    p->setPosition(320, 200);
    // Without gravity or speed the particles stay near the emitter, so its centre is bright while
    // a pixel 100 units away keeps the background. The values are set before the first step and so
    // apply from the first birth.
    p->getConfig().gravity = Vec2();
    p->getConfig().speed = 0.f;
    p->getConfig().speedVar = 0.f;
    step(0.2);
    Canvas* canvas = Canvas::create(640, 960);
    canvas->setClearColor(Color4B(0, 0, 40, 255));
    canvas->drawScene(m_scene);
    Color4B centre = canvas->getPixel(320, 200);
    EXPECT_GT(centre.r, 200);
    EXPECT_GE(centre.b, 40);  // added to the background, not painted over it
    EXPECT_EQ(canvas->getPixel(320, 300), Color4B(0, 0, 40, 255));

    p->setVisible(false);
    canvas->drawScene(m_scene);
    EXPECT_EQ(canvas->getPixel(320, 200), Color4B(0, 0, 40, 255));
}

TEST_F(ParticleTest, AMissingTextureSimulatesButDrawsNothing) {
    // A missing texture does not make the load fail: it is logged, the particles are born as
    // usual, and only the drawing is left out.
    ParticleSystem* p = ParticleSystemQuad::create(std::string(CLINIC_TEST_DATA_DIR) + "/data/no_texture.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(logContains("texture \"missing_dot.png\""));
    EXPECT_EQ(p->getTexture(), nullptr);
    m_parent->addChild(p);
    step(0.2);
    EXPECT_GT(p->getParticleCount(), 0);
    Canvas* canvas = Canvas::create(640, 960);
    canvas->drawScene(m_scene);
    EXPECT_EQ(canvas->getPixel(160, 240), canvas->getClearColor());
}

}  // namespace
