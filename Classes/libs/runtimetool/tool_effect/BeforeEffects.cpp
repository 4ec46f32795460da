/*
 * Changes a tool's look when it is pressed, before its use begins. Apart from the effect that does
 * nothing, each one ignores a null tool and stops the running tool action before it changes the
 * sprites. None of them touches the action lock.
 */
#include "libs/runtimetool/tool_effect/BeforeEffects.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionTransform.h"
#include "engine/render/Sprite.h"
#include "libs/runtimetool/tool_core/Tool.h"

using engine::Vec2;
using namespace effect_actions;

RUNTIME_IMPLEMENT(BeforeEffect_None)
RUNTIME_IMPLEMENT(Before_1)
RUNTIME_IMPLEMENT(Before_2)
RUNTIME_IMPLEMENT(BeforeEffect_3)
RUNTIME_IMPLEMENT(Before_3)
RUNTIME_IMPLEMENT(BeforeNext)

namespace effect_actions {

void liftAndSwing(Tool* tool, float seconds, float lift) {
    tool->m_pSelectSprite->runAction(
        engine::Sequence::create(engine::MoveTo::create(seconds, tool->getSelectOrigin() + Vec2(0.f, lift)),
                                 callOnTool([](Tool* t) { t->m_pSelectSprite->runAction(createSwing()); })));
}

}  // namespace effect_actions

namespace {

void pressWithSwing(Tool* tool) {
    tool->stopToolAction();
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pUseSprite->setVisible(true);
    liftAndSwing(tool, 0.5f, 20.f);
    tool->moveUseToTouchPos(true);
}

}  // namespace

void BeforeEffect_None::execute(Tool* /*tool*/, bool /*continuing*/) {}

void Before_1::execute(Tool* tool, bool /*continuing*/) {
    if (tool) pressWithSwing(tool);
}

void Before_2::execute(Tool* tool, bool /*continuing*/) {
    // Shares its whole behaviour with Before_1, so an edit to pressWithSwing changes both.
    if (tool) pressWithSwing(tool);
}

void BeforeEffect_3::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pUseSprite->setVisible(true);
    // With no displacement the sprite hops twice, 30 high and 0.25 s each, and lands where it
    // began.
    tool->m_pUseSprite->runAction(engine::JumpBy::create(0.5f, Vec2::ZERO, 30.f, 2));
}

void Before_3::execute(Tool* tool, bool continuing) {
    if (!tool) return;
    tool->stopToolAction();
    // A continued use keeps the opacity it has; only a fresh one dims the sprite.
    if (!continuing) tool->m_pNormalSprite->setOpacity(150);
}

void BeforeNext::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pSelectSprite->setOpacity(160);
    tool->m_pSelectSprite->setVisible(true);
}
