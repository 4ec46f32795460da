#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Armature;
class Node;
}  // namespace engine

class Level5;

// Small helpers shared by the later blood-test scenes.
namespace level5 {

// Seconds the later scenes' bars take to turn to their next page.
constexpr float kBarTurnSeconds = 0.4f;

// The node's own box (origin, content size) carried to world space.
engine::Rect worldBox(const engine::Node* node);
// The world box of the display of an armature's bone; empty without one.
engine::Rect boneWorldBox(engine::Armature* armature, const std::string& bone);
// Whether a world point lies inside the node's own box.
bool hitsNode(const engine::Node* node, const engine::Vec2& world);
// The world position of the centre of the node's own box.
engine::Vec2 worldCentre(const engine::Node* node);
// A particle at a world point, as a child of parent; null when the file does not load.
engine::Node* addParticle(engine::Node* parent, const std::string& file, const engine::Vec2& world,
                          int zOrder);

// The group entry's patient body (null without entry or body).
engine::Armature* entryBody(Level5* entry);
// Clears the group's all-finished flag (a scene left through the skip button).
void clearAllFinished();

}  // namespace level5
