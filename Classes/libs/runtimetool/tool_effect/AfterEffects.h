#pragma once

#include "libs/runtimetool/tool_effect/EffectActions.h"

// Release effects: put the tool back when its use ends. The use sprite returns to its origin,
// turned back to 0, and the normal sprite shows again. The locking ones hold the lock until
// their final callback.

DECLARE_TOOL_EFFECT(After_1)
// Plays the clippers sound when the tool is back, unless the tool has been hidden.
DECLARE_TOOL_EFFECT(After_2)
DECLARE_TOOL_EFFECT(After_3)
// Release of a sticky tool: nothing while the tool is sticky.
DECLARE_TOOL_EFFECT(After_4)
DECLARE_TOOL_EFFECT(After_5)
DECLARE_TOOL_EFFECT(After_6)
DECLARE_TOOL_EFFECT(AfterShadow_1)
// Release of a sticky tool: nothing while the tool is sticky.
DECLARE_TOOL_EFFECT(AfterShadow_2)
DECLARE_TOOL_EFFECT(AfterShadow_4)
// Shows the shadow again and plays the clippers sound, like After_2.
DECLARE_TOOL_EFFECT(AfterShadow_20)
// Starts the blink, as DefaultNext does.
DECLARE_TOOL_EFFECT(AfterNext)
