/*
 * Tests how a class name becomes an object through RuntimeFactory, and how the base Effect and
 * OperateLogic behave once made. Constructing a CreateDynamic ties a name to a creator function;
 * getRuntimeByName runs that creator and returns an engine::Ref, which the tests narrow with
 * dynamic_cast. The later tests give a tool the plain OperateLogic and a ToolBean naming a
 * particle file, then drive touches to see when the particle is shown, hidden or replaced.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "libs/runtimetool/tool_core/RuntimeFactory.h"
#include "tests/game/libs/runtimetool/tool_core/ToolTestSupport.h"

namespace tool_test {
namespace {

// A creator of a different class from the one registered as "TestBefore", so the type of the
// object made reveals which creator ran.
engine::Ref* makeOtherLogic() {
    return engine::createWithInit<OperateLogic>();
}

class RuntimeRegistryTest : public ToolTest {};

TEST_F(RuntimeRegistryTest, ClassesAreRegisteredByNameWhileTheLibraryLoads) {
    RuntimeFactory* factory = RuntimeFactory::getInstance();
    EXPECT_TRUE(factory->isRegistered("Effect"));
    EXPECT_TRUE(factory->isRegistered("OperateLogic"));
    // This name is registered by the test program itself, through static CreateDynamic objects,
    // and not by the library.
    EXPECT_TRUE(factory->isRegistered("TestBefore"));
    EXPECT_EQ(factory->getRuntimeByName("NoSuchClass"), nullptr);
    EXPECT_EQ(factory->getRuntimeByName(""), nullptr);
}

TEST_F(RuntimeRegistryTest, EveryCallMakesANewAutoreleasedObject) {
    engine::Ref* a = RuntimeFactory::getInstance()->getRuntimeByName("Effect");
    engine::Ref* b = RuntimeFactory::getInstance()->getRuntimeByName("Effect");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both objects are still alive here, so different addresses prove that each call creates one
    // and no cached object is handed out.
    EXPECT_NE(a, b);
    EXPECT_NE(dynamic_cast<Effect*>(a), nullptr);
    // Held only by the pool until the frame ends.
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

TEST_F(RuntimeRegistryTest, ASecondRegistrationKeepsTheFirstCreator) {
    // The name is already taken, so this registration changes nothing: the object made next is
    // still an Effect and not an OperateLogic.
    CreateDynamic again("TestBefore", &makeOtherLogic);
    engine::Ref* made = RuntimeFactory::getInstance()->getRuntimeByName("TestBefore");
    EXPECT_NE(dynamic_cast<Effect*>(made), nullptr);
    EXPECT_EQ(dynamic_cast<OperateLogic*>(made), nullptr);
}

TEST_F(RuntimeRegistryTest, BaseEffectOnlyLogs) {
    QZTool* tool = addTool("a", {200.f, 300.f});
    auto* effect = dynamic_cast<Effect*>(RuntimeFactory::getInstance()->getRuntimeByName("Effect"));
    ASSERT_NE(effect, nullptr);
    const engine::Vec2 usePos = tool->m_pUseSprite->getPosition();
    effect->execute(tool, false);
    EXPECT_EQ(logCount("Effect execute!"), 1);
    EXPECT_EQ(tool->m_pUseSprite->getPosition(), usePos);
    EXPECT_EQ(tool->getNumberOfRunningActions(), 0u);
}

TEST_F(RuntimeRegistryTest, NameListsGiveOneIndexPerName) {
    // Later indices are compared with this one, so the test does not depend on how many names the
    // list already holds.
    const int first = manager()->addUsingEffect("Using_X");
    EXPECT_EQ(manager()->addUsingEffect("Using_Y"), first + 1);
    EXPECT_EQ(manager()->addUsingEffect("Using_X"), first);
    // Lists are per phase.
    EXPECT_EQ(ToolManager::isContain(manager()->getAfterEffects(), "Using_X"), -1);
    // A name with a trailing blank is another name.
    EXPECT_EQ(manager()->addUsingEffect("Using_X "), first + 2);
}

TEST_F(RuntimeRegistryTest, LogicKeepsEachResultOnce) {
    auto* logic =
        dynamic_cast<OperateLogic*>(RuntimeFactory::getInstance()->getRuntimeByName("OperateLogic"));
    ASSERT_NE(logic, nullptr);
    engine::Node* node = engine::Node::create();
    // Three calls leave one entry: the second is a duplicate and the third is null, and both are
    // ignored.
    logic->addResult(node);
    logic->addResult(node);
    logic->addResult(nullptr);
    EXPECT_EQ(logic->getResults().size(), 1u);
    logic->clearResults();  // the base keeps them
    EXPECT_EQ(logic->getResults().size(), 1u);
}

// --- the base logic's particle ---

class LogicParticleTest : public ToolTest {
protected:
    // Children of the layer that are particle systems.
    std::vector<engine::ParticleSystem*> particles() const {
        // The list is built afresh on each call, so it shows particles added or removed since the
        // last one. The pointers are not retained.
        std::vector<engine::ParticleSystem*> found;
        for (engine::Node* child : layer->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) found.push_back(p);
        return found;
    }
    // A tool whose logic is the plain base logic, with the particle named in its bean.
    QZTool* addBaseLogicTool(const std::string& particle) {
        QZTool* tool = QZTool::create("n.png", "s.png", "u.png");
        tool->setName("p");
        // The index must be set before registerTool, which gives the tool its logic from it. The
        // bean can be handed over before registration, as here, or later, as
        // NewDataReplacesTheParticle does.
        tool->setLogicIndex(manager()->addLogic("OperateLogic"));
        tool->setActionPoint(engine::Vec2(0.5f, 1.f));
        ToolBean* bean = ToolBean::create();
        bean->m_particle = particle;
        tool->setLogicData(bean);
        manager()->registerTool(tool);
        tool->setPosition(200.f, 300.f);
        holder()->addChild(tool);
        return tool;
    }
};

TEST_F(LogicParticleTest, EmptyParticleNameAddsNoParticle) {
    QZTool* tool = addBaseLogicTool("");
    // Without this check the test would also pass for a tool that has no logic at all.
    ASSERT_NE(tool->getLogic(), nullptr);
    EXPECT_TRUE(particles().empty());
    tap({200.f, 300.f}, 0.5);
    EXPECT_TRUE(particles().empty());
}

TEST_F(LogicParticleTest, ParticleShowsAtTheActionPointOnlyDuringUse) {
    QZTool* tool = addBaseLogicTool(fixture("spark.plist"));
    ASSERT_EQ(particles().size(), 1u);
    engine::ParticleSystem* particle = particles()[0];
    EXPECT_EQ(particle, tool->getLogic()->getParticle());
    EXPECT_EQ(particle->getLocalZOrder(), 50);
    EXPECT_FALSE(particle->isVisible());
    // The resting state is hidden and parked at (-100, -100). The end of a use must bring back
    // both, as the last two checks confirm.
    EXPECT_EQ(particle->getPosition(), engine::Vec2(-100.f, -100.f));

    // A tap runs only the click step: the particle never shows.
    touchDown({200.f, 300.f});
    EXPECT_FALSE(particle->isVisible());
    touchUp({200.f, 300.f});
    EXPECT_FALSE(particle->isVisible());

    // A hold: shown at the use start, at the action point, and it follows the moves.
    touchDown({200.f, 300.f});
    // Long enough for the hold timer to start the use although the finger has not moved.
    step(0.35);
    EXPECT_TRUE(particle->isVisible());
    EXPECT_TRUE(particle->getPosition().fuzzyEquals(tool->getActionPos(), 0.01f));
    touchMove({210.f, 300.f});
    touchMove({230.f, 310.f});
    EXPECT_TRUE(particle->getPosition().fuzzyEquals(tool->getActionPos(), 0.01f));
    touchUp({230.f, 310.f});
    EXPECT_FALSE(particle->isVisible());
    EXPECT_EQ(particle->getPosition(), engine::Vec2(-100.f, -100.f));
}

TEST_F(LogicParticleTest, NewDataReplacesTheParticle) {
    QZTool* tool = addBaseLogicTool(fixture("spark.plist"));
    ToolBean* bean = ToolBean::create();
    bean->m_particle = fixture("spark.plist");
    tool->setLogicData(bean);
    // Still one particle: the new bean's replaces the old one on the layer and is not added beside
    // it, even though both name the same file.
    EXPECT_EQ(particles().size(), 1u);
    EXPECT_EQ(tool->getLogic()->getData(), bean);
}

TEST_F(LogicParticleTest, MissingParticleFileLeavesTheLogicWithout) {
    QZTool* tool = addBaseLogicTool("no/such/particle.plist");
    // A file that cannot be loaded is no fatal error; the logic simply holds a null particle,
    // which its steps must allow for.
    EXPECT_EQ(tool->getLogic()->getParticle(), nullptr);
    tap({200.f, 300.f}, 0.5);  // the steps run without one
    EXPECT_TRUE(particles().empty());
}

}  // namespace
}  // namespace tool_test
