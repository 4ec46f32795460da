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

// The part of the world on screen (the director's visible rect), in points.
engine::Rect visibleArea();

// A point of the game's 640 x 960 design area in world points: on a frame of another shape the
// game centres that area in the visible world (the screen adapter's offset).
engine::Vec2 designToWorld(const engine::Vec2& point);

// Where a script point is now: an `x y` point of the design area (designToWorld), "@name" (the centre of the
// first shown node of that name whose centre is on screen) or "@armature:bone" (the centre of the bone's
// display box; the armature is found by its node name or by the name of the skeleton it was made from). False
// with a reason when the target is not there or is off screen.
bool resolvePoint(engine::Node* root, const ScriptPoint& point, engine::Vec2& out, std::string& reason);

// The layer the player sees on top of the scene: the scene's last layer child in draw order,
// then, inside it, the screen layers laid over it (covers, pop-ups, the next scenes of a
// treatment), taking the last in draw order each time. The scene itself when it has no layer.
engine::Node* topLayer(engine::Node* scene);

// The object's class, demangled ("HomeScene", "namespaceQZ::QZPopups").
std::string className(const engine::Node* node);

}  // namespace desktop
