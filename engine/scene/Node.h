#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class ActionManager;
class Canvas;
class EventDispatcher;
class PhysicsBody;
class Scene;
class Scheduler;
class Touch;

// A node of the scene graph. Children are kept sorted by (local z, order of arrival): a later
// sibling at equal z draws on top and is asked first for touches.
// Defaults: anchor (0, 0) used for position; sprites use (0.5, 0.5); layers and scenes have
// anchor (0.5, 0.5) but ignore it for position, with the window size as content size.
class Node : public Ref {
public:
    static const int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- children ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    // First level only.
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // Sorted in draw order.
    const std::vector<Node*>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    // Cleanup by default (actions and timers stopped recursively).
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    // Removes the first child with that name.
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Changing the z of a child re-sorts its parent; the child counts as arriving now.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    // Depth-first search of the subtree (this node included).
    Node* findByName(const std::string& name) const;

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    virtual void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    // Owned and freed by the game.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Retained.
    void setUserObject(Ref* obj);
    Ref* getUserObject() const { return m_userObject; }

    // --- properties ---
    virtual void setPosition(const Vec2& pos);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return m_contentSize; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (asserts in spirit that x and y agree; returns x).
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }
    // Opacity and colour do not cascade to children.
    virtual void setOpacity(std::uint8_t opacity) { m_opacity = opacity; }
    std::uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    const Color3B& getColor() const { return m_color; }

    // --- geometry (always current, computed from the properties) ---
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The box of the content rectangle in parent space.
    virtual Rect getBoundingBox() const;

    // --- life cycle ---
    // Enter runs on the children first, then this node becomes running and resumes its timers,
    // actions and listeners. Exit pauses them.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and every descendant.
    virtual void cleanup();
    bool isRunning() const { return m_running; }
    // The scene this node is in (walks up the parents), or null.
    Scene* getScene() const;

    // --- drawing ---
    // Draws the z < 0 children, this node, then the rest, under `parentTransform`.
    virtual void visit(Canvas* canvas, const AffineTransform& parentTransform);
    // Draws this node only; `transform` is its node-to-world transform.
    virtual void draw(Canvas* canvas, const AffineTransform& transform);

    // --- timers (see Scheduler) ---
    Scheduler* getScheduler() const;
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    // repeat: extra fires after the first (Scheduler::REPEAT_FOREVER for ever).
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // --- actions ---
    ActionManager* getActionManager() const;
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- events ---
    EventDispatcher* getEventDispatcher() const;

    // Pauses or resumes this node's timers, actions and own listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // --- physics ---
    // Retained; null takes the body off. While the node is on stage in a scene with a physics
    // world the body takes part in it (it joins when the node enters). A body moves from the
    // node it was on. Safe inside a contact callback (the world applies it after the step).
    virtual void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return m_physicsBody; }

protected:
    Node();
    template <typename T, typename... Args>
    friend T* createWithInit(Args&&... args);
    // Sort order key for children of equal z.
    void setOrderOfArrival(unsigned long order) { m_orderOfArrival = order; }
    void sortChildren();
    // Adds the body to the scene's physics world when the node is on stage.
    void joinPhysicsWorld();

    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);

    std::vector<Node*> m_children;  // retained
    Node* m_parent = nullptr;       // borrowed: the parent owns us
    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    float m_rotation = 0.f;
    bool m_ignoreAnchorPointForPosition = false;
    bool m_visible = true;
    bool m_running = false;
    std::uint8_t m_opacity = 255;
    Color3B m_color;
    int m_localZOrder = 0;
    unsigned long m_orderOfArrival = 0;
    int m_tag = INVALID_TAG;
    std::string m_name;
    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;
    PhysicsBody* m_physicsBody = nullptr;  // retained
    // Set by onEnterTransitionDidFinish, cleared by onEnter: a child added to a node that has
    // finished entering gets onEnterTransitionDidFinish at once.
    bool m_transitionFinished = false;
};

}  // namespace engine
