#pragma once

#include "libs/runtimetool/tool_effect/EffectActions.h"

// Layout effects: run once when the tool is registered, after its sprites have their frames and
// first positions. They place and show the state sprites and then save the origins that the
// other phases return to. None locks or stops actions.

DECLARE_TOOL_EFFECT(Default_1)
DECLARE_TOOL_EFFECT(Default_2)
DECLARE_TOOL_EFFECT(Default_3)
DECLARE_TOOL_EFFECT(Default_4)
DECLARE_TOOL_EFFECT(DefaultShadow_1)
DECLARE_TOOL_EFFECT(DefaultShadow_3)
DECLARE_TOOL_EFFECT(DefaultShadow_4)
DECLARE_TOOL_EFFECT(DefaultShadow_6)
DECLARE_TOOL_EFFECT(DefaultShadow_7)
// Adds the shadow sprite named by the ToolBean under the three sprites.
DECLARE_TOOL_EFFECT(DefaultShadow_20)
// Starts the blink of a tool that waits to be taken next.
DECLARE_TOOL_EFFECT(DefaultNext)
