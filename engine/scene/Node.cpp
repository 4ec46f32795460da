/*
 * Keeps a tree of retained children and passes life cycle calls, transforms and drawing down
 * through it. Children stay sorted by z and then by arrival, which insertion, lookup and visit()
 * rely on. `m_running` links the tree to the Director's services: timers and actions added off
 * stage start paused, onEnter() resumes them and joins the physics world, and onExit() undoes both
 * without discarding them. Walks that run callbacks use a retained snapshot and check the parent
 * again, since a callback may change the tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

// Arrival counter shared by every node: a later arrival sorts above an earlier one at equal z.
unsigned long s_globalOrderOfArrival = 0;

constexpr float kPi = 3.14159265358979323846f;

// Children retained for a walk that may change the tree.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node* Node::create() { return createWithInit<Node>(); }

Node::Node() = default;

bool Node::init() { return true; }

Node::~Node() {
    // A child may outlive this node if someone else holds it, so its parent pointer is cleared
    // before the release. No exit callbacks are sent from here.
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    safeRelease(m_userObject);
    m_userObject = nullptr;
    // Takes the body out of its world and clears its pointer back to this node.
    setPhysicsBody(nullptr);
    Director* director = Director::getInstance();
    // Timers and listeners are registered with this node as their target, so whatever is left must
    // go before the address becomes invalid.
    if (ActionManager* am = director->getActionManager()) am->removeAllActionsFromTarget(this);
    if (Scheduler* s = director->getScheduler()) s->unscheduleAllForTarget(this);
    if (EventDispatcher* d = director->getEventDispatcher()) d->removeEventListenersForTarget(this);
}

// --- children ---

void Node::addChild(Node* child) {
    if (child) addChild(child, child->m_localZOrder);
    else ENGINE_ASSERT(child, "addChild: child is null");
}

void Node::addChild(Node* child, int localZOrder) {
    ENGINE_ASSERT(child, "addChild: child is null");
    if (!child) return;
    // A child has one parent at a time; to move it, remove it from the old one first. The return
    // leaves the tree unchanged if execution continues past the assert.
    if (child == this || child->m_parent) {
        ENGINE_ASSERT(false, "addChild: child already has a parent");
        return;
    }
    insertChild(child, localZOrder);
    // Under a parent that is off stage the child waits and enters with it. If the parent is still
    // in a transition, the second callback reaches the child later, through the parent's own.
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the child is added, so its onEnter() can already read the tag.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

// Needs `m_children` to be sorted by z already, since the position comes from a binary search.
// With z values [-1, 0, 0, 2], a new child at 0 goes to index 3, just before the 2.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = z;
    child->m_orderOfArrival = ++s_globalOrderOfArrival;
    // The newest arrival goes after every sibling of the same z.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                                [](int zz, const Node* n) { return zz < n->m_localZOrder; });
    m_children.insert(pos, child);
}

void Node::sortChildren() {
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
}

// When several children share the tag, the first in drawing order is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children)
        if (child->m_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

// Depth-first and starting with this node itself; a match deep under an early child is found
// before a later sibling.
Node* Node::findByName(const std::string& name) const {
    if (m_name == name) return const_cast<Node*>(this);
    for (Node* child : m_children)
        if (Node* found = child->findByName(name)) return found;
    return nullptr;
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // The parent check makes a repeated removal, or a node from elsewhere in the tree, a harmless
    // no-op.
    if (!child || child->m_parent != this) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) detachChild(static_cast<std::size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    if (index >= m_children.size()) return;
    // Keeps the child alive through its callbacks and the release at the end. It is unlinked after
    // them, so its exit code can still reach its parent and scene.
    RefPtr<Node> child(m_children[index]);
    // The callbacks below may change the tree, so the child is looked up again afterwards.
    if (m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the timers and actions stay registered, paused if the child was on stage,
    // and go on when it enters again.
    if (cleanup) child->cleanup();
    // If a callback already removed the child, that call also dropped the tree's reference; going
    // on would release it twice.
    if (child->m_parent != this) return;
    auto it = std::find(m_children.begin(), m_children.end(), child.get());
    if (it == m_children.end()) return;
    m_children.erase(it);
    child->m_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Two passes: the children first exit and clean up while still linked, then they are unlinked.
    // Children added by those callbacks are not in the snapshot and stay.
    auto children = snapshot(m_children);
    for (auto& child : children) {
        if (child->m_parent != this) continue;
        if (m_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
    }
    for (auto& child : children) {
        if (child->m_parent != this) continue;
        auto it = std::find(m_children.begin(), m_children.end(), child.get());
        if (it == m_children.end()) continue;
        m_children.erase(it);
        child->m_parent = nullptr;
        child->release();
    }
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) return;
    m_localZOrder = z;
    if (!m_parent) return;
    // A changed z counts as a new arrival. Of two siblings at z 0, moving the first to 1 and back
    // to 0 puts it above the second.
    m_orderOfArrival = ++s_globalOrderOfArrival;
    m_parent->sortChildren();
}

void Node::setUserObject(Ref* obj) {
    // Retaining before releasing keeps the object alive when the same one is set again.
    safeRetain(obj);
    safeRelease(m_userObject);
    m_userObject = obj;
}

// --- properties ---

void Node::setPosition(const Vec2& pos) {
    m_position = pos;
    if (m_physicsBody) m_physicsBody->onNodeTransformChanged();
}
void Node::setAnchorPoint(const Vec2& anchor) { m_anchorPoint = anchor; }
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}
void Node::setIgnoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
void Node::setContentSize(const Size& size) { m_contentSize = size; }
void Node::setScale(float scale) { m_scaleX = m_scaleY = scale; }
void Node::setScale(float scaleX, float scaleY) {
    m_scaleX = scaleX;
    m_scaleY = scaleY;
}
void Node::setScaleX(float scaleX) { m_scaleX = scaleX; }
void Node::setScaleY(float scaleY) { m_scaleY = scaleY; }
void Node::setRotation(float degrees) {
    m_rotation = degrees;
    if (m_physicsBody) m_physicsBody->onNodeTransformChanged();
}

// --- geometry ---

AffineTransform Node::getNodeToParentTransform() const {
    // translate(position) * rotate(clockwise) * scale * translate(-anchor in points). A node that
    // ignores its anchor for position is placed by its lower-left corner but still turns and
    // scales about the anchor.
    const Vec2 ap = getAnchorPointInPoints();
    float x = m_position.x, y = m_position.y;
    // Adding the anchor offset here balances its subtraction below. At position (10, 10) with an
    // offset of (50, 20) and scale 1, x becomes 60 and tx 60 - 50 = 10, so the corner lands on the
    // position. At scale 2, tx is 60 - 100 = -40: the node grows about its anchor.
    if (m_ignoreAnchorPointForPosition) {
        x += ap.x;
        y += ap.y;
    }
    float cr = 1.f, sr = 0.f;
    if (m_rotation != 0.f) {
        const float rad = m_rotation * kPi / 180.f;
        cr = std::cos(rad);
        sr = std::sin(rad);
    }
    // The signs make positive degrees turn clockwise with y pointing up: at 90 degrees and scale
    // 1, the point (1, 0) maps to (0, -1).
    AffineTransform t(cr * m_scaleX, -sr * m_scaleX, sr * m_scaleY, cr * m_scaleY, 0.f, 0.f);
    // Chooses the translation that puts the anchor point exactly on (x, y) after rotation and
    // scale.
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is applied after what lies below it. Nothing is cached, so the cost grows with
    // the depth and the result reflects the current properties.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the lower-left corner: with an anchor offset of (50,
    // 20), the node point (60, 25) becomes (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    // In the parent's coordinates and from this node's own content size; children that stick out
    // are not counted.
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, m_contentSize.width, m_contentSize.height));
}

// --- life cycle ---

void Node::onEnter() {
    m_transitionFinished = false;
    for (auto& child : snapshot(m_children))
        if (child->m_parent == this) child->onEnter();
    m_running = true;
    // Starts what was registered while the node was off stage, after the children have entered. It
    // also lifts a pause() made before entering.
    resume();
    // Has to follow `m_running = true`, because joinPhysicsWorld() does nothing for a node that is
    // not running.
    joinPhysicsWorld();
}

void Node::onEnterTransitionDidFinish() {
    m_transitionFinished = true;
    for (auto& child : snapshot(m_children))
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : snapshot(m_children))
        if (child->m_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    if (m_physicsBody) {
        // The body leaves the world but stays attached to the node, so the next onEnter() can add
        // it again.
        if (PhysicsWorld* world = m_physicsBody->getWorld()) world->removeBody(m_physicsBody);
    }
    // Only pauses, so a scene covered by another one can carry on later; cleanup() is what drops
    // timers and actions.
    pause();
    m_running = false;
    m_transitionFinished = false;
    for (auto& child : snapshot(m_children))
        if (child->m_parent == this) child->onExit();
}

void Node::cleanup() {
    // Event listeners are not removed here; the destructor does that.
    stopAllActions();
    unscheduleAllCallbacks();
    for (auto& child : snapshot(m_children)) child->cleanup();
}

Scene* Node::getScene() const {
    // The search starts at this node, so a scene returns itself; a tree without a scene above it
    // gives null.
    for (const Node* n = this; n; n = n->m_parent)
        if (auto* scene = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(scene);
    return nullptr;
}

// --- physics ---

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == m_physicsBody) return;
    // The body's current node may hold the last reference, which the detaching in the next line
    // gives up.
    RefPtr<PhysicsBody> keep(body);
    if (body && body->getNode()) body->getNode()->setPhysicsBody(nullptr);
    if (PhysicsBody* old = m_physicsBody) {
        m_physicsBody = nullptr;
        if (PhysicsWorld* world = old->getWorld()) world->removeBody(old);
        old->setNode(nullptr);
        old->release();
    }
    if (!body) return;
    body->retain();
    m_physicsBody = body;
    body->setNode(this);
    // Joins at once when the node is on stage; otherwise onEnter() does it later.
    joinPhysicsWorld();
}

void Node::joinPhysicsWorld() {
    if (!m_physicsBody || !m_running) return;
    Scene* scene = getScene();
    if (PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr) world->addBody(m_physicsBody);
}

// --- drawing ---

void Node::visit(Canvas* canvas, const AffineTransform& parentTransform) {
    // Hides the whole subtree, not just this node.
    if (!m_visible) return;
    const AffineTransform t = parentTransform.concat(getNodeToParentTransform());
    // Indexed walk: drawing does not change the tree, but a bad draw must not read past the end.
    std::size_t i = 0;
    // Relies on the sort order: with z values [-2, -1, 0, 3], the first two are drawn behind this
    // node, then the node itself, then the other two in front.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) m_children[i]->visit(canvas, t);
    draw(canvas, t);
    for (; i < m_children.size(); ++i) m_children[i]->visit(canvas, t);
}

void Node::draw(Canvas*, const AffineTransform&) {}

// --- timers ---

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    if (!callback) {
        ENGINE_ASSERT(false, "schedule: callback is empty");
        return;
    }
    // The node stays alive until its own callback returns, even if it removes itself.
    auto keepAlive = [this, callback](float dt) {
        RefPtr<Node> self(this);
        callback(dt);
    };
    // The stored function holds a plain pointer and takes a reference only while it runs, so a
    // waiting timer does not keep the node alive. Off stage it is added paused and starts with
    // resume().
    getScheduler()->schedule(keepAlive, this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() {
    getScheduler()->scheduleUpdate(this, 0, !m_running, [this](float dt) {
        RefPtr<Node> self(this);
        update(dt);
    });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

// --- actions ---

ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

Action* Node::runAction(Action* action) {
    ENGINE_ASSERT(action, "runAction: action is null");
    if (!action) return nullptr;
    // An action given to a node that is off stage waits, paused, until onEnter() resumes it.
    getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- events ---

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// Affects this node alone; children keep running unless they are paused themselves.
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

}  // namespace engine
