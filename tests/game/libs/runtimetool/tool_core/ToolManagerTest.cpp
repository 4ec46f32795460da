#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "tests/game/libs/runtimetool/tool_core/ToolTestSupport.h"

namespace tool_test {
namespace {

using Calls = std::vector<std::string>;

const engine::Vec2 kA(200.f, 300.f);  // centre of tool "a" (60 x 40)
const engine::Vec2 kB(400.f, 300.f);  // centre of tool "b"
const engine::Vec2 kEmpty(500.f, 700.f);

class ToolManagerTest : public ToolTest {
protected:
    void SetUp() override {
        ToolTest::SetUp();
        a = addTool("a", kA);
        b = addTool("b", kB);
        manager()->setOnUseStart([](Tool* t) { Record::add("onUseStart " + t->getName()); });
        manager()->setOnUseMove([](Tool* t) { Record::add("onUseMove " + t->getName()); });
        manager()->setOnUseEnd([](Tool* t) { Record::add("onUseEnd " + t->getName()); });
        manager()->setOnClick([](Tool* t) { Record::add("onClick " + t->getName()); });
        calls().clear();
    }
    // Moves the finger by `by` from where it is, `times` times.
    void moveBy(const engine::Vec2& by, int times) {
        for (int i = 0; i < times; ++i) {
            m_finger += by;
            touchMove(m_finger);
        }
    }
    void down(const engine::Vec2& p) {
        m_finger = p;
        touchDown(p);
    }
    void up() { touchUp(m_finger); }

