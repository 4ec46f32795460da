#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Armature;
class Node;
}  // namespace engine

class CustomLevelLayer;
class Tool;
class ToolPageControl;

// Small steps the four dental scenes share.
namespace level4 {

// The scenes' tool bar: the table and plate, the tool manager registered on the layer at z 1,
// then the bar of the CSV file (height 200, first tool at the visible centre, no spacing)
// anchored middle-bottom at (visible centre x, 170) in the content layer at z 100, page swiping
// off. Null (logged) when the file gives no bar; the manager is registered all the same.
ToolPageControl* makeToolBar(CustomLevelLayer* layer, const std::string& csvFile, const char* owner);

// Moves a bar tool by delta inside its page, on top of the offset it has (CSV offset included).
void shiftBarTool(ToolPageControl* bar, Tool* tool, const engine::Vec2& delta);


engine::Vec2 toNodeSpace(engine::Node* node, const engine::Vec2& world);

// World centre of the node's content box.
engine::Vec2 worldCenterOf(engine::Node* node);

// World centre of the display of a bone; false when the armature, bone or display is missing.
bool boneDisplayCenter(engine::Armature* armature, const std::string& bone, engine::Vec2& out);

// The display node of a bone, or null.
engine::Node* boneDisplay(engine::Armature* armature, const std::string& bone);

// Movement-event types that end a movement (complete or loop complete).
bool isMovementEnd(int type);

}  // namespace level4
