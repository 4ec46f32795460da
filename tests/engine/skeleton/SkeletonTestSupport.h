#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "tests/support/EngineTest.h"

namespace clinic {
namespace test {

inline std::string skeletonFixture(const std::string& name) {
    return std::string(CLINIC_TEST_DATA_DIR) + "/data/" + name;
}

// The expected node-to-parent transform for a position, a clockwise rotation and scales.
inline engine::AffineTransform trs(engine::Vec2 t, float degreesCw, float sx = 1.f, float sy = 1.f) {
    const float r = degreesCw * 3.14159265358979f / 180.f;
    return {std::cos(r) * sx, -std::sin(r) * sx, std::sin(r) * sy, std::cos(r) * sy, t.x, t.y};
}

// The four corners of the node's content box in world space match `expected` (the node's
// content space to world).
inline void expectCorners(const engine::Node* node, const engine::AffineTransform& expected, const char* what) {
    ASSERT_TRUE(node) << what;
    const engine::Size s = node->getContentSize();
    const engine::Vec2 corners[] = {{0.f, 0.f}, {s.width, 0.f}, {0.f, s.height}, {s.width, s.height}};
    for (const engine::Vec2& c : corners) {
        const engine::Vec2 got = node->convertToWorldSpace(c);
        const engine::Vec2 want = expected.apply(c);
        EXPECT_NEAR(got.x, want.x, 1e-3) << what << " corner (" << c.x << ", " << c.y << ")";
        EXPECT_NEAR(got.y, want.y, 1e-3) << what << " corner (" << c.x << ", " << c.y << ")";
    }
}

// A running scene with one layer, and the "doll" fixture loaded.
class SkeletonTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->setSynchronousForTests(true);
        runEmptyScene();
        m_layer = engine::Layer::create();
        runningScene()->addChild(m_layer);
    }
    void TearDown() override {
        engine::ArmatureDataManager::destroyInstance();
        EngineTest::TearDown();
    }

    engine::ArmatureDataManager* manager() const { return engine::ArmatureDataManager::getInstance(); }
    void loadDoll() { ASSERT_TRUE(manager()->addArmatureFileInfo(skeletonFixture("doll.ExportJson"))); }
    // A doll on the layer at `at`.
    engine::Armature* addDoll(engine::Vec2 at = engine::Vec2(300.f, 400.f)) {
        engine::Armature* a = engine::Armature::create("doll");
        EXPECT_TRUE(a);
        if (!a) return nullptr;
        a->setPosition(at);
        m_layer->addChild(a);
        return a;
    }

    engine::Layer* m_layer = nullptr;
};

}  // namespace test
}  // namespace clinic
