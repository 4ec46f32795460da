/*
 * Turns a resting tool into a working one: the use sprite is shown or moved to the finger while
 * the other sprites hide or fade. Movement goes through Tool::moveUseToTouchPos, through
 * moveAndTurn when an angle is involved, or directly to a position. Where an effect calls
 * stopToolAction, it does so before it starts its own actions, since a later stop would end those
 * as well. The two sticky effects, Using_3 and UsingShadow_10, first pass leaveWhenSticky and then
 * register the tool with ToolManager.
 */
#include "libs/runtimetool/tool_effect/UsingEffects.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionTransform.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "libs/runtimetool/tool_core/Tool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_effect/BeforeEffects.h"

using engine::Vec2;
using namespace effect_actions;

RUNTIME_IMPLEMENT(Using_1)
RUNTIME_IMPLEMENT(Using_2)
RUNTIME_IMPLEMENT(Using_3)
RUNTIME_IMPLEMENT(Using_4)
RUNTIME_IMPLEMENT(Using_5)
RUNTIME_IMPLEMENT(Using_6)
RUNTIME_IMPLEMENT(UsingShadow_3)
RUNTIME_IMPLEMENT(UsingShadow_4)
RUNTIME_IMPLEMENT(UsingShadow_5)
RUNTIME_IMPLEMENT(UsingShadow_6)
RUNTIME_IMPLEMENT(UsingShadow_7)
RUNTIME_IMPLEMENT(UsingShadow_8)
RUNTIME_IMPLEMENT(UsingShadow_9)
RUNTIME_IMPLEMENT(UsingShadow_10)
RUNTIME_IMPLEMENT(UsingShadow_11)
RUNTIME_IMPLEMENT(UsingShadow_20)

namespace {

// The use sprite goes to the finger while it turns to `angle`; without a touch it only turns.
void moveAndTurn(Tool* tool, float seconds, float angle) {
    engine::Vec2 target;
    if (touchInTool(tool, &target)) {
        // Spawn runs the move and the turn side by side over the same time. The target is read
        // once, so this action does not follow a finger that moves on meanwhile.
        tool->m_pUseSprite->runAction(engine::Spawn::create(engine::MoveTo::create(seconds, target),
                                                            engine::RotateTo::create(seconds, angle)));
    } else {
        tool->m_pUseSprite->runAction(engine::RotateTo::create(seconds, angle));
    }
}

// Step 1 of the sticky effects. True when the tool was sticky already: a drag that starts on
// it ends the stickiness (its AFTER effect puts it back), a touch that drives it again changes
// nothing.
bool leaveWhenSticky(Tool* tool, bool continuing) {
    ToolManager* manager = ToolManager::getInstance();
    // On the first use the tool is not active yet; false lets the caller go on to enterActive.
    if (!manager->isActive(tool)) return false;
    if (!continuing) manager->exitActive();
    // True ends the caller's execute in both cases, so the sprites are not laid out a second time.
    return true;
}

// Normal shown and faded out; select hidden; use shown (UsingShadow_7, 8 and 9).
void fadeNormalShowUse(Tool* tool, float fade) {
    tool->m_pNormalSprite->setVisible(true);
    // The fade ends at opacity 0 with the visible flag still set. Showing this sprite again later
    // takes an opacity reset, not just setVisible(true).
    tool->m_pNormalSprite->runAction(engine::FadeOut::create(fade));
    tool->m_pSelectSprite->setVisible(false);
    tool->m_pUseSprite->setVisible(true);
}

// Normal shown; select faded out; use shown (UsingShadow_3, 6 and 11).
void fadeSelectShowUse(Tool* tool, float fade) {
    tool->m_pNormalSprite->setVisible(true);
    // The select sprite's visible flag is left alone, so the fade can be seen only if an earlier
    // phase had shown the sprite.
    tool->m_pSelectSprite->runAction(engine::FadeOut::create(fade));
    tool->m_pUseSprite->setVisible(true);
}

}  // namespace

// Switches the sprites at once, without a fade or a turn.
void Using_1::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pSelectSprite->setVisible(false);
    tool->m_pUseSprite->setVisible(true);
    tool->moveUseToTouchPos(true);
}

void Using_2::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    // The normal sprite stays in view here, so dimming left by a press effect such as Before_3 has
    // to be undone.
    tool->m_pNormalSprite->setOpacity(255);
    tool->moveUseToTouchPos(true);
    tool->m_pNormalSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(false);
    tool->m_pUseSprite->setVisible(true);
}

void Using_3::execute(Tool* tool, bool continuing) {
    // The null test must stand first: leaveWhenSticky runs only for a real tool.
    if (!tool || leaveWhenSticky(tool, continuing)) return;
    tool->stopToolAction();
    // From here on isActive is true for this tool, which is what leaveWhenSticky finds on the next
    // use.
    ToolManager::getInstance()->enterActive(tool);
    tool->moveUseToTouchPos(true);
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pUseSprite->setVisible(true);
    // Started after stopToolAction, so the lift of 20 points in 0.5 s and the swing that follows
    // survive.
    liftAndSwing(tool, 0.5f, 20.f);
}

// Using_4 and Using_5 leave all visible flags as they are, so the use sprite appears only if the
// layout has already shown it, as Default_2, 3 and 4 do.
void Using_4::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    // The same angle goes to the tool here and to the animated turn below; change them together.
    // Negative angles turn anticlockwise.
    tool->setRotateAndScale(-90.f, 1.f);
    tool->m_pNormalSprite->setOpacity(255);
    tool->stopToolAction();
    moveAndTurn(tool, 0.3f, -90.f);
}

