#pragma once

#include "libs/runtimetool/tool_effect/EffectActions.h"

// Click effects: answer a quick tap that never started the use; the tool hops in place. The
// locking ones hold the lock until their last jump ends, and clear it at once when they have
// nothing to animate.

DECLARE_TOOL_EFFECT(Click_1)
DECLARE_TOOL_EFFECT(Click_2)
DECLARE_TOOL_EFFECT(Click_3)
// Like Click_1 without the lock: a second tap restarts the jump.
DECLARE_TOOL_EFFECT(Click_4)
DECLARE_TOOL_EFFECT(ClickShadow_1)
DECLARE_TOOL_EFFECT(ClickShadow_2)
DECLARE_TOOL_EFFECT(ClickShadow_3)
