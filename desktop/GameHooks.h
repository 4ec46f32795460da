#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace desktop {

// Opens the first scene of the treatment with that level index (0 to 5) as the clinic room
// does: the layer from CustomLevelLayer::getLevelLayer with the room's model index, its loads
// started at once, put into a new scene that replaces the running one (no fade). False (logged)
// when the treatment has no first scene.
bool openLevel(int level);

// For the script's "use": the tool of that name registered with the tool manager, where a finger
// takes it (the middle of its normal picture's hit box), and where the finger must go so that
// the tool's response point lies in its first remaining target rectangle (the rectangle moved by
// the offset between the finger and the response point).
bool findToolUse(const std::string& toolName, engine::Vec2& grab, engine::Rect& fingerTarget, std::string& reason);

}  // namespace desktop