void Using_5::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->setRotateAndScale(-45.f, 1.f);
    tool->m_pNormalSprite->setOpacity(255);
    tool->stopToolAction();
    moveAndTurn(tool, 0.3f, -45.f);
}

// Turns like Using_5, but hides the other two sprites at once, so their opacity does not matter
// here.
void Using_6::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->setRotateAndScale(-45.f, 1.f);
    tool->stopToolAction();
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pSelectSprite->setVisible(false);
    tool->m_pUseSprite->setVisible(true);
    moveAndTurn(tool, 0.3f, -45.f);
}

void UsingShadow_3::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->setRotateAndScale(-45.f, 1.f);
    tool->stopToolAction();
    // The select sprite is gone at the moment the turn ends, as both take 0.15 s.
    fadeSelectShowUse(tool, 0.15f);
    moveAndTurn(tool, 0.15f, -45.f);
}

void UsingShadow_4::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    // The use sprite may still carry a lower opacity from earlier, which setVisible alone would
    // not undo.
    tool->m_pUseSprite->setOpacity(255);
    tool->m_pUseSprite->setVisible(true);
    tool->m_pSelectSprite->setVisible(false);
    tool->m_pNormalSprite->runAction(engine::FadeOut::create(0.3f));
    engine::Vec2 target;
    // Without a touch the use sprite is still shown, but stays where it is.
    if (touchInTool(tool, &target)) tool->m_pUseSprite->runAction(engine::MoveTo::create(0.3f, target));
}

void UsingShadow_5::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    tool->m_pUseSprite->setOpacity(255);
    tool->m_pUseSprite->setVisible(true);
    tool->m_pSelectSprite->runAction(engine::FadeOut::create(0.15f));
    tool->m_pNormalSprite->setVisible(true);
    engine::Vec2 target;
    // Placed on the finger directly, with no glide, while the select sprite is still fading.
    if (touchInTool(tool, &target)) tool->m_pUseSprite->setPosition(target);
}

void UsingShadow_6::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->setRotateAndScale(45.f, 1.f);
    tool->stopToolAction();
    // The fade lasts twice as long as the turn, so the select sprite is still half visible when
    // the use sprite reaches 45 degrees.
    fadeSelectShowUse(tool, 0.3f);
    moveAndTurn(tool, 0.15f, 45.f);
}

void UsingShadow_7::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->setRotateAndScale(-45.f, 1.f);
    tool->stopToolAction();
    fadeNormalShowUse(tool, 0.3f);
    moveAndTurn(tool, 0.3f, -45.f);
}

void UsingShadow_8::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->setRotateAndScale(45.f, 1.f);
    tool->stopToolAction();
    // Half the time of UsingShadow_7 and the opposite turn; fade and turn again end together.
    fadeNormalShowUse(tool, 0.15f);
    moveAndTurn(tool, 0.15f, 45.f);
}

void UsingShadow_9::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    fadeNormalShowUse(tool, 0.3f);
    // The turn is done in 0.15 s, halfway through the fade of the normal sprite.
    moveAndTurn(tool, 0.15f, -120.f);
}

void UsingShadow_10::execute(Tool* tool, bool continuing) {
    if (!tool || leaveWhenSticky(tool, continuing)) return;
    tool->stopToolAction();
    ToolManager::getInstance()->enterActive(tool);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // A child's position counts from the tool's own corner, so the screen centre must be
    // converted. With a window of 960 x 640 and an unscaled, unrotated tool whose corner is at
    // (100, 50), the result is (380, 270).
    tool->m_pUseSprite->setPosition(tool->convertToNodeSpace(Vec2(win.width / 2.f, win.height / 2.f)));
    tool->m_pSelectSprite->setVisible(true);
    tool->m_pUseSprite->setVisible(true);
    // The swing starts with the lift, not after it.
    tool->m_pSelectSprite->runAction(engine::MoveTo::create(0.4f, tool->getSelectOrigin() + Vec2(0.f, 40.f)));
    // Run on its own because an endless action cannot be a step of a Sequence or Spawn. It changes
    // the rotation and the lift changes the position, so the two do not disturb each other.
    tool->m_pSelectSprite->runAction(createFastSwing());
    // The fade ends after 0.6 s, so the last 0.2 s of the sinking are unseen. Both move targets
    // are offsets from saved origins, so repeated uses do not add up.
    tool->m_pNormalSprite->runAction(
        engine::Spawn::create(engine::MoveTo::create(0.8f, tool->getNormalOrigin() + Vec2(0.f, -5.f)),
                              engine::FadeOut::create(0.6f)));
}

void UsingShadow_11::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    fadeSelectShowUse(tool, 0.15f);
    moveAndTurn(tool, 0.15f, -90.f);
}

void UsingShadow_20::execute(Tool* tool, bool /*continuing*/) {
    if (!tool) return;
    tool->stopToolAction();
    tool->m_pNormalSprite->setVisible(false);
    tool->m_pSelectSprite->setVisible(false);
    tool->m_pUseSprite->setVisible(true);
    tool->moveUseToTouchPos(true);
    // The shadow is hidden, not removed, so it remains a child that shadowOf can find and a later
    // phase can show again.
    if (engine::Node* shadow = shadowOf(tool)) shadow->setVisible(false);
}
