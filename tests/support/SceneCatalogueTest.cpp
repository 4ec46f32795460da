/*
 * Runs one parameterized test per catalogue entry, using the entry's index as the parameter and
 * its name as the test's suffix. The catalogue is read while tests are being registered, before
 * any fixture is set up, which works because building it opens no scene.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "desktop/SceneQuery.h"
#include "engine/render/Canvas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SceneCatalogue.h"

namespace {

using clinic::test::sceneCatalogue;

class SceneCatalogueTest : public clinic::test::SyncLoadTest,
                           public ::testing::WithParamInterface<std::size_t> {};

// Each screen opens to its own layer, plays on to its busy moment and still draws.
TEST_P(SceneCatalogueTest, OpensToItsLayerAndPlaysToItsBusyMoment) {
    const auto& entry = sceneCatalogue().at(GetParam());
    engine::Node* layer = entry.open();
    // Stops here on null, since the busy moment needs an open scene.
    ASSERT_NE(layer, nullptr) << entry.name;
    EXPECT_EQ(desktop::className(layer), entry.layerClass) << entry.name;
    entry.playToBusyMoment();
    ASSERT_NE(runningScene(), nullptr) << entry.name;
    engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create(640, 960);
    canvas->drawScene(runningScene());
    EXPECT_GT(canvas->getDrawCallCount(), 0u) << entry.name;
}

std::string entryName(const ::testing::TestParamInfo<std::size_t>& info) {
    std::string name = sceneCatalogue().at(info.param).name;
    // GoogleTest accepts only letters, digits and underscores in these names: "heart transplant 2"
    // becomes "heart_transplant_2". Entries must stay distinct after this change.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, SceneCatalogueTest,
                         ::testing::Range<std::size_t>(0, sceneCatalogue().size()), entryName);

}  // namespace
