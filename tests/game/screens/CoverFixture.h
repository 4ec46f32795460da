#pragma once

#include <vector>

#include "screens/SplashScreen.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

namespace clinic_cover_test {

// A cover whose destruction the test can see.
class ProbeCover : public SplashScreen {
public:
    ProbeCover() = default;
    ~ProbeCover() override {
        if (m_destroyed) *m_destroyed = true;
    }
    bool* m_destroyed = nullptr;
};

// A running scene, loads that complete at the next frame, and the close moments of the covers.
class CoverFixture : public clinic::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SplashScreen::s_bExist = false;
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        m_scene = runEmptyScene();
    }

    // Lays the cover on the running scene at z 400 and notes the moment of its close.
    template <typename Cover>
    Cover* lay(Cover* cover) {
        if (!cover) return nullptr;
        m_laidAt = now();
        cover->setCloseCallback([this] { m_closedAt.push_back(now() - m_laidAt); });
        m_scene->addChild(cover, 400);
        return cover;
    }

    bool coverOnStage() const { return m_scene->getChildByName(SplashScreen::kNodeName) != nullptr; }

    // Seconds from laying the cover to its close; -1 while it has not closed.
    double closedAfter() const { return m_closedAt.empty() ? -1.0 : m_closedAt.front(); }

    engine::Scene* m_scene = nullptr;
    double m_laidAt = 0.0;
    std::vector<double> m_closedAt;
};

// Two frames either way: the close follows a frame's tick, the loads a frame's hand-off.
constexpr double kTolerance = 2.0 / 60.0;

}  // namespace clinic_cover_test
