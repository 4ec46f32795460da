/*
 * Checks how position, anchor, scale and rotation combine into a node's transforms, and in which
 * order a tree is drawn. A table of cases compares the images of two content corners, the bounding
 * box and the inverse transform with expected numbers. Further tests chain transforms through a
 * parent, convert points in both directions between node and world space, and read the draw order
 * from a journal.
 */
#include <gmock/gmock.h>

#include "engine/events/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine/scene/Probe.h"
#include "tests/support/EngineTest.h"

using engine::AffineTransform;
using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using testing::ElementsAre;

namespace clinic {
namespace test {
namespace {

class NodeGeometryTest : public EngineTest {};

// Allows 0.001 per coordinate, because the sine and cosine of a right angle are not exact in
// floating point. The text in what names the failing case.
void expectNear(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

void expectNear(const Rect& actual, const Rect& expected, const char* what) {
    expectNear(actual.origin, expected.origin, what);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f) << what;
}

// Where the content corners (0,0) and (w,h) land in the parent, for a 100 x 50 node.
TEST_F(NodeGeometryTest, NodeToParentTransformCases) {
    struct Case {
        const char* what;
        Vec2 position;
        Vec2 anchor;
        bool ignoreAnchor;
        float scaleX, scaleY, rotation;
        Vec2 origin;  // image of (0, 0)
        Vec2 corner;  // image of (100, 50)
        Rect box;
    };
    // In "centred anchor" the anchor is (50, 25) in content units and lands on (10, 20), so (0, 0)
    // goes to (-40, -5) and (100, 50) to (60, 45). Scaling by 2 and 3 turns the corner's offset
    // (50, 25) from the anchor into (100, 75). Turning by 180 degrees at (200, 300) flips the
    // offset (-50, -25) of the origin to (50, 25), giving (250, 325).
    const Case cases[] = {
        {"plain node: anchor (0,0) at its position", {10, 20}, {0, 0}, false, 1, 1, 0, {10, 20}, {110, 70},
         {10, 20, 100, 50}},
        {"centred anchor", {10, 20}, {0.5f, 0.5f}, false, 1, 1, 0, {-40, -5}, {60, 45}, {-40, -5, 100, 50}},
        {"anchor ignored: placed by its lower-left corner", {10, 20}, {0.5f, 0.5f}, true, 1, 1, 0, {10, 20},
         {110, 70}, {10, 20, 100, 50}},
        {"scale about the anchor", {0, 0}, {0.5f, 0.5f}, false, 2, 3, 0, {-100, -75}, {100, 75},
         {-100, -75, 200, 150}},
        {"negative x scale mirrors", {0, 0}, {0, 0}, false, -1, 1, 0, {0, 0}, {-100, 50}, {-100, 0, 100, 50}},
        {"90 degrees is clockwise: +x goes to -y", {0, 0}, {0, 0}, false, 1, 1, 90, {0, 0}, {50, -100},
         {0, -100, 50, 100}},
        {"rotation about a centred anchor", {200, 300}, {0.5f, 0.5f}, false, 1, 1, 180, {250, 325}, {150, 275},
         {150, 275, 100, 50}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> n = Node::create();
        n->setContentSize(Size(100, 50));
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        const AffineTransform t = n->getNodeToParentTransform();
        expectNear(t.apply(Vec2(0, 0)), c.origin, c.what);
        expectNear(t.apply(Vec2(100, 50)), c.corner, c.what);
        // The box is upright and has a positive size even for a mirrored or turned node: at 90
        // degrees the 100 x 50 content covers 50 x 100, starting at (0, -100).
        expectNear(n->getBoundingBox(), c.box, c.what);
        // The inverse must bring the moved corner back to (100, 50). This needs a non-zero scale
        // on both axes, which every case has.
        expectNear(n->getParentToNodeTransform().apply(c.corner), Vec2(100, 50), c.what);
    }
}

TEST_F(NodeGeometryTest, DefaultsOfNodesLayersAndScenes) {
    Node* n = Node::create();
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
    EXPECT_FALSE(n->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(n->getContentSize(), Size(0, 0));
    for (Node* full : {static_cast<Node*>(engine::Layer::create()), static_cast<Node*>(engine::Scene::create())}) {
        EXPECT_EQ(full->getAnchorPoint(), Vec2(0.5f, 0.5f));
        // The anchor is centred but ignored for placement, so the box starts at (0, 0); if it
        // counted, the box would start at (-320, -480).
        EXPECT_TRUE(full->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(full->getContentSize(), Size(640, 960));
        EXPECT_EQ(full->getBoundingBox(), Rect(0, 0, 640, 960));
    }
}

TEST_F(NodeGeometryTest, WorldTransformsAreCurrentAtOnceAndNest) {
    RefPtr<Node> root = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
    parent->setPosition(100, 100);
    parent->setScale(2.f);
    // The parent's scale doubles this offset, so the child's origin lies at 100 + 2 * 10 = 120 in
    // world x.
    child->setPosition(10, 0);
    // No draw in between: the transforms follow the properties straight away.
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(120, 100), "scaled parent");
    // A clockwise quarter turn takes the scaled offset (20, 0) to (0, -20), hence (100, 80).
    parent->setRotation(90);
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(100, 80), "rotated parent");
    expectNear(child->convertToNodeSpace(Vec2(100, 80)), Vec2(0, 0), "back to node space");
    parent->setVisible(false);
    // The local 5 adds to the child's own 10, the parent doubles the 15 to 30 and turns it
    // downwards: 100 - 30 = 70.
    expectNear(child->convertToWorldSpace(Vec2(5, 0)), Vec2(100, 70), "hidden nodes keep transforms");

    child->setContentSize(Size(20, 10));
    // With a size of 20 x 10 the anchor point lies at (10, 5) in node space, which is the plain
    // point that AR (0, 0) must match.
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    // AR variants count from the anchor point.
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), child->convertToWorldSpace(Vec2(10, 5)), "AR");
    expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpace(Vec2(10, 5))), Vec2(0, 0), "AR back");

