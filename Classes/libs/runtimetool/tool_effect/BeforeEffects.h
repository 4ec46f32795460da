#pragma once

#include "libs/runtimetool/tool_effect/EffectActions.h"

// Press effects: run when a touch takes the tool. None locks.

DECLARE_TOOL_EFFECT(BeforeEffect_None)
// Select sprite lifts 20 points and swings; the use sprite glides to the finger.
DECLARE_TOOL_EFFECT(Before_1)
DECLARE_TOOL_EFFECT(Before_2)
// The use sprite hops twice in place.
DECLARE_TOOL_EFFECT(BeforeEffect_3)
// Dims the normal sprite, except when the touch drives the sticky tool again.
DECLARE_TOOL_EFFECT(Before_3)
// Ends the blink of DefaultNext and shows the dimmed select sprite.
DECLARE_TOOL_EFFECT(BeforeNext)

namespace effect_actions {
// Before_1 and Before_2; also the last steps of Using_3: the select sprite lifts by `lift`
// points in `seconds`, then swings.
void liftAndSwing(Tool* tool, float seconds, float lift);
}  // namespace effect_actions
