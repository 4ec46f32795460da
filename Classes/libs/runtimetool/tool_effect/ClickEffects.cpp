/*
 * Answers a tap by making the tool's sprites jump to saved origins, while Click_3 merely stops and
 * restores. The locking variants go through beginLocked, which takes the action lock and stops
 * what was running, and then start their own jumps. The closing step of a sequence, built with
 * callOnTool, finds the tool through the sprite's parent and hands it to unlock. Every way out of
 * a locking variant after beginLocked must therefore reach unlock, by a finished sequence or
 * before an early return.
 */
#include "libs/runtimetool/tool_effect/ClickEffects.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionTransform.h"
#include "engine/render/Sprite.h"
#include "libs/runtimetool/tool_core/Tool.h"

using engine::Vec2;
using namespace effect_actions;

RUNTIME_IMPLEMENT(Click_1)
RUNTIME_IMPLEMENT(Click_2)
RUNTIME_IMPLEMENT(Click_3)
RUNTIME_IMPLEMENT(Click_4)
RUNTIME_IMPLEMENT(ClickShadow_1)
RUNTIME_IMPLEMENT(ClickShadow_2)
RUNTIME_IMPLEMENT(ClickShadow_3)

namespace {

// The half second spans both jumps of the JumpTo, so one hop takes 0.25 s.
const float kJumpSeconds = 0.5f;
const float kJumpHeight = 30.f;
const int kJumps = 2;

// Two hops (a negative height dips) of 0.5 s to `to`.
engine::FiniteTimeAction* hops(const Vec2& to, float height) {
    return engine::JumpTo::create(kJumpSeconds, to, height, kJumps);
}

void unlock(Tool* tool) {
    tool->setActionLock(false);
}

// Lock, stop and full opacity: how every locking click begins.
void beginLocked(Tool* tool) {
    tool->setActionLock(true);
    // Stopping has to precede the new jumps, or it would end them too.
    tool->stopToolAction();
    // A blink stopped halfway can leave the normal sprite as faint as 25, hence the reset.
    tool->m_pNormalSprite->setOpacity(255);
}

}  // namespace

void Click_1::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    beginLocked(tool);
    // A hidden use sprite gets no sequence, so no later step would release the lock.
    if (!tool->m_pUseSprite->isVisible()) {
        unlock(tool);
        return;
    }
    tool->m_pUseSprite->runAction(
        engine::Sequence::create(hops(tool->getUseOrigin(), kJumpHeight), callOnTool(unlock)));
}

// The select sprite hops to the use sprite's origin while the normal sprite is hidden.
void Click_2::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    beginLocked(tool);
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pSelectSprite->runAction(
        engine::Sequence::create(hops(tool->getUseOrigin(), kJumpHeight), callOnTool([](Tool* t) {
                                     // The swap back comes before the unlock, so the tool has its
                                     // resting look again when it accepts the next action.
                                     t->m_pNormalSprite->setVisible(true);
                                     t->m_pSelectSprite->setVisible(false);
                                     unlock(t);
                                 })));
}

void Click_3::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    tool->m_pNormalSprite->setOpacity(255);
}

void Click_4::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    tool->m_pNormalSprite->setOpacity(255);
    // No lock is held here, so a hidden use sprite simply means no jump and nothing to release.
    if (tool->m_pUseSprite->isVisible())
        tool->m_pUseSprite->runAction(hops(tool->getUseOrigin(), kJumpHeight));
}

// The select sprite hops while the normal sprite dips, both to the use sprite's origin.
void ClickShadow_1::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    beginLocked(tool);
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pSelectSprite->runAction(hops(tool->getUseOrigin(), kJumpHeight));
    // Only this sequence unlocks. Both jumps last 0.5 s, so the select sprite lands at the same
    // time.
    tool->m_pNormalSprite->runAction(
        engine::Sequence::create(hops(tool->getUseOrigin(), -kJumpHeight), callOnTool([](Tool* t) {
                                     t->m_pNormalSprite->setVisible(true);
                                     t->m_pSelectSprite->setVisible(true);
                                     unlock(t);
                                 })));
}

// The use sprite hops while the select sprite dips at its own origin.
void ClickShadow_2::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    beginLocked(tool);
    if (!tool->m_pUseSprite->isVisible()) {
        unlock(tool);
        return;
    }
    tool->m_pUseSprite->runAction(
        engine::Sequence::create(hops(tool->getUseOrigin(), kJumpHeight),
                                 callOnTool([](Tool* t) { t->m_pNormalSprite->setOpacity(255); })));
    // The select sprite's sequence carries the unlock, and the one on the use sprite only restores
    // opacity. Their durations must stay equal for the lock to cover both.
    tool->m_pSelectSprite->runAction(
        engine::Sequence::create(hops(tool->getSelectOrigin(), -kJumpHeight), callOnTool(unlock)));
}

// The normal sprite stays still and visible below the jump; only the select sprite moves, so its
// sequence holds the unlock.
void ClickShadow_3::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    beginLocked(tool);
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pSelectSprite->runAction(
        engine::Sequence::create(hops(tool->getUseOrigin(), kJumpHeight), callOnTool(unlock)));
}
