#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}  // namespace engine

// A drag tool that works without ToolManager: three state sprites, a touch listener of its own,
// and named world rectangles tested against the point under the finger. Every reported point is
// a world position: the touch location minus the response offset.
class SpaTool : public engine::Node {
public:
    using PointCallback = std::function<void(SpaTool*, const engine::Vec2&)>;
    using MoveCallback = std::function<void(SpaTool*, const engine::Vec2&, const engine::Vec2&)>;
    using RectCallback = std::function<void(SpaTool*, const std::string&, const engine::Vec2&)>;

    // Picture files; null when the normal picture is missing.
    static SpaTool* create(const std::string& normal, const std::string& select, const std::string& use);
    // Sprite-frame names.
    static SpaTool* createWithSpriteFrameName(const std::string& normal, const std::string& select,
                                              const std::string& use);

    using Node::init;
    bool initTool(const std::string& normal, const std::string& select, const std::string& use);
    bool initToolWithSpriteFrameName(const std::string& normal, const std::string& select,
                                     const std::string& use);

    void setEnable(bool enable) { m_bEnable = enable; }
    bool isEnable() const { return m_bEnable; }
    void setResponsePoint(const engine::Vec2& point) { m_responsePoint = point; }
    void setDragPoint(const engine::Vec2& point);
    void setBoneName(const std::string& name) { m_boneName = name; }
    const std::string& getBoneName() const { return m_boneName; }

    // The rest of the current touch is ignored.
    void endEvent() { m_bEnded = true; }
    // endEvent and the normal look.
    void restoreTool();
    // endEvent; the use sprite glides to a world point in duration seconds, then the callback.
    void moveToolTo(float duration, const engine::Vec2& worldPoint, const std::function<void()>& callback);

    void onPressStateChangedToPressed();
    void onPressStateChangedToNormal();
    // The first visible of the normal, use and select sprites.
    engine::Sprite* getTouchNode() const;

    void addRect(const std::string& name, const engine::Rect& rect);
    void addRect(const std::string& name, engine::Node* node);
    void addBoneRect(engine::Armature* armature, const std::string& name);
    void addBoneRect(engine::Armature* armature, const std::vector<std::string>& names);
    void addBoneRects(engine::Armature* armature, const std::string& baseName, int count);
    engine::Rect getBoneRect(const std::string& name) const;
    void removeBoneRect(const std::string& name);
    int getBoneRectCount() const { return static_cast<int>(m_rects.size()); }
    const std::map<std::string, engine::Rect>& getBoneRects() const { return m_rects; }

    bool toolTouchBegin(engine::Touch* touch, engine::Event* event);
    void toolTouchMove(engine::Touch* touch, engine::Event* event);
    void toolTouchEnd(engine::Touch* touch, engine::Event* event);
    void moveToBoneRectCheck(const engine::Vec2& point);
    // The same walk with the touch node's box (in world space) instead of a point: a rectangle
    // counts when it meets the box, and the callbacks get (0, 0).
    void checkRectIntersect();

    PointCallback m_onToolDown;
    MoveCallback m_onToolMove;
    PointCallback m_onToolUp;
    RectCallback m_onEnterRect;
    RectCallback m_onMoveInRect;
    RectCallback m_onLeaveRect;

    engine::Sprite* m_pNormalSprite = nullptr;  // children
    engine::Sprite* m_pSelectSprite = nullptr;
    engine::Sprite* m_pUseSprite = nullptr;

private:
    // Enter, move-in or leave for the first rectangle (by name) that `hits`, reporting `point`.
    void walkRects(const std::function<bool(const engine::Rect&)>& hits, const engine::Vec2& point);
    bool setUp(bool frames, const std::string& normal, const std::string& select, const std::string& use);
    // (use anchor - response point) x use size, points.
    engine::Vec2 responseOffset() const;
    // Node origin in world space, with its content size.
    static engine::Rect worldBox(const engine::Node* node);

    bool m_bEnded = false;
    bool m_bEnable = true;
    std::string m_boneName;
    engine::Vec2 m_dragPoint{0.5f, 0.5f};
    engine::Vec2 m_responsePoint{0.5f, 0.5f};
    std::map<std::string, engine::Rect> m_rects;
    std::string m_currentRect;
};
