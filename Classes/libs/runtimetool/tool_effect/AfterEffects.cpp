/*
 * Plays the animations that put a tool back after use. Effects that act first stop the tool's
 * running action, then start new actions on its sprites, and mostly finish in a callback run at
 * the end of a sequence. Those that begin with lockAndStop() must clear the action lock in that
 * callback; the others leave the lock as it was. The helpers hold the return movements that
 * several effects share, so changing a time or step there changes each effect that uses it.
 */
#include "libs/runtimetool/tool_effect/AfterEffects.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/render/Sprite.h"
#include "libs/runtimetool/tool_core/Tool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"

using engine::Vec2;
using namespace effect_actions;

RUNTIME_IMPLEMENT(After_1)
RUNTIME_IMPLEMENT(After_2)
RUNTIME_IMPLEMENT(After_3)
RUNTIME_IMPLEMENT(After_4)
RUNTIME_IMPLEMENT(After_5)
RUNTIME_IMPLEMENT(After_6)
RUNTIME_IMPLEMENT(AfterShadow_1)
RUNTIME_IMPLEMENT(AfterShadow_2)
RUNTIME_IMPLEMENT(AfterShadow_4)
RUNTIME_IMPLEMENT(AfterShadow_20)
RUNTIME_IMPLEMENT(AfterNext)

namespace {

void lockAndStop(Tool* tool) {
    // Nothing here clears the lock again: a caller whose sequence lacks an unlocking callback
    // would leave the tool locked.
    tool->setActionLock(true);
    tool->stopToolAction();
}

// Use hidden, normal shown, lock cleared: how the snapping release effects end.
void backToNormal(Tool* tool) {
    // The select sprite and the opacities are left alone, so an effect that changed them has to
    // restore them itself.
    tool->m_pUseSprite->setVisible(false);
    tool->m_pNormalSprite->setVisible(true);
    tool->setActionLock(false);
}

// The use sprite glides back in `move` while it turns back to 0 in `turn`; then `then`.
void returnAndTurn(Tool* tool, float move, float turn, const std::function<void(Tool*)>& then) {
    // The move and the turn run together, and the sequence waits for the longer one: with 0.5 and
    // 0.3, the callback comes after 0.5 s.
    tool->m_pUseSprite->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::MoveTo::create(move, tool->getUseOrigin()),
                                                       engine::RotateTo::create(turn, 0.f)),
                                 callOnTool(then)));
}

// After_1 and After_4: the select sprite turns back, glides to its origin and hides, then the
// normal sprite shows; the use sprite, hidden, glides back meanwhile.
void settleSelect(Tool* tool, bool unlockAtEnd) {
    tool->m_pUseSprite->setVisible(false);
    // These steps run one after another, so the normal sprite shows after 0.3 + 0.5 = 0.8 s. The
    // use sprite needs only 0.3 s and is home before the lock clears.
    tool->m_pSelectSprite->runAction(engine::Sequence::create(
        engine::RotateTo::create(0.3f, 0.f), engine::MoveTo::create(0.5f, tool->getSelectOrigin()),
        engine::Hide::create(), callOnTool([unlockAtEnd](Tool* t) {
            t->m_pNormalSprite->setVisible(true);
            if (unlockAtEnd) t->setActionLock(false);
        })));
    tool->m_pUseSprite->runAction(engine::MoveTo::create(0.3f, tool->getUseOrigin()));
}

bool isSticky(const Tool* tool) {
    // Sticky here means that ToolManager reports the tool as active.
    return ToolManager::getInstance()->isActive(tool);
}

}  // namespace

void After_1::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    lockAndStop(tool);
    settleSelect(tool, true);
}

void After_2::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    lockAndStop(tool);
    tool->m_pUseSprite->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, tool->getUseOrigin()), callOnTool([](Tool* t) {
                                     // The sprites are swapped back and the lock cleared before
                                     // the sound is asked for.
                                     backToNormal(t);
                                     playClippersIfVisible(t);
                                 })));
}

void After_3::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    tool->m_pNormalSprite->setOpacity(255);
    // No lock and no callback: the use sprite only glides home, and no sprite is shown or hidden.
    tool->m_pUseSprite->runAction(engine::MoveTo::create(0.5f, tool->getUseOrigin()));
}

void After_4::execute(Tool* tool, bool /*continuing*/) {
    if (!tool || isSticky(tool)) return;
    tool->stopToolAction();
    // Settles like After_1, but as no lock was taken here, false leaves the lock untouched at the
    // end.
    settleSelect(tool, false);
}

void After_5::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    lockAndStop(tool);
    tool->m_pNormalSprite->setOpacity(255);
    // Only the lock changes at the end; the use sprite is not hidden, unlike in After_6.
    returnAndTurn(tool, 0.5f, 0.3f, [](Tool* t) { t->setActionLock(false); });
}

void After_6::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    lockAndStop(tool);
    // Undoes a dimming such as the 150 that Before_3 sets.
    tool->m_pNormalSprite->setOpacity(255);
    returnAndTurn(tool, 0.5f, 0.3f, backToNormal);
}

void AfterShadow_1::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    lockAndStop(tool);
    tool->m_pNormalSprite->runAction(engine::FadeIn::create(0.3f));
    // The return takes as long as the fade, 0.3 s. The callback then also makes the select sprite
    // opaque and visible, which backToNormal does not do.
    returnAndTurn(tool, 0.3f, 0.3f, [](Tool* t) {
        backToNormal(t);
        t->m_pSelectSprite->setOpacity(255);
        t->m_pSelectSprite->setVisible(true);
    });
}

void AfterShadow_2::execute(Tool* tool, bool /*continuing*/) {
    if (!tool || isSticky(tool)) return;
    tool->stopToolAction();
    tool->m_pUseSprite->setVisible(false);
    // The select sprite settles in 0.2 + 0.2 = 0.4 s and is not hidden afterwards. The normal
    // sprite is home after 0.5 s but goes on fading in until 0.9 s.
    tool->m_pSelectSprite->runAction(engine::Sequence::create(
        engine::RotateTo::create(0.2f, 0.f), engine::MoveTo::create(0.2f, tool->getSelectOrigin())));
    tool->m_pUseSprite->runAction(engine::MoveTo::create(0.2f, tool->getUseOrigin()));
    tool->m_pNormalSprite->runAction(engine::Spawn::create(
        engine::MoveTo::create(0.5f, tool->getNormalOrigin()), engine::FadeIn::create(0.9f)));
}

void AfterShadow_4::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    lockAndStop(tool);
    tool->m_pSelectSprite->runAction(engine::FadeIn::create(0.3f));
    tool->m_pNormalSprite->setOpacity(255);
    // The select sprite's fade ends at 0.3 s, before the lock clears at 0.5 s.
    returnAndTurn(tool, 0.5f, 0.3f, [](Tool* t) { t->setActionLock(false); });
}

void AfterShadow_20::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    lockAndStop(tool);
    tool->m_pUseSprite->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.5f, tool->getUseOrigin()), callOnTool([](Tool* t) {
                                     backToNormal(t);
                                     // A tool may have no shadow node, hence the test.
                                     if (engine::Node* shadow = shadowOf(t)) shadow->setVisible(true);
                                     playClippersIfVisible(t);
                                 })));
}

void AfterNext::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    tool->m_pNormalSprite->setOpacity(255);
    // Reverses BeforeNext, which dims the select sprite to 160 and shows it in place of the normal
    // one. The reset is immediate, with no movement.
    tool->m_pSelectSprite->setOpacity(255);
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(false);
    tool->m_pNormalSprite->runAction(createBlink());
}
