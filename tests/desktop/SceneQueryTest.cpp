/*
 * Checks how a script's target becomes a point in the scene, and which screen counts as the top
 * one. The tests build a small tree on an empty running scene, query it through findVisibleNode,
 * resolvePoint or topLayer, and compare the answer. Refusal texts are compared word for word, so
 * rewording one in the tested code breaks a test here. The tests go on changing the same tree
 * between checks, so the order of their steps matters.
 */
#include <fstream>
#include <string>

#include "desktop/SceneQuery.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "engine/storage/FileUtils.h"
#include "libs/CFLayer.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Vec2;

namespace screens {
// Room and Popup add nothing to CFLayer; they exist to be distinct types, whose names className
// can report.
class Room : public CFLayer {};
class Popup : public CFLayer {};
}  // namespace screens

class HostSceneQueryTest : public clinic::test::EngineTest {
protected:
    // Returns the new child so that calls can nest to build a branch; z sets the draw order among
    // siblings.
    static engine::Node* node(engine::Node* parent, const std::string& name, int z = 0) {
        engine::Node* n = engine::Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
};

TEST_F(HostSceneQueryTest, FindsTheFirstShownNodeDepthFirstInDrawOrder) {
    engine::Scene* scene = runEmptyScene();
    // At z -1 this branch comes first in draw order, so a search that overlooked the hidden parent
    // would return its "btn" before any other.
    engine::Node* hiddenBranch = node(scene, "branch", -1);
    engine::Node* underHidden = node(hiddenBranch, "btn");
    hiddenBranch->setVisible(false);
    engine::Node* shown = node(scene, "panel", 1);
    engine::Node* deep = node(node(shown, "row"), "btn");
    node(scene, "btn", 2);  // later in draw order than the panel's

    EXPECT_EQ(desktop::findVisibleNode(scene, "btn"), deep);
    deep->setVisible(false);
    // With `deep` hidden the search moves on to the "btn" at z 2, which hangs directly from the
    // scene; the one under the hidden branch is still passed over, though its own visible flag was
    // never cleared.
    EXPECT_NE(desktop::findVisibleNode(scene, "btn"), underHidden);
    EXPECT_EQ(desktop::findVisibleNode(scene, "btn")->getParent(), scene);
    EXPECT_EQ(desktop::findVisibleNode(scene, "nothing"), nullptr);
    EXPECT_EQ(desktop::findVisibleNode(nullptr, "btn"), nullptr);
}

TEST_F(HostSceneQueryTest, NameTargetIsTheWorldCentreOfTheContentBox) {
    engine::Scene* scene = runEmptyScene();
    engine::Node* parent = node(scene, "parent");
    parent->setPosition(10, 20);
    parent->setScale(2.f);
    engine::Node* button = node(parent, "btn");
    button->setContentSize(engine::Size(100, 40));
    // With the anchor in the middle, the button's position is also the centre of its box.
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(50, 60);

    Vec2 p;
    std::string reason;
    ASSERT_TRUE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "btn"}, p, reason)) << reason;
    // The parent's offset and scale both count: x is 10 + 2 * 50 = 110 and y is 20 + 2 * 60 = 140.
    EXPECT_TRUE(p.fuzzyEquals(Vec2(10 + 2 * 50, 20 + 2 * 60), 1e-3f)) << p.x << ", " << p.y;

    ASSERT_TRUE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(7, 8), ""}, p, reason));
    EXPECT_EQ(p, Vec2(7, 8));
    EXPECT_FALSE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "gone"}, p, reason));
    EXPECT_EQ(reason, "no visible node named \"gone\"");
}

TEST_F(HostSceneQueryTest, BoneTargetIsTheCentreOfTheBoneDisplay) {
    // A 40 x 20 picture on bone "heart" at (100, 50) of armature "doll".
    std::string dir = engine::FileUtils::getInstance()->getWritablePath();
    engine::RefPtr<engine::Canvas> picture(engine::Canvas::create(40, 20));
    picture->clear(engine::Color4B(255, 0, 0, 255));
    ASSERT_TRUE(picture->saveToFile(dir + "heart.png"));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // data manager loads it on the next one.
    std::ofstream(dir + "doll.ExportJson") << R"({"armatures":[{"name":"doll","bones":[
             {"name":"body","displays":[]},
             {"name":"heart","parent":"body","x":100,"y":50,"displays":[{"file":"heart.png"}]}]}]})";
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(dir + "doll.ExportJson"));
    engine::Scene* scene = runEmptyScene();
    engine::Armature* doll = engine::Armature::create("doll");
    ASSERT_NE(doll, nullptr);
    // The node name differs from the skeleton name "doll", so the two ways of finding the armature
    // are tested apart.
    doll->setName("patient");
    doll->setPosition(200, 300);
    scene->addChild(doll);

    Vec2 p;
    std::string reason;
    ASSERT_TRUE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "patient:heart"}, p, reason))
        << reason;
    engine::Rect box = doll->getBone("heart")->getDisplayWorldBox();
    EXPECT_NEAR(box.size.width, 40.f, 1e-3f);
    // The armature's position plus the bone's offset: (200 + 100, 300 + 50). The picture is
    // centred on its bone, so its size does not shift the point.
    EXPECT_TRUE(p.fuzzyEquals(Vec2(300, 350), 1e-3f)) << p.x << ", " << p.y;

    // The skeleton's own name finds it too.
    ASSERT_TRUE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "doll:heart"}, p, reason))
        << reason;
    EXPECT_TRUE(p.fuzzyEquals(Vec2(300, 350), 1e-3f)) << p.x << ", " << p.y;

    EXPECT_FALSE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "patient:liver"}, p, reason));
    EXPECT_EQ(reason, "armature \"patient\" has no bone \"liver\"");
    // A plain node of that name is no armature.
    node(scene, "bed", -1);
    EXPECT_FALSE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "bed:heart"}, p, reason));
    EXPECT_EQ(reason, "no visible armature named \"bed\" (node or skeleton name)");
    // A bone whose display lies above the top edge is not tapped.
    doll->setPosition(200, 930);
    // At y 930 the bone lands at 930 + 50 = 980, above the 960 edge.
    EXPECT_FALSE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "doll:heart"}, p, reason));
    EXPECT_EQ(reason, "bone \"heart\" of armature \"doll\" is off screen at (300, 980)");
    // The data manager is a shared instance; dropping it keeps "doll" from carrying over into
    // later tests.
    engine::ArmatureDataManager::destroyInstance();
}

