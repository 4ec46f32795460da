// The scenes that load the picker layout "UI/level_6_1.ExportJson", opened from the pack as the
// clinic room opens them: its panel "box_abs" and its button "btn_done" never show over the
// patient, whether the layout hides them or a scene does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Canvas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Widget.h"
#include "libs/QZWidgetLayer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SceneCatalogue.h"
#include "tests/support/ScreenSpots.h"

namespace {

constexpr const char* kLayout = "UI/level_6_1.ExportJson";

struct PickerScene {
    const char* name;
    const char* scene;  // the scene catalogue's name
};

void PrintTo(const PickerScene& c, std::ostream* os) {
    *os << c.name;
}

class PickerScenesTest : public clinic::test::SyncLoadTest, public ::testing::WithParamInterface<PickerScene> {
protected:
    // The scene's layer, opened through the scene catalogue.
    namespaceQZ::QZWidgetLayer* open(const char* name) {
        for (const auto& scene : clinic::test::sceneCatalogue())
            if (scene.name == name) return dynamic_cast<namespaceQZ::QZWidgetLayer*>(scene.open());
        return nullptr;
    }

    // The pack's layout with the two widgets shown, found before the pack's own.
    void useLayoutShowingThem() {
        auto* files = engine::FileUtils::getInstance();
        std::string text = files->getStringFromFile(kLayout);
        const std::string hidden = "\"visible\": false";
        for (int i = 0; i < 2; ++i) {
            const std::size_t at = text.find(hidden);
            ASSERT_NE(at, std::string::npos) << "the pack's layout hides box_abs and btn_done";
            text.replace(at, hidden.size(), "\"visible\": true");
        }
        const std::string folder = files->getWritablePath() + "shown/";
        ASSERT_TRUE(files->createDirectory(folder + "UI"));
        ASSERT_TRUE(files->writeStringToFile(text, folder + kLayout));
        files->addSearchPath(folder, true);
    }

    void expectHidden(namespaceQZ::QZWidgetLayer* layer) {
        for (const char* name : {"box_abs", "btn_done"}) {
            engine::ui::Widget* widget = layer->findUIChildByName(name);
            ASSERT_NE(widget, nullptr) << name;
            EXPECT_FALSE(widget->isVisible()) << name;
        }
    }
};

TEST_P(PickerScenesTest, ThePanelAndItsButtonAreHidden) {
    namespaceQZ::QZWidgetLayer* layer = open(GetParam().scene);
    ASSERT_NE(layer, nullptr) << GetParam().scene;
    expectHidden(layer);
}

// The knee's closing scene and the injection hide them themselves.
class PickerHidingScenesTest : public PickerScenesTest {};

TEST_P(PickerHidingScenesTest, HideThemWhenTheLayoutShowsThem) {
    useLayoutShowingThem();
    namespaceQZ::QZWidgetLayer* layer = open(GetParam().scene);
    ASSERT_NE(layer, nullptr) << GetParam().scene;
    expectHidden(layer);
}

std::string caseName(const ::testing::TestParamInfo<PickerScene>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, PickerScenesTest,
                         ::testing::Values(PickerScene{"ChestClosing", "chest surgery 4"},
                                           PickerScene{"HeartClosing", "heart transplant 4"},
                                           PickerScene{"KneeClosing", "knee surgery 3"},
                                           PickerScene{"BloodTestAnalysis", "blood test 4"},
                                           PickerScene{"Injection", "injection 1"}),
                         caseName);

INSTANTIATE_TEST_SUITE_P(Scenes, PickerHidingScenesTest,
                         ::testing::Values(PickerScene{"KneeClosing", "knee surgery 3"},
                                           PickerScene{"Injection", "injection 1"}),
                         caseName);

// Drawn, the scenes that never hid the panel show the patient (and in the blood test the finish
// pop-up's reward slots) where it lay; each scene's picture is saved as "picker_<scene>.png" in
// the test's working folder.
struct UnderThePanel {
    const char* name;
    const char* scene;
    const char* file;
    // Points of the panel's box as fractions of its size, and the colour of what lies there.
    std::vector<std::pair<engine::Vec2, engine::Color4B>> spots;
};

class PickerScreenshotTest : public PickerScenesTest {};

TEST_F(PickerScreenshotTest, WhereThePanelLayThePatientShows) {
    const UnderThePanel cases[] = {
        {"the chest close-up", "chest surgery 4", "picker_chest_closing.png",
         {{engine::Vec2(0.5f, 0.5f), engine::Color4B(0xf0, 0xc8, 0xa4, 255)},
          {engine::Vec2(0.1f, 0.2f), engine::Color4B(0xf0, 0xc8, 0xa4, 255)},
          {engine::Vec2(0.9f, 0.8f), engine::Color4B(0xf0, 0xc8, 0xa4, 255)}}},
        {"the opened chest, its rib cage and breastbone", "heart transplant 4", "picker_heart_closing.png",
         {{engine::Vec2(0.5f, 0.5f), engine::Color4B(0xf2, 0xea, 0xd6, 255)},
          {engine::Vec2(0.3f, 0.5f), engine::Color4B(0xc0, 0x60, 0x5a, 255)},
          {engine::Vec2(0.1f, 0.5f), engine::Color4B(0xb5, 0x52, 0x4f, 255)}}},
        {"the reward slots and the pop-up", "blood test 4", "picker_blood_test_4.png",
         {{engine::Vec2(0.1f, 0.5f), engine::Color4B(0xf8, 0xe0, 0xb0, 255)},
          {engine::Vec2(0.3f, 0.8f), engine::Color4B(0xf8, 0xe0, 0xb0, 255)},
          {engine::Vec2(0.9f, 0.2f), engine::Color4B(0xff, 0xf0, 0xd0, 255)}}},
    };
    for (const UnderThePanel& c : cases) {
        namespaceQZ::QZWidgetLayer* layer = open(c.scene);
        ASSERT_NE(layer, nullptr) << c.scene;
        stepFrames(30);
        engine::ui::Widget* panel = layer->findUIChildByName("box_abs");
        ASSERT_NE(panel, nullptr) << c.scene;
        std::vector<clinic::test::ScreenSpot> spots;
        for (const auto& spot : c.spots) spots.push_back({c.name, panel, spot.first, spot.second});
        clinic::test::saveAndCheckSpots(runningScene(), c.file, spots);
    }
}

}  // namespace
