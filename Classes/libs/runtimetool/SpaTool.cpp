/*
 * Builds a draggable tool from three child sprites and reports the drag to its owner through
 * callbacks. A touch on the visible sprite switches the tool to its pressed look. Moves then carry
 * the use sprite along, and each reported point is shifted by the response offset before it is
 * tested against the named rectangles in m_rects. m_currentRect remembers the rectangle last
 * entered, which is how enter, move-in and leave are told apart. m_bEnded cuts a drag short: once
 * it is set, moves and the end of the touch are ignored until the next touch begins.
 */
#include "libs/runtimetool/SpaTool.h"

#include <new>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"

namespace {
// Autorelease happens only after both init steps succeed, so a tool that failed is still owned
// here and can be deleted directly. Callers get null on failure.
SpaTool* make(bool frames, const std::string& normal, const std::string& select, const std::string& use) {
    auto* tool = new (std::nothrow) SpaTool();
    const bool ok = tool && tool->init() &&
                    (frames ? tool->initToolWithSpriteFrameName(normal, select, use)
                            : tool->initTool(normal, select, use));
    if (ok) {
        tool->autorelease();
        return tool;
    }
    delete tool;
    return nullptr;
}
}  // namespace

SpaTool* SpaTool::create(const std::string& normal, const std::string& select, const std::string& use) {
    return make(false, normal, select, use);
}

SpaTool* SpaTool::createWithSpriteFrameName(const std::string& normal, const std::string& select,
                                            const std::string& use) {
    return make(true, normal, select, use);
}

bool SpaTool::initTool(const std::string& normal, const std::string& select, const std::string& use) {
    return setUp(false, normal, select, use);
}

bool SpaTool::initToolWithSpriteFrameName(const std::string& normal, const std::string& select,
                                          const std::string& use) {
    return setUp(true, normal, select, use);
}