TEST_F(HostSceneQueryTest, NameTargetIsOnlyANodeWhoseCentreIsOnScreen) {
    // The visible world is 640 x 960 points from (0, 0).
    engine::Scene* scene = runEmptyScene();
    engine::Node* above = node(scene, "btn");
    above->setContentSize(engine::Size(100, 100));
    // No anchor was set, so the position is the lower left corner and the centre lies half the
    // size further: 200 + 50 and 930 + 50. Part of the box is still on screen, but the centre
    // decides.
    above->setPosition(200, 930);  // centre (250, 980): mostly above the top edge
    Vec2 p;
    std::string reason;
    EXPECT_FALSE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "btn"}, p, reason));
    EXPECT_EQ(reason, "the node named \"btn\" is off screen at (250, 980)");

    // A later node of that name that is on screen is taken instead.
    engine::Node* shown = node(scene, "btn", 1);
    shown->setContentSize(engine::Size(100, 100));
    shown->setPosition(500, 860);  // centre (550, 910)
    ASSERT_TRUE(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "btn"}, p, reason)) << reason;
    EXPECT_EQ(p, Vec2(550, 910));

    // The bounds are inclusive: both corners (0, 0) and (640, 960) count as on screen, while half
    // a point below zero is already off.
    struct Edge {
        Vec2 centre;
        bool onScreen;
    } edges[] = {{Vec2(0, 0), true},      {Vec2(640, 960), true}, {Vec2(-1, 480), false},
                 {Vec2(320, 961), false}, {Vec2(641, 10), false}, {Vec2(10, -0.5f), false}};
    for (const Edge& e : edges) {
        // Subtracting half of the 100 x 100 box puts its centre on the wanted point: for (640,
        // 960) the position is (590, 910).
        above->setPosition(e.centre.x - 50, e.centre.y - 50);
        // Left visible, the second "btn" would be taken whenever the first is off screen, and
        // those cases would wrongly resolve.
        shown->setVisible(false);
        EXPECT_EQ(desktop::resolvePoint(scene, desktop::ScriptPoint{Vec2(), "btn"}, p, reason), e.onScreen)
            << e.centre.x << ", " << e.centre.y;
    }
}

TEST_F(HostSceneQueryTest, TopLayerIsTheScreenLaidLastOverTheScene) {
    engine::Scene* scene = runEmptyScene();
    // With no layer laid on it, the scene itself is the answer.
    EXPECT_EQ(desktop::topLayer(scene), scene);
    engine::Layer* plain = engine::Layer::create();
    scene->addChild(plain);
    EXPECT_EQ(desktop::topLayer(scene), plain);

    auto* room = engine::createWithInit<screens::Room>();
    scene->addChild(room, 1);
    EXPECT_EQ(desktop::topLayer(scene), room);
    // The reported name keeps its namespaces, including the unnamed one, so moving Room to another
    // namespace changes this text.
    EXPECT_EQ(desktop::className(room), "(anonymous namespace)::screens::Room");

    // A pop-up in the room's UI layer, and the next scene on the room itself.
    auto* popup = engine::createWithInit<screens::Popup>();
    room->addToUILayer(popup, 200, -1);
    // The pop-up sits deeper in the tree than the room, inside its UI layer, and the answer is the
    // pop-up itself rather than the layer holding it.
    EXPECT_EQ(desktop::topLayer(scene), popup);
    auto* next = engine::createWithInit<screens::Room>();
    room->addChild(next, 202);
    EXPECT_EQ(desktop::topLayer(scene), next);
    // Screens are now taken away from the top down: hiding `next` uncovers the pop-up, and
    // removing the pop-up uncovers the room. A hidden screen is passed over although it is still
    // in the tree.
    next->setVisible(false);
    EXPECT_EQ(desktop::topLayer(scene), popup);
    popup->removeFromParent();
    EXPECT_EQ(desktop::topLayer(scene), room);
    EXPECT_EQ(desktop::topLayer(nullptr), nullptr);
}

}  // namespace
