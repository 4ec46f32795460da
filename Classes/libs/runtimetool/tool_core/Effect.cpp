/*
 * A base effect whose init succeeds and whose execute leaves the tool untouched.
 */
#include "libs/runtimetool/tool_core/Effect.h"

#include "engine/base/Log.h"

RUNTIME_IMPLEMENT(Effect)

Effect::~Effect() = default;

bool Effect::init() {
    return true;
}

void Effect::execute(Tool* /*tool*/, bool /*continuing*/) {
    engine::log("Effect execute!");
}