bool SpaTool::setUp(bool frames, const std::string& normal, const std::string& select,
                    const std::string& use) {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The tool's own middle, (0.5, 0.5), doubles as the spot of the use sprite whose position is
    // reported to the owner.
    m_responsePoint = getAnchorPoint();

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return toolTouchBegin(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { toolTouchMove(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { toolTouchEnd(t, e); };
    // A cancelled touch ends like a lifted one, so the owner still gets m_onToolUp and the normal
    // look comes back.
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { toolTouchEnd(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    m_pNormalSprite = engine::Sprite::create();
    m_pSelectSprite = engine::Sprite::create();
    m_pUseSprite = engine::Sprite::create();
    if (!m_pNormalSprite || !m_pSelectSprite || !m_pUseSprite) return false;
    if (normal.empty()) {
        engine::log("normal image shold not be nullptr!");
        return false;
    }
    auto load = [frames](engine::Sprite* sprite, const std::string& name) {
        return frames ? sprite->initWithSpriteFrameName(name) : sprite->initWithFile(name);
    };
    // Only the normal image is required. The other two may be empty or fail to load without
    // failing the set-up.
    if (!load(m_pNormalSprite, normal)) return false;
    setContentSize(m_pNormalSprite->getContentSize());
    if (!select.empty()) load(m_pSelectSprite, select);
    if (!use.empty()) load(m_pUseSprite, use);
    m_pUseSprite->setAnchorPoint(m_dragPoint);
    // The tool takes the normal image's size, so an 80 by 60 image puts both resting sprites at
    // (40, 30).
    const engine::Vec2 middle(getContentSize().width / 2.f, getContentSize().height / 2.f);
    m_pNormalSprite->setPosition(middle);
    m_pSelectSprite->setPosition(middle);
    addChild(m_pNormalSprite, 0);
    addChild(m_pSelectSprite, 0);
    addChild(m_pUseSprite, 0);
    m_pSelectSprite->setVisible(false);
    m_pUseSprite->setVisible(false);
    return true;
}

// The point is stored as well as applied, because setUp reads m_dragPoint when it creates the use
// sprite.
void SpaTool::setDragPoint(const engine::Vec2& point) {
    m_dragPoint = point;
    if (m_pUseSprite) m_pUseSprite->setAnchorPoint(point);
}

// Called during a drag, this drops the rest of the touch, so m_onToolUp is not called for it.
void SpaTool::restoreTool() {
    m_bEnded = true;
    onPressStateChangedToNormal();
}

// Ending the drag first keeps later touch moves from repositioning the sprite while the action
// runs. The target is converted because the sprite is placed in the tool's own space. The callback
// may be empty and runs after the move.
void SpaTool::moveToolTo(float duration, const engine::Vec2& worldPoint,
                         const std::function<void()>& callback) {
    m_bEnded = true;
    const engine::Vec2 target = convertToNodeSpace(worldPoint);
    engine::log("moveToPos = {%f,%f}", target.x, target.y);
    if (!m_pUseSprite) return;
    m_pUseSprite->runAction(engine::Sequence::create(engine::MoveTo::create(duration, target),
                                                     engine::CallFunc::create([callback]() {
                                                         if (callback) callback();
                                                     })));
}

void SpaTool::onPressStateChangedToPressed() {
    m_pNormalSprite->setVisible(false);
    m_pSelectSprite->setVisible(true);
    m_pUseSprite->setVisible(true);
}

void SpaTool::onPressStateChangedToNormal() {
    m_pNormalSprite->setVisible(true);
    m_pSelectSprite->setVisible(false);
    m_pUseSprite->setVisible(false);
}

// The order matters while pressed: use and select are both visible then, and the dragged use
// sprite must win.
engine::Sprite* SpaTool::getTouchNode() const {
    for (engine::Sprite* sprite : {m_pNormalSprite, m_pUseSprite, m_pSelectSprite})
        if (sprite && sprite->isVisible()) return sprite;
    return nullptr;
}

// The box is a snapshot in world space; a rectangle stored from it does not follow the node
// afterwards.
engine::Rect SpaTool::worldBox(const engine::Node* node) {
    return engine::Rect(node->convertToWorldSpace(engine::Vec2::ZERO), node->getContentSize());
}

// The first rectangle under a name stays. To replace it, remove it with removeBoneRect and add it
// again.
void SpaTool::addRect(const std::string& name, const engine::Rect& rect) {
    if (m_rects.count(name)) {
        engine::log("此骨骼下已保存一个矩形区域,重复添加失败!");
        return;
    }
    m_rects.emplace(name, rect);
}

void SpaTool::addRect(const std::string& name, engine::Node* node) {
    if (node) addRect(name, worldBox(node));
}

void SpaTool::addBoneRect(engine::Armature* armature, const std::string& name) {
    engine::Bone* bone = armature ? armature->getBone(name) : nullptr;
    if (!bone) {
        engine::log("没有找到对应的骨骼!");
        return;
    }
    if (engine::Node* display = bone->getDisplayRenderNode()) {
        addRect(name, display);
        setBoneName(name);
    }
}

void SpaTool::addBoneRect(engine::Armature* armature, const std::vector<std::string>& names) {
    for (const std::string& name : names) addBoneRect(armature, name);
}

// Numbering starts at 1: "arm" with a count of 3 adds arm_1, arm_2 and arm_3.
void SpaTool::addBoneRects(engine::Armature* armature, const std::string& baseName, int count) {
    for (int i = 1; i <= count; ++i) addBoneRect(armature, baseName + "_" + std::to_string(i));
}

engine::Rect SpaTool::getBoneRect(const std::string& name) const {
    auto it = m_rects.find(name);
    return it == m_rects.end() ? engine::Rect::ZERO : it->second;
}

void SpaTool::removeBoneRect(const std::string& name) {
    if (m_rects.erase(name) == 0) engine::log("没有在%s下找到要删除的区域", name.c_str());
}

// Distance from the response point to the drag anchor, in the use sprite's units. For a 100 by 40
// sprite with anchor (0, 0) and response point (0.5, 0.5) it is (-50, -20), so a touch at (300,
// 200) is reported as (350, 220), the sprite's middle.
engine::Vec2 SpaTool::responseOffset() const {
    const engine::Size size = m_pUseSprite->getContentSize();
    const engine::Vec2 anchor = m_pUseSprite->getAnchorPoint();
    return engine::Vec2((anchor.x - m_responsePoint.x) * size.width,
                        (anchor.y - m_responsePoint.y) * size.height);
}

bool SpaTool::toolTouchBegin(engine::Touch* touch, engine::Event*) {
    if (!m_bEnable) return false;
    // A hidden parent leaves this node's own flag set, so the whole chain is checked.
    for (const engine::Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    engine::Sprite* node = getTouchNode();
    if (!node || !worldBox(node).containsPoint(touch->getLocation())) return false;
    m_bEnded = false;
    // Forgetting the last rectangle makes a new drag that starts inside it report an enter again.
    m_currentRect.clear();
    onPressStateChangedToPressed();
    m_pUseSprite->setPosition(convertToNodeSpace(touch->getLocation()));
    if (m_onToolDown) m_onToolDown(this, touch->getLocation() - responseOffset());
    return true;
}

void SpaTool::toolTouchMove(engine::Touch* touch, engine::Event*) {
    if (m_bEnded) return;
    // Holds a reference until the method returns, since the owner's callbacks below may release
    // the tool.
    engine::RefPtr<SpaTool> self(this);
    m_pUseSprite->setPosition(convertToNodeSpace(touch->getLocation()));
    const engine::Vec2 offset = responseOffset();
    const engine::Vec2 previous = touch->getPreviousLocation() - offset;
    const engine::Vec2 current = touch->getLocation() - offset;
    moveToBoneRectCheck(current);
    if (m_onToolMove) m_onToolMove(this, previous, current);
}

void SpaTool::toolTouchEnd(engine::Touch* touch, engine::Event*) {
    if (m_bEnded) return;
    engine::RefPtr<SpaTool> self(this);
    const engine::Vec2 point = touch->getLocation() - responseOffset();
    // The look is reset before the callback, so getTouchNode already gives the normal sprite
    // inside m_onToolUp.
    onPressStateChangedToNormal();
    if (m_onToolUp) m_onToolUp(this, point);
}

void SpaTool::moveToBoneRectCheck(const engine::Vec2& point) {
    walkRects([&point](const engine::Rect& rect) { return rect.containsPoint(point); }, point);
}

// Tests the visible sprite's whole box instead of one point. The box starts in the tool's space
// and its origin is moved to world space to match m_rects. Callbacks get a zero point here.
void SpaTool::checkRectIntersect() {
    engine::Sprite* node = getTouchNode();
    if (!node) return;
    engine::Rect box = node->getBoundingBox();
    box.origin = convertToWorldSpace(box.origin);
    walkRects([&box](const engine::Rect& rect) { return rect.intersectsRect(box); }, engine::Vec2::ZERO);
}

// Reports at most one event per call. The first hit in the order of m_rects wins, so overlapping
// rectangles are not all reported, and passing straight from one into another gives an enter
// without a leave.
void SpaTool::walkRects(const std::function<bool(const engine::Rect&)>& hits, const engine::Vec2& point) {
    for (const auto& entry : m_rects) {
        if (!hits(entry.second)) continue;
        // A copy: the callback may remove the rectangle.
        const std::string name = entry.first;
        if (m_currentRect != name) {
            m_currentRect = name;
            if (m_onEnterRect) m_onEnterRect(this, name, point);
        } else if (m_onMoveInRect) {
            m_onMoveInRect(this, name, point);
        }
        // Returning right after the callback also avoids using the loop's iterator once the entry
        // may be gone.
        return;
    }
    if (m_currentRect.empty()) return;
    // The owner hears the leave while the rectangle is still the current one.
    const std::string name = m_currentRect;
    // A rectangle removed while it was current gets no leave call; its name is just cleared.
    if (m_onLeaveRect && m_rects.count(name)) m_onLeaveRect(this, name, point);
    m_currentRect.clear();
}
