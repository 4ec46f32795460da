// The energy-stone step on its own: caption, the body growing, the stone of the colour with its
// sparkle, and the clinic room 2 s later.
#include <algorithm>
#include <string>
#include <utility>

#include "screens/LevelScene.h"
#include "engine/events/NotificationCenter.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Text.h"
#include "levels/Level5/EnergyBallScene.h"
#include "levels/Level5/Level5_3.h"
#include "levels/Level5/Level5_4.h"
#include "levels/Level5/Level5_4_FindBlood.h"
#include "tests/support/EngineTest.h"

namespace blood_test {
namespace {

// Each test opens the scene from scratch and then reads its progress from the scene tree: the body
// armature, its "stone" bone, the named widgets and the layer that ends up in the running scene.
class EnergyBallSceneTest : public clinic::test::EngineTest {
protected:
    // Has to run before the scene under test is created, because the layout is looked up during
    // creation.
    static void useData(const std::string& folder) {
        engine::FileUtils::getInstance()->addSearchPath(
            std::string(CLINIC_TEST_DATA_DIR) + "/data/" + folder + "/", true);
    }
    // Null means either that no scene was made or that the scene holds no EnergyBallScene, which
    // is what happens when its layout fails to load. The scene is already running on return, so
    // step() advances its timeline.
    EnergyBallScene* open(const std::string& color) {
        engine::Scene* scene = EnergyBallScene::createScene(1, color);
        if (!scene) return nullptr;
        runScene(scene);
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<EnergyBallScene*>(child)) return layer;
        return nullptr;
    }
    engine::Bone* stone(EnergyBallScene* layer) const { return layer->getBody()->getBone("stone"); }
    // Only direct children of the running scene are looked at, and the first LevelScene found
    // decides the answer. Before the room has been entered there is none, so the result is false
    // for any id.
    bool inClinicRoom(int id) const {
        for (engine::Node* child : runningScene()->getChildren())
            if (auto* room = dynamic_cast<LevelScene*>(child))
                return static_cast<int>(room->getRoomId()) == id;
        return false;
    }
    // Counts particle systems exactly two levels down, as children of the layer's children. One
    // added straight to the layer, or nested deeper, would not be counted.
    int particlesOf(EnergyBallScene* layer) const {
        int n = 0;
        for (engine::Node* layerChild : layer->getChildren())
            for (engine::Node* child : layerChild->getChildren())
                if (dynamic_cast<engine::ParticleSystemQuad*>(child)) ++n;
        return n;
    }
};

// The steps add up, so each check depends on the ones before it: 0.12, 0.22, 0.82, 1.22, 2.92 and
// 4.42 s after opening. Changing one step shifts every later check.
TEST_F(EnergyBallSceneTest, RunsItsTimelineToTheClinicRoom) {
    EnergyBallScene* layer = open("red");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getBodyName(), "f_body_1");
    EXPECT_EQ(layer->getBodyPath(), "EnergyBall/f_body_1/f_body_1.ExportJson");
    ASSERT_NE(layer->getBody(), nullptr);
    EXPECT_FALSE(layer->getBody()->isVisible());
    EXPECT_FALSE(stone(layer)->getDisplayRenderNode()->isVisible());
    EXPECT_EQ(find("btn_skip") != nullptr, true);

    step(0.12);
    const auto effects = audioFiles("playEffect");
    // The voice may stand anywhere in the list, whereas the later check on done.mp3 requires it to
    // be the latest effect started.
    EXPECT_NE(std::find(effects.begin(), effects.end(), "S_VOICE_ENERGY"), effects.end());

    step(0.1);
    // The layout goes with the caption; the body grows from half size.
    EXPECT_EQ(find("btn_skip"), nullptr);
    EXPECT_TRUE(layer->getBody()->isVisible());
    // Caught in mid-growth, so only an upper bound is checked; the exact scale of 1 is expected
    // once the growth is over, at 1.22 s.
    EXPECT_LT(layer->getBody()->getScale(), 1.f);
    step(0.6);
    EXPECT_EQ(audioFiles("playEffect").back(), "Sounds/Public/done.mp3");
    step(0.4);
    EXPECT_FLOAT_EQ(layer->getBody()->getScale(), 1.f);
    // Display 2 is the red stone, the same number that colorIndexOf gives for "red".
    EXPECT_EQ(stone(layer)->getDisplayIndex(), 2);
    EXPECT_TRUE(stone(layer)->getDisplayRenderNode()->isVisible());
    EXPECT_EQ(particlesOf(layer), 1);
    engine::RefPtr<engine::Canvas> canvas = engine::Canvas::create();
    canvas->setClearColor(engine::Color4B::BLACK);
    canvas->drawScene(runningScene());
    // Fails only when the picture can't be written; its contents are not compared with anything.
    EXPECT_TRUE(canvas->saveToFile("energy_ball_screenshot.png"));

    // A counter refresh after the layout has gone changes nothing.
    engine::NotificationCenter::getInstance()->postNotification("REFREASH_UI");
    step(1.7);
    EXPECT_FALSE(inClinicRoom(1));
    step(1.5);
    EXPECT_TRUE(inClinicRoom(1));
}

// The pack's level layout holds the caption widget.
TEST_F(EnergyBallSceneTest, TheCaptionShowsUntilTheBodyGrows) {
    ASSERT_NE(open("blue"), nullptr);
    auto* caption = findAs<engine::ui::Text>("text");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "");
    step(0.12);
    EXPECT_EQ(caption->getString(), "Congratulations!  You get an energy stone.  Let's try it on!");
    step(0.1);
    EXPECT_EQ(find("text"), nullptr);
}

// A layout that does not load leaves each scene unmade, and nothing is laid over the level.
TEST_F(EnergyBallSceneTest, ScenesWithoutTheirLayoutAreNotMade) {
    useData("badlayout");
    EXPECT_EQ(EnergyBallScene::create(1, "red"), nullptr);
    // Unlike create, createScene still returns a scene here, only an empty one, so a non-null
    // result does not prove that the step was built.
    engine::Scene* scene = EnergyBallScene::createScene(1, "red");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_EQ(Level5_3::create(nullptr), nullptr);
    EXPECT_EQ(Level5_4::create(nullptr, nullptr), nullptr);
    EXPECT_EQ(Level5_4_FindBlood::create(nullptr), nullptr);
}

TEST_F(EnergyBallSceneTest, ColoursMapToTheirStones) {
    // A name outside the five colours gives -1, which is no valid display index.
    const std::pair<const char*, int> cases[] = {{"blue", 0},  {"yellow", 1}, {"red", 2},
                                                 {"green", 3}, {"purple", 4}, {"pink", -1}};
    for (const auto& c : cases) EXPECT_EQ(EnergyBallScene::colorIndexOf(c.first), c.second) << c.first;
}

TEST_F(EnergyBallSceneTest, AColourOutsideTheTableShowsNoStoneButStillLeaves) {
    EnergyBallScene* layer = open("pink");
    ASSERT_NE(layer, nullptr);
    // At 1.3 s the red run already shows its stone and sparkle, so their absence here is not a
    // matter of checking too early. The room is then expected by 4.8 s in total.
    step(1.3);
    EXPECT_FALSE(stone(layer)->getDisplayRenderNode()->isVisible());
    EXPECT_EQ(particlesOf(layer), 0);
    EXPECT_TRUE(logContains("has no stone"));
    step(3.5);
    EXPECT_TRUE(inClinicRoom(1));
}

}  // namespace
}  // namespace blood_test
