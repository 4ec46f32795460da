/*
 * Adds touch callbacks and a drag mode to a skeletal animation. The two features use separate
 * listeners, so either can be on without the other. In drag mode a touch must hit a visible bone,
 * moves shift the whole armature by the finger's delta, and lifting the finger starts a tagged
 * slide to the stored start position. The hit test goes through the bones and checks the point
 * against each display node's own box.
 */
#include "libs/QZArmature.h"

#include <utility>

#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace namespaceQZ {

QZArmature* QZArmature::create(const std::string& name) {
    auto* armature = new (std::nothrow) QZArmature();
    if (armature && armature->init(name)) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

QZArmature::~QZArmature() {
    engine::safeRelease(m_pListener);
    engine::safeRelease(m_pMoveListener);
}

bool QZArmature::init(const std::string& name) { return engine::Armature::init(name); }

void QZArmature::setTouchEnable(BeganCallback began, TouchCallback moved, TouchCallback ended,
                                TouchCallback cancelled) {
    // Refused before anything is changed, so callbacks set earlier stay in force.
    if (!began) {
        engine::log("QZArmature: setTouchEnable needs a began callback");
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    listener->onTouchEnded = std::move(ended);
    listener->onTouchCancelled = std::move(cancelled);
    listener->retain();
    engine::safeRelease(m_pListener);
    m_pListener = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void QZArmature::setMovable(bool movable) {
    if (!movable) {
        if (!m_pMoveListener) return;
        getEventDispatcher()->removeEventListener(m_pMoveListener);
        m_pMoveListener->release();
        m_pMoveListener = nullptr;
        return;
    }
    // Already draggable: leaving here keeps the first start position. Otherwise a second call
    // during a drag would make the displaced spot the place to return to.
    if (m_pMoveListener) return;
    m_startPosition = getPosition();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    if (!listener) return;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // False leaves the touch to other listeners, and no move or end follows for it here.
        if (!isPointInArmature(this, touch->getLocation())) return false;
        // A slide back still under way would fight the finger.
        stopActionByTag(BACK_ACTION_TAG);
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        setPosition(getPosition() + touch->getDelta());
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        setPosition(getPosition() + touch->getDelta());
        backToStartLocation();
    };
    // An interrupted drag ends like a finished one; without this the armature would stay where the
    // touch was lost.
    listener->onTouchCancelled = listener->onTouchEnded;
    listener->retain();
    m_pMoveListener = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void QZArmature::backToStartLocation() {
    // Two moves running together would both set the position, so the older one goes first. The
    // duration is fixed, so the speed depends on the distance: 300 points take 0.5 s, as do 30.
    stopActionByTag(BACK_ACTION_TAG);
    engine::Action* back = engine::MoveTo::create(BACK_DURATION, m_startPosition);
    if (!back) return;
    back->setTag(BACK_ACTION_TAG);
    runAction(back);
}

void QZArmature::disableTouch() {
    if (m_pListener) {
        getEventDispatcher()->removeEventListener(m_pListener);
        m_pListener->release();
        m_pListener = nullptr;
    }
    // Only listening ends here; a slide back that is already running carries on to the start
    // position.
    setMovable(false);
}

bool QZArmature::isPointInArmature(engine::Armature* armature, const engine::Vec2& point) {
    if (!armature) return false;
    for (const auto& entry : armature->getBoneDic()) {
        engine::Bone* bone = entry.second;
        if (!bone) continue;
        if (!bone->isVisible()) {
            engine::log("bone %s not visible", entry.first.c_str());
            continue;
        }
        // One hit is enough, so the order of the bones does not matter. A bone with no display
        // node gives null, which counts as a miss.
        if (isPointInNode(bone->getDisplayRenderNode(), point)) return true;
    }
    return false;
}

bool QZArmature::isPointInNode(engine::Node* node, const engine::Vec2& point) {
    if (!node) return false;
    // The conversion already undoes the node's scale: test against the unscaled content.
    const engine::Vec2 local = node->convertToNodeSpace(point);
    const engine::Size& size = node->getContentSize();
    // Example: an unrotated node 100 wide, drawn at scale 2, covers 200 world points. A touch 150
    // points from its left edge becomes local x 75 and is inside; one at 220 becomes 110 and is
    // outside.
    return local.x >= 0.f && local.y >= 0.f && local.x <= size.width && local.y <= size.height;
}

}  // namespace namespaceQZ
