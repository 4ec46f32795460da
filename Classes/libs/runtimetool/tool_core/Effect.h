#pragma once

#include "engine/base/Ref.h"
#include "libs/runtimetool/tool_core/CreateDynamic.h"

class Tool;

// Base of the named effects: a one-shot animation script for one touch phase of a tool.
// ToolManager makes a fresh object by name for each run, calls execute once and keeps nothing;
// the object dies with the frame's autorelease pool, so the actions it starts must capture the
// tool, never the effect.
class Effect : public engine::Ref {
    RUNTIME_DECLARE(Effect)

public:
    Effect() = default;
    ~Effect() override;

    virtual bool init();
    // continuing: the touch began on no tool and drives the sticky active tool again.
    // The base only logs.
    virtual void execute(Tool* tool, bool continuing);
};
