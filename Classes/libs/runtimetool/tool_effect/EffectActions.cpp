/*
 * Builds the endless swings and the blink, computes sprite positions in the tool's space, and
 * leads from a running sprite back to its tool. The create functions return a new action that the
 * caller runs on a sprite. Steps made by callOnTool look the tool up through ownerTool when they
 * run, not when they are built. No state is kept here.
 */
#include "libs/runtimetool/tool_effect/EffectActions.h"

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/events/Touch.h"
#include "libs/runtimetool/tool_core/Tool.h"

namespace effect_actions {

const char* const kClippersSound = "Sounds/Level1/large_metal_clippers.mp3";

engine::ActionInterval* createSwing() {
    // The legs of 15, 30 and 15 degrees all turn at 15 degrees per second, and the round ends at
    // 0, so the repeat shows no jerk.
    return engine::RepeatForever::create(engine::Sequence::create(engine::RotateTo::create(1.f, 15.f),
                                                                  engine::RotateTo::create(2.f, -15.f),
                                                                  engine::RotateTo::create(1.f, 0.f)));
}

engine::ActionInterval* createFastSwing() {
    // Steady as well: 20, 40 and 20 degrees at 40 degrees per second.
    return engine::RepeatForever::create(engine::Sequence::create(engine::RotateTo::create(0.5f, 20.f),
                                                                  engine::RotateTo::create(1.f, -20.f),
                                                                  engine::RotateTo::create(0.5f, 0.f)));
}

engine::ActionInterval* createBlink() {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.25f), engine::FadeTo::create(0.85f, 25),
                                 engine::DelayTime::create(0.25f), engine::FadeIn::create(0.85f)));
}

engine::Vec2 alignedPosition(const Tool* tool, const engine::Node* sprite, const engine::Vec2& fraction) {
    const engine::Size& toolSize = tool->getContentSize();
    const engine::Size& size = sprite->getContentSize();
    const engine::Vec2& anchor = sprite->getAnchorPoint();
    // Example for x: tool 100 wide, sprite 40 wide, anchor 0.5, fraction 1 gives 100 + (0.5 - 1) *
    // 40 = 80, which puts the sprite's right edge at 100.
    return engine::Vec2(toolSize.width * fraction.x + (anchor.x - fraction.x) * size.width,
                        toolSize.height * fraction.y + (anchor.y - fraction.y) * size.height);
}

void alignOnTool(const Tool* tool, engine::Node* sprite, const engine::Vec2& fraction) {
    sprite->setPosition(alignedPosition(tool, sprite, fraction));
}

Tool* ownerTool(engine::Node* node) {
    // The cast also gives null when the direct parent is not a Tool.
    return node ? dynamic_cast<Tool*>(node->getParent()) : nullptr;
}

engine::FiniteTimeAction* callOnTool(std::function<void(Tool*)> fn) {
    // The action holds its own copy of fn and no Tool pointer.
    return engine::CallFuncN::create([fn](engine::Node* node) {
        if (Tool* tool = ownerTool(node)) fn(tool);
    });
}

// `out` is written only when the result is true, so callers must test it first.
bool touchInTool(const Tool* tool, engine::Vec2* out) {
    engine::Touch* touch = tool->getTouch();
    if (!touch) return false;
    *out = tool->convertToNodeSpace(touch->getLocation());
    return true;
}

engine::Node* shadowOf(const Tool* tool) {
    return tool->getChildByTag(kShadowTag);
}

void playClippersIfVisible(const Tool* tool) {
    if (tool->isVisible()) engine::AudioEngine::playEffect(kClippersSound, false, 1.f, 0.f, 1.f);
}

}  // namespace effect_actions
