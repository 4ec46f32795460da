#pragma once

#include <functional>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Geometry.h"
#include "libs/runtimetool/tool_core/Effect.h"

namespace engine {
class Node;
}  // namespace engine

class Tool;

// Declares a named effect class: no fields, only execute, registered under its class name.
#define DECLARE_TOOL_EFFECT(Name)                           \
    class Name : public Effect {                            \
        RUNTIME_DECLARE(Name)                               \
                                                            \
    public:                                                 \
        void execute(Tool* tool, bool continuing) override; \
    };

// Actions and helpers shared by the effect families. Times are seconds, angles degrees
// (clockwise), positions points in the tool node's space.
namespace effect_actions {

// Tag of the shadow sprite that DefaultShadow_20 adds under the tool's sprites.
constexpr int kShadowTag = 12124;
// Played by the release effects that snap a tool back.
extern const char* const kClippersSound;

// Select sprite, endless: 15 degrees each way over 4 s.
engine::ActionInterval* createSwing();
// The quicker, wider swing of UsingShadow_10: 20 degrees each way over 2 s.
engine::ActionInterval* createFastSwing();
// Normal sprite, endless: fades to 25 and back, 2.2 s a round.
engine::ActionInterval* createBlink();

// Position that puts the sprite's point at `fraction` of its own box on the point at `fraction`
// of the tool's content box (content sizes, the sprite's anchor kept).
engine::Vec2 alignedPosition(const Tool* tool, const engine::Node* sprite, const engine::Vec2& fraction);
void alignOnTool(const Tool* tool, engine::Node* sprite, const engine::Vec2& fraction);

// The tool whose child `node` is; null once the tool is gone (its destruction detaches its
// children). Callbacks find their tool this way so that none acts on a destroyed tool.
Tool* ownerTool(engine::Node* node);
// An instant step that calls `fn` with the tool of the node running it, when it still has one.
// Must run on one of the tool's children.
engine::FiniteTimeAction* callOnTool(std::function<void(Tool*)> fn);

// The current touch's location in the tool's space; false without a touch.
bool touchInTool(const Tool* tool, engine::Vec2* out);

// The shadow sprite, or null when the tool has none.
engine::Node* shadowOf(const Tool* tool);

// The clippers sound, as a one-shot effect, when the tool node is visible.
void playClippersIfVisible(const Tool* tool);

}  // namespace effect_actions
