#pragma once

#include "libs/runtimetool/tool_effect/EffectActions.h"

// Use effects: run when the use starts (a hold or a drag). The use sprite follows the finger,
// often turned to a working angle, while the normal and select sprites fade or hide. None locks.

DECLARE_TOOL_EFFECT(Using_1)
// Does not stop the running actions: a swing from the press goes on.
DECLARE_TOOL_EFFECT(Using_2)
// Sticky: the tool stays in use after the release, until it is used again or another tool is taken.
DECLARE_TOOL_EFFECT(Using_3)
DECLARE_TOOL_EFFECT(Using_4)
DECLARE_TOOL_EFFECT(Using_5)
DECLARE_TOOL_EFFECT(Using_6)
DECLARE_TOOL_EFFECT(UsingShadow_3)
DECLARE_TOOL_EFFECT(UsingShadow_4)
DECLARE_TOOL_EFFECT(UsingShadow_5)
DECLARE_TOOL_EFFECT(UsingShadow_6)
DECLARE_TOOL_EFFECT(UsingShadow_7)
DECLARE_TOOL_EFFECT(UsingShadow_8)
DECLARE_TOOL_EFFECT(UsingShadow_9)
// Sticky, with the use sprite parked in the middle of the screen.
DECLARE_TOOL_EFFECT(UsingShadow_10)
DECLARE_TOOL_EFFECT(UsingShadow_11)
// Hides the shadow sprite while the tool is in use.
DECLARE_TOOL_EFFECT(UsingShadow_20)
