#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Armature;
class Bone;
class Image;
class Node;
class Sprite;
}  // namespace engine

class Tool;

// Names of the custom events the tool logics send (EventDispatcher::dispatchCustomEvent).
extern const char* const kLogicBeginEvent;  // "logic_begin"
extern const char* const kLogicMoveEvent;   // "logic_move"
extern const char* const kLogicDoneEvent;   // "logic_done"
extern const char* const kLogicClickEvent;  // "logic_click"

// The payload of the logic events. It lives on the stack of the sending step: a listener may
// read it only while the event is being dispatched.
struct LogicData {
    Tool* tool = nullptr;  // borrowed
    std::string boneName;
};

namespace logic_support {

// Sends the event at once, with a LogicData of (tool, boneName).
void sendLogicEvent(const char* eventName, Tool* tool, const std::string& boneName);

// World position of a node's local point (0, 0) with the node's content size.
engine::Rect originRect(const engine::Node* node, const engine::Size& size);

// Draws the sprite (already placed: anchor and position (0, 0)) into an off-screen RGBA8888
// target of width x height pixels and reads it back, top row first. Null (logged) when the
// size is empty, negative or too large. The caller owns the returned reference.
engine::Image* renderToImage(engine::Sprite* sprite, int width, int height);

// A new sprite showing what `picture` shows (its sprite frame, or its texture rect), anchor and
// position (0, 0). Null when the picture has no texture.
engine::Sprite* copyOfPicture(engine::Sprite* picture);

}  // namespace logic_support
