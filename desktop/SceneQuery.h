#pragma once

#include <string>

#include "desktop/Script.h"
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace desktop {

// The first node of that name under root (root included), depth first in draw order, that is
// shown: it and all its ancestors up to root are visible. Null when there is none.
engine::Node* findVisibleNode(engine::Node* root, const std::string& name);

// The middle of the node's content box, in world points.
engine::Vec2 worldCenter(const engine::Node* node);

// Where a script point is now: the point itself, "@name" (a shown node's centre) or
// "@armature:bone" (the centre of the bone's display box). False with a reason when the
// target is not there.
bool resolvePoint(engine::Node* root, const ScriptPoint& point, engine::Vec2& out, std::string& reason);

// The layer the player sees on top of the scene: the scene's last layer child in draw order,
// then, inside it, the screen layers laid over it (covers, pop-ups, the next scenes of a
// treatment), taking the last in draw order each time. The scene itself when it has no layer.
engine::Node* topLayer(engine::Node* scene);

// The object's class, demangled ("HomeScene", "namespaceQZ::QZPopups").
std::string className(const engine::Node* node);

}  // namespace desktop