    QZTool* a = nullptr;
    QZTool* b = nullptr;
    engine::Vec2 m_finger;
};

TEST_F(ToolManagerTest, RegistrationGivesTheLogicAndRunsDefaultOnce) {
    QZTool* c = QZTool::create("n.png", "s.png", "u.png");
    c->setName("c");
    c->setDefaultEffect(manager()->addDefaultEffect("TestDefault"));
    c->setLogicIndex(manager()->addLogic("TestLogic"));
    manager()->registerTool(c);
    manager()->registerTool(c);
    EXPECT_EQ(calls(), (Calls{"DEFAULT c"}));
    EXPECT_EQ(manager()->getTools().size(), 3u);
    ASSERT_NE(logicOf(c), nullptr);
    EXPECT_EQ(logicOf(c)->getTool(), c);
    EXPECT_EQ(logicOf(c)->getNode(), layer);  // the layer the manager is registered under
}

struct PhaseCase {
    const char* name;
    bool clickLogicDown;
    std::function<void()> gesture;
    Calls expected;
};

TEST_F(ToolManagerTest, PhaseOrderOfEachGesture) {
    const engine::Vec2 right(4.f, 0.f);
    const std::vector<PhaseCase> cases = {
        {"tap",
         false,
         [this]() {
             down(kA);
             up();
         },
         {"BEFORE a", "click a", "onClick a", "CLICK a"}},
        {"tap, down at take",
         true,
         [this]() {
             down(kA);
             up();
         },
         {"down a", "BEFORE a", "click a", "onClick a", "CLICK a"}},
        {"hold",
         false,
         [this]() {
             down(kA);
             step(0.35);
             up();
         },
         {"BEFORE a", "down a", "USING a", "onUseStart a", "up a", "AFTER a", "onUseEnd a"}},
        {"hold, down at take",
         true,
         [this]() {
             down(kA);
             step(0.35);
             up();
         },
         {"down a", "BEFORE a", "USING a", "onUseStart a", "up a", "AFTER a", "onUseEnd a"}},
        {"drag",
         false,
         [this, right]() {
             down(kA);
             moveBy(right, 3);  // 12 points: the use starts at the third move
             moveBy(right, 1);
             up();
         },
         {"BEFORE a", "down a", "onUseStart a", "USING a", "move a", "onUseMove a", "up a", "AFTER a",
          "onUseEnd a"}},
        // The use starts once: the crossing after the timer adds no second down or USING.
        {"hold then drag",
         false,
         [this, right]() {
             down(kA);
             step(0.35);
             moveBy(right, 4);
             up();
         },
         {"BEFORE a", "down a", "USING a", "onUseStart a", "move a", "onUseMove a", "up a", "AFTER a",
          "onUseEnd a"}},
        {"cancel before the hold time",
         false,
         [this]() {
             down(kA);
             touchCancel(kA);
             step(0.5);  // the timer finds no tool
         },
         {"BEFORE a", "up a", "AFTER a", "onUseEnd a"}},
        {"cancel during use",
         false,
         [this, right]() {
             down(kA);
             moveBy(right, 3);
             touchCancel(m_finger);
         },
         {"BEFORE a", "down a", "onUseStart a", "USING a", "up a", "AFTER a", "onUseEnd a"}},
        {"touch on no tool",
         false,
         [this]() {
             down(kEmpty);
             step(0.5);
             up();
         },
         {}},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        a->setClickLogicDown(c.clickLogicDown);
        calls().clear();
        c.gesture();
        EXPECT_EQ(calls(), c.expected);
        EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    }
}

TEST_F(ToolManagerTest, PathAboveTenPointsStartsTheUse) {
    down(kA);
    moveBy({2.5f, 0.f}, 4);  // exactly 10.0: not above
    EXPECT_EQ(calls(), (Calls{"BEFORE a"}));
    EXPECT_FALSE(manager()->isUsingStarted());

    const engine::Vec2 useBefore = a->m_pUseSprite->getPosition();
    moveBy({0.f, 1.f}, 1);  // crosses: the use starts, the tool does not follow yet
    EXPECT_EQ(calls(), (Calls{"BEFORE a", "down a", "onUseStart a", "USING a"}));
    EXPECT_EQ(a->m_pUseSprite->getPosition(), useBefore);

    moveBy({5.f, 5.f}, 1);  // now the use sprite's anchor (the drag point) is under the finger
    EXPECT_EQ(calls().back(), "onUseMove a");
    EXPECT_TRUE(a->m_pUseSprite->getParent()
                    ->convertToWorldSpace(a->m_pUseSprite->getPosition())
                    .fuzzyEquals(m_finger, 0.01f));
    EXPECT_EQ(a->getToolActionType(), 1);
    step(0.5);  // the timer was cancelled at the crossing
    EXPECT_EQ(calls().back(), "onUseMove a");
    up();
}

TEST_F(ToolManagerTest, PathIsSummedNotTheDistanceFromTheStart) {
    down(kA);
    moveBy({3.f, 0.f}, 2);
    moveBy({-3.f, 0.f}, 2);  // back at the start after 12 points of path
    EXPECT_EQ(calls(), (Calls{"BEFORE a", "down a", "onUseStart a", "USING a"}));
    up();
}

TEST_F(ToolManagerTest, LogicMoveGetsThePreviousAndCurrentResponsePoints) {
    a->setResponsePoint({0.5f, 1.f});  // the top centre of the 40 x 80 use picture
    down(kA);
    moveBy({6.f, 0.f}, 2);
    moveBy({10.f, 20.f}, 1);
    RecordingLogic* logic = logicOf(a);
    // The use sprite's anchor (0.5, 0.5) follows the finger; the response point is 40 above it.
    EXPECT_TRUE(logic->lastPrevious.fuzzyEquals(kA + engine::Vec2(12.f, 40.f), 0.01f));
    EXPECT_TRUE(logic->lastPoint.fuzzyEquals(kA + engine::Vec2(22.f, 60.f), 0.01f));
    up();
    EXPECT_TRUE(logic->lastPoint.fuzzyEquals(kA + engine::Vec2(22.f, 60.f), 0.01f));
}

TEST_F(ToolManagerTest, TakenToolIsRaisedAndRestored) {
    b->setLocalZOrder(3);
    const std::vector<std::pair<const char*, std::function<void()>>> ends = {
        {"release", [this]() { up(); }},
        {"cancel", [this]() { touchCancel(m_finger); }},
        {"toolExitUse",
         [this]() {
             manager()->toolExitUse();
             up();
         }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.first);
        down(kB);
        EXPECT_EQ(b->getLocalZOrder(), manager()->getMaxZ() + 1);
        moveBy({4.f, 0.f}, 4);
        EXPECT_EQ(b->getLocalZOrder(), manager()->getMaxZ() + 1);
        end.second();
        EXPECT_EQ(b->getLocalZOrder(), 3);
        EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    }
}

TEST_F(ToolManagerTest, ExitUseDuringADragEndsTheUseAtOnce) {
    down(kA);
    moveBy({4.f, 0.f}, 4);
    a->setActionLock(true);  // an effect's lock does not outlive the use
    calls().clear();
    manager()->toolExitUse();
    EXPECT_EQ(calls(), Calls{});  // AFTER skipped: the tool was locked
    EXPECT_FALSE(a->isActionLock());
    up();

    down(kA);
    moveBy({4.f, 0.f}, 4);
    calls().clear();
    manager()->toolExitUse();
    EXPECT_EQ(calls(), (Calls{"AFTER a"}));
    const engine::Vec2 usePos = a->m_pUseSprite->getPosition();
    moveBy({4.f, 0.f}, 3);
    up();
    step(0.5);
    EXPECT_EQ(calls(), (Calls{"AFTER a"}));  // no logic up, nothing for the rest of the touch
    EXPECT_EQ(a->m_pUseSprite->getPosition(), usePos);

    // The next touch works again.
    calls().clear();
    down(kA);
    up();
    EXPECT_EQ(calls(), (Calls{"BEFORE a", "click a", "onClick a", "CLICK a"}));
}

TEST_F(ToolManagerTest, ExitUseFromTheDownHook) {
    Record::onLogicDown() = [](Tool*) { ToolManager::getInstance()->toolExitUse(); };

    // Down at take: the touch is not claimed and BEFORE never runs.
    a->setClickLogicDown(true);
    down(kA);
    step(0.5);
    moveBy({4.f, 0.f}, 4);
    up();
    EXPECT_EQ(calls(), (Calls{"down a", "AFTER a"}));
    EXPECT_EQ(a->getLocalZOrder(), 0);

    // Down at the use start: AFTER once, no USING and no use-start observer.
    a->setClickLogicDown(false);
    calls().clear();
    down(kA);
    step(0.5);
    moveBy({4.f, 0.f}, 4);
    up();
    EXPECT_EQ(calls(), (Calls{"BEFORE a", "down a", "AFTER a"}));
    EXPECT_EQ(a->getLocalZOrder(), 0);
}

TEST_F(ToolManagerTest, ExitUseHidesTheParticleTheDownStepShowed) {
    ToolBean* bean = ToolBean::create();
    bean->m_particle = fixture("spark.plist");
    a->setLogicData(bean);
    engine::ParticleSystem* particle = a->getLogic()->getParticle();
    ASSERT_NE(particle, nullptr);
    down(kA);
    step(0.35);
    EXPECT_TRUE(particle->isVisible());
    manager()->toolExitUse();
    EXPECT_FALSE(particle->isVisible());
    EXPECT_EQ(particle->getPosition(), engine::Vec2(-100.f, -100.f));
    up();
}

TEST_F(ToolManagerTest, LockedToolCannotBeTakenAndSkipsEffects) {
    a->setActionLock(true);
    down(kA);
    step(0.5);
    up();
    EXPECT_EQ(calls(), Calls{});

    // Locked while in hand: the logic still runs, the effects do not, silently.
    a->setActionLock(false);
    down(kA);
    a->setActionLock(true);
    clearLog();
    step(0.35);
    up();
    EXPECT_EQ(calls(), (Calls{"BEFORE a", "down a", "onUseStart a", "up a", "onUseEnd a"}));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ToolManagerTest, DisabledOrHiddenToolsAreNotTaken) {
    a->setEnable(false);
    down(kA);
    up();
    a->setEnable(true);
    a->getParent()->setVisible(false);
    down(kA);
    up();
    EXPECT_EQ(calls(), Calls{});
}

TEST_F(ToolManagerTest, StickyActiveToolFollowsTouchesOnNoTool) {
    manager()->enterActive(a);
    down(kEmpty);  // takes no tool: drives the sticky tool, continuing
    up();
    EXPECT_EQ(calls(), (Calls{"BEFORE a c", "click a", "onClick a", "CLICK a c"}));
    EXPECT_TRUE(manager()->isActive(a));

    calls().clear();
    down(kA);  // on the sticky tool's normal sprite: not continuing
    up();
    EXPECT_EQ(calls(), (Calls{"BEFORE a", "click a", "onClick a", "CLICK a"}));

    // Another tool first ends the sticky one (its logic up and AFTER), then proceeds.
    calls().clear();
    down(kB);
    EXPECT_EQ(calls(), (Calls{"up a", "AFTER a", "BEFORE b"}));
    EXPECT_EQ(manager()->getActiveTool(), nullptr);
    EXPECT_EQ(a->getTouch(), b->getTouch());  // the sticky tool saw the new touch
    up();
}

TEST_F(ToolManagerTest, ExitActiveWhileInHandRestoresTheZOrder) {
    manager()->enterActive(a);
    down(kA);
    EXPECT_EQ(a->getLocalZOrder(), 1);
    manager()->exitActive();  // as a use effect does
    EXPECT_EQ(manager()->getCurrentTool(), nullptr);
    EXPECT_EQ(a->getLocalZOrder(), 0);
    up();
    EXPECT_EQ(calls(), (Calls{"BEFORE a", "up a", "AFTER a"}));
}

TEST_F(ToolManagerTest, ObserverMayEndTheUse) {
    manager()->setOnClick([](Tool*) { ToolManager::getInstance()->toolExitUse(); });
    down(kA);
    up();
    // The observer ended the use (AFTER) before CLICK was due.
    EXPECT_EQ(calls(), (Calls{"BEFORE a", "click a", "AFTER a"}));
    EXPECT_EQ(a->getLocalZOrder(), 0);
}

TEST_F(ToolManagerTest, ClearDropsToolsAndCancelsThePendingUse) {
    down(kA);
    manager()->clear(true);
    step(0.5);
    up();
    EXPECT_EQ(calls(), (Calls{"BEFORE a"}));
    EXPECT_TRUE(manager()->getTools().empty());
    EXPECT_EQ(manager()->getParent(), nullptr);
    // The name lists stay.
    EXPECT_EQ(ToolManager::isContain(manager()->getBeforeEffects(), "TestBefore"), 0);
}

// --- failures ---

TEST_F(ToolManagerTest, RegisteringTwiceIsRefused) {
    engine::Layer* other = engine::Layer::create();
    runningScene()->addChild(other);
    expectAssertion([&] { manager()->registerManager(other, 1); },
                    "ToolManager 已注册,要重新注册请先调用clear()");
    EXPECT_TRUE(logContains("Assert failed: ToolManager 已注册,要重新注册请先调用clear()"));
    EXPECT_EQ(manager()->getParent(), layer);

    // After clear the manager moves, with a single listener.
    manager()->clear(false);
    manager()->registerManager(other, 1);
    EXPECT_EQ(manager()->getParent(), other);
    down(kA);
    up();
    EXPECT_EQ(calls(), (Calls{"BEFORE a", "click a", "onClick a", "CLICK a"}));
}

TEST_F(ToolManagerTest, UnregisteredManagerLogsAndClaimsNothing) {
    ToolManager::releaseManager();
    ToolManager* fresh = ToolManager::getInstance();
    QZTool* c = QZTool::create("n.png", "", "");
    clearLog();
    fresh->registerTool(c);
    EXPECT_EQ(logCount("ToolManager 未注册..."), 1);
    EXPECT_TRUE(fresh->getTools().empty());
    engine::RefPtr<engine::Touch> touch(new engine::Touch());
    touch->release();
    touch->setTouchInfo(0, kA);
    EXPECT_FALSE(fresh->toolTouchBegin(touch.get(), nullptr));
    EXPECT_EQ(logCount("ToolManager 未注册..."), 2);
}

TEST_F(ToolManagerTest, BadEffectAndLogicNamesAreLogged) {
    struct Case {
        const char* name;
        int index;
        const char* logLine;  // null: nothing logged
    };
    const int none = manager()->addAfterEffect("none");
    const int unknown = manager()->addAfterEffect("NoSuchEffect");
    const int logic = manager()->addAfterEffect("TestLogic");
    const int trailing = manager()->addAfterEffect("TestAfter ");
    const int good = manager()->addAfterEffect("TestAfter");
    const std::vector<Case> cases = {
        {"index past the end", 99, "无效的效果下标:99"},
        {"negative index", -1, "无效的效果下标:-1"},
        {"none", none, "无效果"},
        {"unregistered name", unknown, "没有找到名为NoSuchEffect的效果"},
        {"a logic class named as an effect", logic, "没有找到名为TestLogic的效果"},
        {"trailing blank", trailing, "没有找到名为TestAfter 的效果"},
        {"good name", good, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        calls().clear();
        manager()->executeEffect(a, c.index, manager()->getAfterEffects(), false);
        if (c.logLine) {
            EXPECT_EQ(logCount(c.logLine), 1);
            EXPECT_EQ(calls(), Calls{});
        } else {
            EXPECT_TRUE(logLines().empty());
            EXPECT_EQ(calls(), (Calls{"AFTER a"}));
        }
    }

    clearLog();
    EXPECT_EQ(manager()->getLogic(42), nullptr);
    EXPECT_EQ(logCount("无效的逻辑处理下标:42"), 1);
    // Names that give no logic: unregistered, an effect class, a trailing blank. The tool keeps
    // the logic it had.
    for (const char* name : {"NoSuchLogic", "TestBefore", "TestLogic "}) {
        SCOPED_TRACE(name);
        OperateLogic* before = a->getLogic();
        a->refreshLogic(manager()->addLogic(name));
        EXPECT_EQ(a->getLogic(), before);
    }
}

}  // namespace
}  // namespace tool_test
