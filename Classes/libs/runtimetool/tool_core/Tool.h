#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class OperateLogic;
class ToolBean;

// One instrument of a surgery scene: a node with three state sprites (normal at z 10, selected
// at z 20, in use at z 30), the indexes of its effect names per touch phase and of its logic
// name in ToolManager's lists, its logic object and the data of its CSV row.
//
// A tool does not listen to touches: ToolManager hit-tests it and drives its touch and logic
// steps. Points called "fractions" are fractions of the use sprite's content size.
class Tool : public engine::Node {
public:
    // Sprite-frame names; a missing frame leaves that sprite empty. Null when normal is empty.
    static Tool* create(const std::string& normal, const std::string& select, const std::string& use);
    Tool();
    ~Tool() override;
    using Node::init;
    bool initTool(const std::string& normal, const std::string& select, const std::string& use);

    // --- plain state ---
    void setEnable(bool enable) { m_bEnable = enable; }
    bool isEnable() const { return m_bEnable; }
    bool getIsTool() const { return m_bIsTool; }
    void setIsTool(bool isTool) { m_bIsTool = isTool; }
    // The last touch step seen: 0 down, 1 move, 2 up.
    int getToolActionType() const { return m_iActionType; }
    bool getClickLogicDown() const { return m_bClickLogicDown; }
    void setClickLogicDown(bool value) { m_bClickLogicDown = value; }
    bool isActionLock() const { return m_bActionLock; }
    void setActionLock(bool lock) { m_bActionLock = lock; }

    // Indexes into ToolManager's name lists (DEFAULT, BEFORE, USING, AFTER, CLICK, logic).
    int getDefaultEffect() const { return m_iDefaultEffect; }
    void setDefaultEffect(int index) { m_iDefaultEffect = index; }
    int getBeforeEffect() const { return m_iBeforeEffect; }
    void setBeforeEffect(int index) { m_iBeforeEffect = index; }
    int getUsingEffect() const { return m_iUsingEffect; }
    void setUsingEffect(int index) { m_iUsingEffect = index; }
    int getAfterEffect() const { return m_iAfterEffect; }
    void setAfterEffect(int index) { m_iAfterEffect = index; }
    int getClickEffect() const { return m_iClickEffect; }
    void setClickEffect(int index) { m_iClickEffect = index; }
    int getLogicIndex() const { return m_iLogic; }
    void setLogicIndex(int index) { m_iLogic = index; }

    // --- points on the use sprite (fractions) ---
    // The use sprite's anchor: the point under the finger.
    void setDragPoint(const engine::Vec2& point);
    const engine::Vec2& getDragPoint() const { return m_dragPoint; }
    // The point whose world position the logic receives; also resets the use offset.
    void setResponsePoint(const engine::Vec2& point);
    const engine::Vec2& getResponsePoint() const { return m_responsePoint; }
    // Where the logic's particle shows.
    void setActionPoint(const engine::Vec2& point) { m_actionPoint = point; }
    const engine::Vec2& getActionPoint() const { return m_actionPoint; }
    // Offset of the response point from the use sprite's anchor, points, in the tool's space.
    const engine::Vec2& getUseOffsetValue() const { return m_useOffset; }

    // World positions.
    engine::Vec2 getActionPos() const;
    // ((p - anchor) x size) of the use sprite, points.
    engine::Vec2 getUseOffset(const engine::Vec2& point) const;
    // The use sprite's anchor plus the use offset: follows setRotateAndScale.
    engine::Vec2 getReponsePos() const;
    // The response point's world position now (what the logic steps hand on).
    engine::Vec2 getResponseWorldPos() const;
    // Recomputes the use offset for a use sprite turned by angle (degrees, clockwise) and scaled.
    void setRotateAndScale(float angle, float scale);

    // --- data and logic ---
    std::string getBoneName() const;
    // Retains the bean and hands it to the logic when there is one.
    void setLogicData(ToolBean* bean);
    // A new logic from ToolManager's list; the old one stays when none comes back.
    void refreshLogic(int index);
    OperateLogic* getLogic() const { return m_pLogic; }

    // Image files (paths, not frame names).
    void updateNormalImg(const std::string& file);
    void updateSelectImg(const std::string& file);
    void updateUseImg(const std::string& file);

    // --- visuals ---
    void onPressStateChangedToPressed();
    void onPressStateChangedToNormal();
    // To the current touch, in 0.3 s when animated; nothing without a touch.
    void moveUseToTouchPos(bool animated);
    // Stops the actions of the tool and of its three sprites.
    void stopToolAction();
    void saveOriginPos();
    const engine::Vec2& getNormalOrigin() const { return m_normalOrigin; }
    const engine::Vec2& getSelectOrigin() const { return m_selectOrigin; }
    const engine::Vec2& getUseOrigin() const { return m_useOrigin; }
    // The touch driving the tool (borrowed; may be null).
    engine::Touch* getTouch() const { return m_pTouch; }
    void setTouch(engine::Touch* touch) { m_pTouch = touch; }
    engine::Node* getTouchedNode() const { return m_pTouchedNode; }

    // --- hit test and touch steps (ToolManager) ---
    // The unscaled, unrotated content box placed at the world position of the node's origin.
    bool isInNode(engine::Node* node, const engine::Vec2& point) const;
    // First extra child strictly between the z orders low and high that is visible and hit.
    engine::Node* isTouchSelfChildren(const engine::Vec2& point, int low, int high) const;
    bool isTouchTool(engine::Touch* touch);
    bool toolTouchBegin(engine::Touch* touch, engine::Event* event);
    void toolTouchMove(engine::Touch* touch, engine::Event* event);
    void toolTouchEnd(engine::Touch* touch, engine::Event* event);
    // Adds a child; with hitTest it also takes part in the hit test.
    void addSlefChild(engine::Node* node, bool hitTest);

    // --- logic steps (ToolManager) ---
    void executeLogicDown();
    void executeLogicUp();
    void executeLogicClick();
    // Places the use sprite at the previous, then the current touch location; it stays there.
    void executeLogicMove(engine::Touch* touch);

    engine::Sprite* m_pNormalSprite = nullptr;  // child, z 10
    engine::Sprite* m_pSelectSprite = nullptr;  // child, z 20
    engine::Sprite* m_pUseSprite = nullptr;     // child, z 30
    ToolBean* m_pToolBean = nullptr;            // retained

protected:
    // World position of a point (fractions) of the use sprite.
    engine::Vec2 useSpriteWorldPoint(const engine::Vec2& fraction) const;

    engine::Touch* m_pTouch = nullptr;  // borrowed for the touch
    engine::Vector<engine::Node*> m_selfChildren;
    engine::Node* m_pTouchedNode = nullptr;  // borrowed: a state sprite or a self child
    bool m_bActionLock = false;
    int m_iDefaultEffect = 0;
    int m_iBeforeEffect = 0;
    int m_iUsingEffect = 0;
    int m_iAfterEffect = 0;
    int m_iClickEffect = 0;
    int m_iLogic = 0;
    OperateLogic* m_pLogic = nullptr;  // retained
    engine::Vec2 m_useOffset;
    bool m_bEnable = true;
    int m_iActionType = 2;
    bool m_bClickLogicDown = false;
    bool m_bIsTool = true;
    engine::Vec2 m_normalOrigin;
    engine::Vec2 m_selectOrigin;
    engine::Vec2 m_useOrigin;
    engine::Vec2 m_dragPoint{0.5f, 0.5f};
    engine::Vec2 m_responsePoint{0.5f, 0.5f};
    engine::Vec2 m_actionPoint;
};
