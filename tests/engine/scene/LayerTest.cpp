/*
 * Checks that acceleration samples reach a layer only while its switch is on, it is on stage and
 * it is not paused, by looking at the samples a small subclass records.
 */
#include <gmock/gmock.h>

#include "engine/events/Acceleration.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"

namespace clinic {
namespace test {
namespace {

class ShakeLayer : public engine::Layer {
public:
    std::vector<double> xs;
    void onAcceleration(engine::Acceleration* a, engine::Event*) override { xs.push_back(a->x); }
};

class LayerTest : public EngineTest {};

TEST_F(LayerTest, AccelerometerSwitchDeliversSamplesWhileOnStage) {
    auto* scene = runEmptyScene();
    engine::RefPtr<ShakeLayer> layer(new ShakeLayer);
    // The object starts with one reference and the RefPtr adds its own, so this release leaves the
    // RefPtr as the only owner.
    layer->release();
    layer->init();
    layer->setAccelerometerEnabled(true);
    accelerate(0.5, 0, 0);
    EXPECT_TRUE(layer->xs.empty()) << "off stage";
    scene->addChild(layer.get());
    shake(4, 2.0);
    EXPECT_THAT(layer->xs, testing::ElementsAre(2.0, -2.0, 2.0, -2.0));
    layer->pause();
    accelerate(1, 0, 0);
    EXPECT_EQ(layer->xs.size(), 4u);
    layer->resume();
    layer->setAccelerometerEnabled(false);
    EXPECT_FALSE(layer->isAccelerometerEnabled());
    accelerate(1, 0, 0);
    EXPECT_EQ(layer->xs.size(), 4u);
}

}  // namespace
}  // namespace test
}  // namespace clinic