    engine::Touch touch;
    // The touch carries the world position of the local point (3, 4), so the conversion has to
    // undo the parent's turn, scale and offset to get it back.
    touch.setTouchInfo(0, child->convertToWorldSpace(Vec2(3, 4)));
    expectNear(child->convertTouchToNodeSpace(&touch), Vec2(3, 4), "touch");
}

TEST_F(NodeGeometryTest, VisitDrawsNegativeZThenSelfThenTheRestAndSkipsHidden) {
    Journal journal;
    RefPtr<Probe> root(Probe::make(&journal, "root"));
    Probe* behind = Probe::make(&journal, "behind");
    Probe* front = Probe::make(&journal, "front");
    Probe* top = Probe::make(&journal, "top");
    Probe* hidden = Probe::make(&journal, "hidden");
    Probe* underHidden = Probe::make(&journal, "underHidden");
    root->addChild(front, 0);
    root->addChild(top, 0);
    // Added after front and top but drawn before the root, since its z is negative. The two
    // children with z 0 keep their order of arrival.
    root->addChild(behind, -1);
    root->addChild(hidden, 3);
    hidden->addChild(underHidden);
    // underHidden is visible itself, but the visit stops at its hidden parent and never reaches
    // it.
    hidden->setVisible(false);
    // Opacity 0 still draws (the canvas decides what shows).
    front->setOpacity(0);
    root->visit(nullptr, AffineTransform::IDENTITY);
    EXPECT_THAT(journal.names("draw"), ElementsAre("behind", "root", "front", "top"));
    // Clear the journal's users before it goes out of scope.
    root->removeAllChildren();
    root.reset();
    // The pool still holds references to the probes made above. This frame drains it, so they are
    // deleted while the journal they write to still exists.
    stepFrames(1);
}

}  // namespace
}  // namespace test
}  // namespace clinic
