/*
 * Checks one QZTool at a time: its three sprites, the part a touch lands on, the geometry of its
 * use sprite, the bean it hands to its logic and the named rectangles it stores. Touches go
 * straight into toolTouchBegin, so the answer comes from the tool's own state and nodes, not from
 * event dispatch. The world numbers rest on one placement: a 60 x 40 tool centred on (200, 300)
 * has its local origin at (170, 280). The second fixture loads an armature and shares a bean with
 * its tool, so a test sets the bean first and binds afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/skeleton/Armature.h"
#include "engine/skeleton/ArmatureDataManager.h"
#include "tests/game/libs/runtimetool/tool_core/ToolTestSupport.h"

namespace tool_test {
namespace {

class ToolModelTest : public ToolTest {
protected:
    // The tool's first touch step, at a world point.
    bool takes(Tool* tool, const engine::Vec2& p) {
        engine::RefPtr<engine::Touch> touch(new engine::Touch());
        touch->release();
        touch->setTouchInfo(0, p);
        return tool->toolTouchBegin(touch.get(), nullptr);
    }
};

// The normal picture sets the tool's size. The other two sprites keep their own sizes but share
// its centre, so the 40 x 80 use sprite reaches 20 points past the tool above and below.
TEST_F(ToolModelTest, BuildsThreeStateSprites) {
    QZTool* tool = QZTool::create("n.png", "s.png", "u.png");
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getContentSize(), engine::Size(60.f, 40.f));
    EXPECT_EQ(tool->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_FALSE(tool->isIgnoreAnchorPointForPosition());
    const struct {
        engine::Sprite* sprite;
        int z;
        bool visible;
        engine::Size size;
    } expected[] = {{tool->m_pNormalSprite, 10, true, {60.f, 40.f}},
                    {tool->m_pSelectSprite, 20, false, {50.f, 30.f}},
                    {tool->m_pUseSprite, 30, false, {40.f, 80.f}}};
    for (const auto& e : expected) {
        ASSERT_NE(e.sprite, nullptr);
        EXPECT_EQ(e.sprite->getParent(), tool);
        EXPECT_EQ(e.sprite->getLocalZOrder(), e.z);
        EXPECT_EQ(e.sprite->isVisible(), e.visible);
        EXPECT_EQ(e.sprite->getContentSize(), e.size);
        EXPECT_EQ(e.sprite->getPosition(), engine::Vec2(30.f, 20.f));
    }
    EXPECT_EQ(tool->getToolActionType(), 2);
    EXPECT_TRUE(tool->isEnable());
    EXPECT_TRUE(tool->getIsTool());
}

TEST_F(ToolModelTest, NormalImageIsRequiredOthersMayBeMissing) {
    EXPECT_EQ(QZTool::create("", "s.png", "u.png"), nullptr);
    EXPECT_EQ(logCount("normal image shold not be nullptr!"), 1);

    QZTool* tool = QZTool::create("n.png", "", "missing_frame.png");
    ASSERT_NE(tool, nullptr);
    // An empty name and an unknown frame end the same way: the sprite object exists with zero
    // size, so its pointer can be used without a null test.
    EXPECT_EQ(tool->m_pSelectSprite->getContentSize(), engine::Size::ZERO);
    EXPECT_EQ(tool->m_pUseSprite->getContentSize(), engine::Size::ZERO);
    // A missing normal frame makes an empty tool, not a failure.
    EXPECT_NE(QZTool::create("missing_frame.png", "", ""), nullptr);
}

// Covers which part answers when several could. World points become tool points by taking off
// (170, 280): (172, 282) is (2, 2), inside both the z 5 child and the normal sprite, and the child
// wins; (272, 302) is (102, 22), inside the z 25 child.
TEST_F(ToolModelTest, HitTestOrderAndSelfChildren) {
    QZTool* tool = addTool("a", {200.f, 300.f});  // tool space starts at world (170, 280)
    auto child = [&](int z, const engine::Vec2& at) {
        engine::Node* n = engine::Node::create();
        n->setContentSize(engine::Size(10.f, 10.f));
        n->setPosition(at);
        n->setLocalZOrder(z);
        tool->addSlefChild(n, true);
        return n;
    };
    engine::Node* z5 = child(5, {0.f, 0.f});       // over the normal sprite's corner
    engine::Node* z20 = child(20, {100.f, 0.f});   // at exactly 20: never hit
    engine::Node* z25 = child(25, {100.f, 20.f});  // outside the sprites
    engine::Node* z1000 = child(1000, {100.f, 40.f});
    tool->addSlefChild(z25, true);  // listed once
    // Misses follow hits in this table, so a nullptr also shows that a failed touch clears the
    // part remembered from the one before.
    const struct {
        engine::Vec2 world;
        engine::Node* part;
    } cases[] = {
        {{172.f, 282.f}, z5},                     // below z 10: before the normal sprite
        {{200.f, 300.f}, tool->m_pNormalSprite},  //
        {{272.f, 282.f}, nullptr},                // z 20
        {{272.f, 302.f}, z25},                    //
        {{272.f, 322.f}, nullptr},                // z 1000
        {{100.f, 100.f}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << ", " << c.world.y);
        EXPECT_EQ(takes(tool, c.world), c.part != nullptr);
        EXPECT_EQ(tool->getTouchedNode(), c.part);
    }
    (void)z20;
    (void)z1000;

    // A hidden part is not hit; the tool's own state decides before any part.
    z5->setVisible(false);
    EXPECT_TRUE(takes(tool, {172.f, 282.f}));
    EXPECT_EQ(tool->getTouchedNode(), tool->m_pNormalSprite);
    // The lock and the disabled state are undone before the next check, so a refusal has a single
    // cause. The hidden parent counts although the tool's own visible flag is untouched.
    tool->setActionLock(true);
    EXPECT_FALSE(takes(tool, {200.f, 300.f}));
    tool->setActionLock(false);
    tool->setEnable(false);
    EXPECT_FALSE(takes(tool, {200.f, 300.f}));
    tool->setEnable(true);
    tool->getParent()->setVisible(false);
    EXPECT_FALSE(takes(tool, {200.f, 300.f}));
    EXPECT_EQ(tool->getTouch(), nullptr);
}

// The hit test maps the sprite's local origin to the world and lays an upright, unscaled rectangle
// there, whatever the picture looks like. Scaling or turning a sprite therefore moves its touch
// area with that corner, not with the drawn shape.
TEST_F(ToolModelTest, HitRectangleIgnoresScaleAndRotation) {
    QZTool* tool = addTool("a", {200.f, 300.f});
    // Scaled about its centre, the normal sprite's local origin moves to world (140, 260); the
    // hit rectangle keeps its unscaled 60 x 40 from there.
    tool->m_pNormalSprite->setScale(2.f);
    tool->m_pNormalSprite->setRotation(0.f);
    // The rectangle covers x 140 to 200 and y 260 to 300, while the picture is drawn up to (260,
    // 340).
    EXPECT_TRUE(takes(tool, {145.f, 265.f}));
    EXPECT_FALSE(takes(tool, {225.f, 315.f}));  // drawn there, but outside the rectangle
    tool->m_pNormalSprite->setScale(1.f);
    tool->m_pNormalSprite->setRotation(90.f);  // turned about its centre: the origin moves
    // The origin lies (-30, -20) from the centre; a quarter turn clockwise takes it to (-20, 30),
    // world (180, 330). The rectangle then spans x 180 to 240 and y 330 to 370, and the tested
    // point (239, 369) is just inside its far corner.
    EXPECT_TRUE(tool->isInNode(
        tool->m_pNormalSprite,
        tool->m_pNormalSprite->convertToWorldSpace(engine::Vec2::ZERO) + engine::Vec2(59.f, 39.f)));
}

// With the normal sprite hidden, the use sprite is the part to hit. The same point is tried twice
// with nothing but enterActive in between, so the refusal comes from the tool being the active
// one.
TEST_F(ToolModelTest, StickyToolIsNotTakenThroughItsUseSprite) {
    QZTool* tool = addTool("a", {200.f, 300.f});
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pUseSprite->setVisible(true);  // 40 x 80 about the centre: world (180..220, 260..340)
    EXPECT_TRUE(takes(tool, {200.f, 330.f}));
    EXPECT_EQ(tool->getTouchedNode(), tool->m_pUseSprite);
    manager()->enterActive(tool);
    EXPECT_FALSE(takes(tool, {200.f, 330.f}));
    EXPECT_EQ(tool->getTouchedNode(), nullptr);
}

// The offset is (response - anchor) times the sprite's size, then scaled and turned clockwise. For
// response (0, 0.5) at 90 degrees and scale 2: -0.5 x 40 = -20, doubled to (-40, 0), turned to (0,
// 40). A response point on the anchor has no length, so turning it changes nothing.
TEST_F(ToolModelTest, UseOffsetPointsFromTheAnchorTowardsTheResponsePoint) {
    QZTool* tool = addTool("a", {200.f, 300.f});  // use sprite 40 x 80, anchor (0.5, 0.5)
    const struct {
        engine::Vec2 response;
        float angle;
        float scale;
        engine::Vec2 offset;
    } cases[] = {
        {{1.f, 0.5f}, 0.f, 1.f, {20.f, 0.f}},
        {{0.f, 0.5f}, 0.f, 1.f, {-20.f, 0.f}},  // left of the anchor too
        {{0.f, 0.f}, 0.f, 1.f, {-20.f, -40.f}},
        {{0.5f, 1.f}, 0.f, 1.f, {0.f, 40.f}},
        {{0.5f, 0.f}, 0.f, 1.f, {0.f, -40.f}},
        {{1.f, 0.5f}, 90.f, 1.f, {0.f, -20.f}},  // turned clockwise
        {{0.f, 0.5f}, 90.f, 2.f, {0.f, 40.f}},
        {{0.5f, 0.5f}, 30.f, 1.f, {0.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.response.x << ", " << c.response.y << " at " << c.angle);
        tool->setResponsePoint(c.response);
        tool->setRotateAndScale(c.angle, c.scale);
        EXPECT_TRUE(tool->getUseOffsetValue().fuzzyEquals(c.offset, 1e-3f))
            << tool->getUseOffsetValue().x << ", " << tool->getUseOffsetValue().y;
    }
}

// Two routes to the same world point are held against each other. The drag point puts the pivot 8
// points above the sprite's lower edge, so a mistake about the pivot would not cancel out by
// symmetry. The angle goes both to the sprite and to the tool, because the routes can be compared
// only while the two agree on it.
TEST_F(ToolModelTest, ResponsePositionFollowsTheTurnedUseSprite) {
    QZTool* tool = addTool("a", {200.f, 300.f});
    tool->setDragPoint({0.5f, 0.1f});
    for (const engine::Vec2& response :
         {engine::Vec2(1.f, 0.5f), engine::Vec2(0.f, 0.9f), engine::Vec2(0.2f, 0.f)}) {
        for (float angle : {0.f, 35.f, 90.f, 200.f}) {
            SCOPED_TRACE(testing::Message() << response.x << ", " << response.y << " at " << angle);
            tool->setResponsePoint(response);
            tool->m_pUseSprite->setRotation(angle);
            tool->setRotateAndScale(angle, 1.f);
            EXPECT_TRUE(tool->getReponsePos().fuzzyEquals(tool->getResponseWorldPos(), 1e-2f));
        }
    }
}

TEST_F(ToolModelTest, PointsOnTheUseSprite) {
    QZTool* tool = addTool("a", {200.f, 300.f});
    tool->setDragPoint({0.25f, 0.f});
    EXPECT_EQ(tool->m_pUseSprite->getAnchorPoint(), engine::Vec2(0.25f, 0.f));
    // The use sprite's anchor stands at the tool's centre, world (200, 300).
    EXPECT_EQ(tool->getUseOffset({0.75f, 0.5f}), engine::Vec2(20.f, 40.f));
    tool->setActionPoint({0.5f, 1.f});
    EXPECT_TRUE(tool->getActionPos().fuzzyEquals({210.f, 380.f}, 1e-3f));
    tool->setResponsePoint({0.25f, 1.f});
    EXPECT_TRUE(tool->getResponseWorldPos().fuzzyEquals({200.f, 380.f}, 1e-3f));
}

// Follows a bean through the tool's life: without a logic the tool itself holds it, registration
// passes it on, and a later setLogicData reaches both the tool and the logic. The logic index has
// to be set before registerTool, which makes the logic.
TEST_F(ToolModelTest, DataAndLogic) {
    QZTool* tool = QZTool::create("n.png", "", "");
    EXPECT_EQ(tool->getBoneName(), "");
    ToolBean* bean = ToolBean::create();
    bean->m_boneName = "heart";
    tool->setLogicData(bean);  // no logic yet: kept for the one registration makes
    EXPECT_EQ(tool->getBoneName(), "heart");
    tool->setLogicIndex(manager()->addLogic("TestLogic"));
    manager()->registerTool(tool);
    ASSERT_NE(tool->getLogic(), nullptr);
    EXPECT_EQ(tool->getLogic()->getData(), bean);
    ToolBean* other = ToolBean::create();
    tool->setLogicData(other);
    EXPECT_EQ(tool->getLogic()->getData(), other);
    EXPECT_EQ(tool->m_pToolBean, other);
}

TEST_F(ToolModelTest, PressStatesAndMoves) {
    QZTool* tool = addTool("a", {200.f, 300.f});
    tool->onPressStateChangedToPressed();
    EXPECT_FALSE(tool->m_pNormalSprite->isVisible());
    EXPECT_TRUE(tool->m_pSelectSprite->isVisible());
    EXPECT_TRUE(tool->m_pUseSprite->isVisible());
    tool->onPressStateChangedToNormal();
    EXPECT_TRUE(tool->m_pNormalSprite->isVisible());
    EXPECT_FALSE(tool->m_pSelectSprite->isVisible());
    EXPECT_FALSE(tool->m_pUseSprite->isVisible());

    const engine::Vec2 start = tool->m_pUseSprite->getPosition();
    tool->moveUseToTouchPos(true);  // no touch: nothing
    EXPECT_EQ(tool->m_pUseSprite->getNumberOfRunningActions(), 0u);
    engine::RefPtr<engine::Touch> touch(new engine::Touch());
    touch->release();
    // World (230, 330) less the tool's origin (170, 280) is (60, 50), the target of both moves
    // below.
    touch->setTouchInfo(0, {230.f, 330.f});
    tool->setTouch(touch.get());
    tool->moveUseToTouchPos(true);
    step(0.15);
    EXPECT_NE(tool->m_pUseSprite->getPosition(), start);
    step(0.2);
    EXPECT_TRUE(tool->m_pUseSprite->getPosition().fuzzyEquals({60.f, 50.f}, 1e-3f));
    // Put back first, since the immediate move would otherwise start at its target and prove
    // nothing.
    tool->m_pUseSprite->setPosition(start);
    tool->moveUseToTouchPos(false);
    EXPECT_EQ(tool->m_pUseSprite->getPosition(), engine::Vec2(60.f, 50.f));

    tool->m_pSelectSprite->setPosition(1.f, 2.f);
    // Both origins are taken from wherever the sprites stand now, so the use origin is the (60,
    // 50) left by the last move and not its place at creation.
    tool->saveOriginPos();
    EXPECT_EQ(tool->getSelectOrigin(), engine::Vec2(1.f, 2.f));
    EXPECT_EQ(tool->getUseOrigin(), engine::Vec2(60.f, 50.f));
    tool->m_pSelectSprite->runAction(engine::MoveTo::create(1.f, {0.f, 0.f}));
    tool->runAction(engine::MoveTo::create(1.f, {0.f, 0.f}));
    tool->stopToolAction();
    EXPECT_EQ(tool->getNumberOfRunningActions() + tool->m_pSelectSprite->getNumberOfRunningActions(), 0u);
}

// --- target rectangles ---

class BoneRectTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        ASSERT_TRUE(
            engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(fixture("patient.ExportJson")));
        patient = engine::Armature::create("patient");
        ASSERT_NE(patient, nullptr);
        patient->setPosition(300.f, 400.f);
        layer->addChild(patient);
        tool = QZTool::create("n.png", "", "");
        bean = ToolBean::create();
        // The tool and the test share this bean, so a change to its fields is seen by the next
        // bind.
        tool->setLogicData(bean);
    }
    void TearDown() override {
        // The manager is a singleton; without this, the loaded armature data would reach the next
        // test.
        engine::ArmatureDataManager::destroyInstance();
        ToolTest::TearDown();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : tool->getBoneRects()) out.push_back(entry.first);
        return out;
    }
    engine::Armature* patient = nullptr;
    QZTool* tool = nullptr;
    ToolBean* bean = nullptr;
};

// A count of 1 uses the bone name as it stands; a larger count n asks for name_1 to name_n. The
// cases share one tool, so an expected list also shows what became of the one before: a bind
// replaces it, and a count of 0 leaves it alone.
TEST_F(BoneRectTest, BindArmatureByNameAndCount) {
    const struct {
        const char* bone;
        int count;
        std::vector<std::string> names;
    } cases[] = {
        {"heart", 1, {"heart"}},
        {"saw", 3, {"saw_1", "saw_2", "saw_3"}},
        {"saw", 2, {"saw_1", "saw_2"}},
        {"heart", 0, {"saw_1", "saw_2"}},  // no count: the old rectangles stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bone << " x " << c.count);
        bean->m_boneName = c.bone;
        bean->m_iBoneCount = c.count;
        tool->bindArmature(patient);
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(tool->getBoneRectCount(), static_cast<int>(c.names.size()));
    }
    tool->bindArmature(nullptr);
    EXPECT_EQ(tool->getBoneRectCount(), 2);
}

TEST_F(BoneRectTest, RectanglesAreWorldSnapshotsOfTheDisplays) {
    bean->m_boneName = "heart";
    bean->m_iBoneCount = 1;
    tool->bindArmature(patient);
    // The bone sits 100 right and 50 above the armature; its 40 x 20 picture is centred on it.
    const engine::Rect heart = tool->getBoneRect("heart");
    // The lower left corner is 300 + 100 - 20 = 380 and 400 + 50 - 10 = 440.
    EXPECT_NEAR(heart.getMinX(), 380.f, 1e-3f);
    EXPECT_NEAR(heart.getMinY(), 440.f, 1e-3f);
    EXPECT_NEAR(heart.size.width, 40.f, 1e-3f);
    EXPECT_NEAR(heart.size.height, 20.f, 1e-3f);
    // The stored rectangle does not follow the armature, so a caller that moves it has to bind or
    // update again.
    patient->setPosition(0.f, 0.f);
    EXPECT_EQ(tool->getBoneRect("heart"), heart);
}

// Log counts add up over the test. A name without a bone is logged, a bone without a display is
// passed over in silence, and the good names in a list are added despite a bad one. The names come
// back in key order, not in the order of adding.
TEST_F(BoneRectTest, MissingBonesAndDuplicates) {
    tool->addBoneRect(patient, "liver");
    EXPECT_EQ(logCount("没有找到对应的骨骼!"), 1);
    tool->addBoneRect(patient, "empty");  // a bone that shows nothing
    EXPECT_EQ(tool->getBoneRectCount(), 0);
    EXPECT_EQ(logCount("没有找到对应的骨骼!"), 1);

    tool->addBoneRect(patient, std::vector<std::string>{"saw_2", "heart", "kidney"});
    EXPECT_EQ(names(), (std::vector<std::string>{"heart", "saw_2"}));
    EXPECT_EQ(logCount("没有找到对应的骨骼!"), 2);

    const engine::Rect first = tool->getBoneRect("heart");
    tool->addRect("heart", engine::Rect(0, 0, 1, 1));
    EXPECT_EQ(logCount("此骨骼下已保存一个矩形区域,重复添加失败!"), 1);
    EXPECT_EQ(tool->getBoneRect("heart"), first);

    tool->addBoneRects(patient, "saw", 3);
    EXPECT_EQ(names(), (std::vector<std::string>{"heart", "saw_1", "saw_2", "saw_3"}));
    EXPECT_EQ(logCount("此骨骼下已保存一个矩形区域,重复添加失败!"), 2);  // saw_2 again
}

// An update is a removal followed by an add. That is why an absent name is logged as a failed
// removal, and why updating a present one raises no duplicate message. Reading an absent name
// gives a zero rectangle.
TEST_F(BoneRectTest, RemoveAndUpdate) {
    tool->addRect("a", engine::Rect(1, 2, 3, 4));
    tool->removeBoneRect("a");
    EXPECT_EQ(tool->getBoneRect("a"), engine::Rect::ZERO);
    tool->removeBoneRect("a");
    EXPECT_EQ(logCount("没有在a下找到要删除的区域"), 1);
    tool->updateBoneRect("b", engine::Rect(5, 6, 7, 8));  // absent: logged, then added
    EXPECT_EQ(logCount("没有在b下找到要删除的区域"), 1);
    EXPECT_EQ(tool->getBoneRect("b"), engine::Rect(5, 6, 7, 8));
    tool->updateBoneRect("b", engine::Rect(0, 0, 1, 1));
    EXPECT_EQ(tool->getBoneRect("b"), engine::Rect(0, 0, 1, 1));
    EXPECT_EQ(logCount("此骨骼下已保存一个矩形区域,重复添加失败!"), 0);
    // Removing through the stored key itself.
    const std::string& key = tool->getBoneRects().begin()->first;
    // The argument lives inside the entry being erased and goes with it, so neither the method nor
    // this test may read it after that.
    tool->removeBoneRect(key);
    EXPECT_EQ(tool->getBoneRectCount(), 0);
}

// Turned 90 degrees clockwise about its corner (100, 100), the 40 x 20 node covers x 100 to 120
// and y 60 to 100, so width and height change places.
TEST_F(BoneRectTest, BindNodeTakesTheWorldBoxUnderTheBoneName) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(engine::Size(40.f, 20.f));
    node->setPosition(100.f, 100.f);
    node->setRotation(90.f);
    layer->addChild(node);
    bean->m_boneName = "wound";
    tool->addRect("old", engine::Rect(0, 0, 1, 1));
    tool->bindNode(node);
    EXPECT_EQ(names(), std::vector<std::string>{"wound"});
    const engine::Rect box = tool->getBoneRect("wound");
    EXPECT_NEAR(box.size.width, 20.f, 1e-3f);  // the turned box
    EXPECT_NEAR(box.size.height, 40.f, 1e-3f);
    EXPECT_NEAR(box.getMinX(), 100.f, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), 100.f, 1e-3f);

    tool->bindNode(nullptr);
    EXPECT_EQ(tool->getBoneRectCount(), 1);
    // The bean supplies the name to store under. Without one the list still ends up empty, whereas
    // the null node above left it alone.
    QZTool* bare = QZTool::create("n.png", "", "");
    bare->addRect("old", engine::Rect(0, 0, 1, 1));
    bare->bindNode(node);  // no bean: cleared, nothing added
    EXPECT_EQ(bare->getBoneRectCount(), 0);
    bare->bindArmature(patient);
    EXPECT_EQ(bare->getBoneRectCount(), 0);
}

}  // namespace
}  // namespace tool_test
