/*
 * Implements a tool node that swaps between three state sprites, tests touches against them and
 * passes world positions to its logic. Those positions are the response point's, not the finger's:
 * the use sprite is placed under the finger by its anchor, and the response point is then read
 * through the sprite's transform. The logic and the bean are replaced independently, and whichever
 * comes second is joined to the other. The hit test relies on the fixed z orders of the sprites,
 * with extra children in the gaps between them.
 */
#include "libs/runtimetool/tool_core/Tool.h"

#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/render/Sprite.h"
#include "libs/runtimetool/tool_core/OperateLogic.h"
#include "libs/runtimetool/tool_core/ToolBean.h"
#include "libs/runtimetool/tool_core/ToolManager.h"

namespace {
const int kNormalZ = 10;
const int kSelectZ = 20;
const int kUseZ = 30;
// Exclusive upper bound of the last hit-test range, so an extra child at z 1000 is not tested.
const int kTopZ = 1000;
const float kMoveUseSeconds = 0.3f;
const float kPi = 3.14159265358979f;

bool isShownOnStage(const engine::Node* node) {
    // A node keeps its own visible flag when an ancestor is hidden, so the whole chain up to the
    // root is checked.
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace

Tool* Tool::create(const std::string& normal, const std::string& select, const std::string& use) {
    Tool* tool = new (std::nothrow) Tool();
    // Autorelease comes only after both init steps succeed; a half-built tool is deleted directly
    // and the caller gets null.
    if (tool && tool->init() && tool->initTool(normal, select, use)) {
        tool->autorelease();
        return tool;
    }
    delete tool;
    return nullptr;
}

Tool::Tool() = default;

// Only the logic and the bean hold references taken by hand here; the three sprites are held as
// children.
Tool::~Tool() {
    engine::safeRelease(m_pLogic);
    engine::safeRelease(m_pToolBean);
}

bool Tool::initTool(const std::string& normal, const std::string& select, const std::string& use) {
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_responsePoint = getAnchorPoint();
    m_useOffset = engine::Vec2::ZERO;

    m_pNormalSprite = engine::Sprite::create();
    m_pSelectSprite = engine::Sprite::create();
    m_pUseSprite = engine::Sprite::create();
    if (!m_pNormalSprite || !m_pSelectSprite || !m_pUseSprite) return false;

    if (normal.empty()) {
        engine::log("normal image shold not be nullptr!");
        return false;
    }
    // A frame missing from the cache logs and leaves the sprite empty.
    m_pNormalSprite->setSpriteFrame(normal);
    // The tool takes the size of the normal sprite, so the frame must be set first. A 100 x 80
    // frame puts all three sprites at (50, 40).
    setContentSize(m_pNormalSprite->getContentSize());
    if (!select.empty()) m_pSelectSprite->setSpriteFrame(select);
    if (!use.empty()) m_pUseSprite->setSpriteFrame(use);
    m_pUseSprite->setAnchorPoint(m_dragPoint);

    const engine::Size& size = getContentSize();
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    m_pNormalSprite->setPosition(centre);
    m_pSelectSprite->setPosition(centre);
    m_pUseSprite->setPosition(centre);
    addChild(m_pNormalSprite, kNormalZ);
    addChild(m_pSelectSprite, kSelectZ);
    addChild(m_pUseSprite, kUseZ);
    m_pSelectSprite->setVisible(false);
    m_pUseSprite->setVisible(false);
    return true;
}

// --- points on the use sprite ---

void Tool::setDragPoint(const engine::Vec2& point) {
    m_dragPoint = point;
    // Changing the anchor leaves the stored use offset as it was, so set the drag point before the
    // response point.
    if (m_pUseSprite) m_pUseSprite->setAnchorPoint(point);
}

void Tool::setResponsePoint(const engine::Vec2& point) {
    m_responsePoint = point;
    // Stores the offset for an unturned, unscaled sprite and replaces an earlier result of
    // setRotateAndScale, which therefore has to be called after this.
    m_useOffset = getUseOffset(point);
}

engine::Vec2 Tool::useSpriteWorldPoint(const engine::Vec2& fraction) const {
    if (!m_pUseSprite) return convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size& size = m_pUseSprite->getContentSize();
    // The local point is measured from the lower left corner of the content box, whatever the
    // anchor: (0.5, 1) on a 40 x 100 sprite is (20, 100). The sprite's own rotation and scale are
    // applied by the conversion.
    return m_pUseSprite->convertToWorldSpace(engine::Vec2(size.width * fraction.x, size.height * fraction.y));
}

engine::Vec2 Tool::getActionPos() const {
    return useSpriteWorldPoint(m_actionPoint);
}

engine::Vec2 Tool::getResponseWorldPos() const {
    return useSpriteWorldPoint(m_responsePoint);
}

engine::Vec2 Tool::getUseOffset(const engine::Vec2& point) const {
    if (!m_pUseSprite) return engine::Vec2::ZERO;
    const engine::Size& size = m_pUseSprite->getContentSize();
    const engine::Vec2& anchor = m_pUseSprite->getAnchorPoint();
    // With the anchor at (0.5, 0.5) and a 40 x 100 sprite, the point (0.5, 1) gives (0, 50).
    return engine::Vec2((point.x - anchor.x) * size.width, (point.y - anchor.y) * size.height);
}

// Depends on the offset stored last, while getResponseWorldPos goes through the sprite's real
// transform. A turn or scale of the sprite shows here only after setRotateAndScale.
engine::Vec2 Tool::getReponsePos() const {
    // The offset is in points in the tool's space, from the use sprite's anchor (its position).
    if (!m_pUseSprite) return convertToWorldSpace(m_useOffset);
    return convertToWorldSpace(m_pUseSprite->getPosition() + m_useOffset);
}

// Takes the vector from the anchor to the response point as a length and an angle, turns and
// scales it, and stores the result as the use offset. The sprite itself is not turned or scaled
// here.
void Tool::setRotateAndScale(float angle, float scale) {
    if (!m_pUseSprite) return;
    const engine::Size& size = m_pUseSprite->getContentSize();
    const engine::Vec2& anchorFraction = m_pUseSprite->getAnchorPoint();
    const engine::Vec2 anchor(anchorFraction.x * size.width, anchorFraction.y * size.height);
    const engine::Vec2 response(m_responsePoint.x * size.width, m_responsePoint.y * size.height);
    const engine::Vec2 toResponse = response - anchor;
    const float length = toResponse.length();
    float base;  // degrees, counter-clockwise from +x
    // When both points coincide this branch picks 270, which has no effect because the length is
    // 0.
    if (anchor.x == response.x) {
        base = response.y > anchor.y ? 90.f : 270.f;
    } else {
        // Two-argument form: the direction from the anchor towards the response point, also
        // when the response point lies left of the anchor.
        base = std::atan2(toResponse.y, toResponse.x) * 180.f / kPi;
    }
    // The engine turns clockwise.
    const float theta = (base - angle) * kPi / 180.f;
    // On a 40 x 100 sprite with a centred anchor and the response point (0.5, 1), the length is 50
    // and the base 90. Angle 90 and scale 2 give theta 0 and the offset (100, 0): what pointed up
    // now points right.
    m_useOffset = engine::Vec2(length * scale * std::cos(theta), length * scale * std::sin(theta));
}

// --- data and logic ---

std::string Tool::getBoneName() const {
    return m_pToolBean ? m_pToolBean->m_boneName : std::string();
}

void Tool::setLogicData(ToolBean* bean) {
    if (bean != m_pToolBean) {
        // The new bean is retained before the old one is released, so it cannot be lost if the old
        // one held its last reference.
        engine::safeRetain(bean);
        engine::safeRelease(m_pToolBean);
        m_pToolBean = bean;
    }
    // Also reached when the same bean is set again, so the logic is handed data whose fields were
    // edited in place.
    if (m_pLogic) m_pLogic->setData(m_pToolBean);
}

void Tool::refreshLogic(int index) {
    ToolManager* manager = ToolManager::getInstance();
    OperateLogic* logic = manager->getLogic(index);
    if (!logic) return;
    // The factory hands out an autoreleased object; this reference keeps it beyond the current
    // frame.
    logic->retain();
    engine::safeRelease(m_pLogic);
    m_pLogic = logic;
    m_pLogic->setToolAndNode(this, manager->getParent());
    // Without a bean the new logic stays without data until setLogicData is called.
    if (m_pToolBean) m_pLogic->setData(m_pToolBean);
}

void Tool::updateNormalImg(const std::string& file) {
    // The tool's content size stays that of the first normal frame, so the sprites' centre does
    // not shift with a new image.
    if (m_pNormalSprite) m_pNormalSprite->setTexture(file);
}

void Tool::updateSelectImg(const std::string& file) {
    if (m_pSelectSprite) m_pSelectSprite->setTexture(file);
}

void Tool::updateUseImg(const std::string& file) {
    if (m_pUseSprite) m_pUseSprite->setTexture(file);
}

// --- visuals ---

void Tool::onPressStateChangedToPressed() {
    m_pNormalSprite->setVisible(false);
    m_pSelectSprite->setVisible(true);
    // The selected and the use sprite show together: one stays at the tool's place while the other
    // can follow the finger.
    m_pUseSprite->setVisible(true);
}

void Tool::onPressStateChangedToNormal() {
    m_pNormalSprite->setVisible(true);
    m_pSelectSprite->setVisible(false);
    m_pUseSprite->setVisible(false);
}

void Tool::moveUseToTouchPos(bool animated) {
    if (!m_pTouch) return;
    // The use sprite is a child of the tool, so the touch location must be in the tool's space.
    const engine::Vec2 target = convertToNodeSpace(m_pTouch->getLocation());
    if (animated)
        m_pUseSprite->runAction(engine::MoveTo::create(kMoveUseSeconds, target));
    else
        m_pUseSprite->setPosition(target);
}

void Tool::stopToolAction() {
    stopAllActions();
    m_pNormalSprite->stopAllActions();
    m_pSelectSprite->stopAllActions();
    m_pUseSprite->stopAllActions();
}

void Tool::saveOriginPos() {
    // The positions are relative to the tool and stay valid when the tool itself moves.
    m_normalOrigin = m_pNormalSprite->getPosition();
    m_selectOrigin = m_pSelectSprite->getPosition();
    m_useOrigin = m_pUseSprite->getPosition();
}

// --- hit test and touch steps ---

bool Tool::isInNode(engine::Node* node, const engine::Vec2& point) const {
    if (!node) return false;
    const engine::Rect box(node->convertToWorldSpace(engine::Vec2::ZERO), node->getContentSize());
    return box.containsPoint(point);
}

engine::Node* Tool::isTouchSelfChildren(const engine::Vec2& point, int low, int high) const {
    for (engine::Node* child : m_selfChildren) {
        const int z = child->getLocalZOrder();
        // Both bounds are exclusive. The ranges used by isTouchTool therefore cover z 0 to 999
        // without 10, 20 and 30, which belong to the state sprites. Within a range the child added
        // first wins, not the one with the higher z.
        if (z > low && z < high && child->isVisible() && isInNode(child, point)) return child;
    }
    return nullptr;
}

bool Tool::isTouchTool(engine::Touch* touch) {
    const engine::Vec2 p = touch->getLocation();
    // The layers are tried in ascending z and the first hit is kept, so a lower node wins over one
    // drawn above it.
    engine::Node* hit = isTouchSelfChildren(p, -1, kNormalZ);
    if (!hit && m_pNormalSprite->isVisible() && isInNode(m_pNormalSprite, p)) hit = m_pNormalSprite;
    if (!hit) hit = isTouchSelfChildren(p, kNormalZ, kSelectZ);
    if (!hit && m_pSelectSprite->isVisible() && isInNode(m_pSelectSprite, p)) hit = m_pSelectSprite;
    if (!hit) hit = isTouchSelfChildren(p, kSelectZ, kUseZ);
    // The sticky active tool is not taken through its use sprite.
    if (!hit && m_pUseSprite->isVisible() && isInNode(m_pUseSprite, p) &&
        !ToolManager::getInstance()->isActive(this))
        hit = m_pUseSprite;
    if (!hit) hit = isTouchSelfChildren(p, kUseZ, kTopZ);
    m_pTouchedNode = hit;
    return hit != nullptr;
}

bool Tool::toolTouchBegin(engine::Touch* touch, engine::Event* /*event*/) {
    // A locked, disabled or hidden tool refuses the touch before the hit test and keeps its
    // earlier touch and touched node.
    if (m_bActionLock || !m_bEnable || !isShownOnStage(this)) return false;
    if (isTouchTool(touch)) {
        m_iActionType = 0;
        return true;
    }
    m_pTouch = nullptr;
    return false;
}

void Tool::toolTouchMove(engine::Touch* touch, engine::Event* /*event*/) {
    m_pTouch = touch;
    m_iActionType = 1;
    // The sprite's anchor, which is the drag point, lands on the finger.
    m_pUseSprite->setPosition(convertToNodeSpace(touch->getLocation()));
}

void Tool::toolTouchEnd(engine::Touch* touch, engine::Event* /*event*/) {
    // The touch stays set after the end, so an after effect can still call moveUseToTouchPos.
    m_pTouch = touch;
    m_iActionType = 2;
    m_pTouchedNode = nullptr;
}

void Tool::addSlefChild(engine::Node* node, bool hitTest) {
    if (!node) return;
    if (node->getParent() != this) addChild(node);  // a second call only adds it to the hit test
    // The list holds a node once, so a repeated call does not make it tested twice.
    if (hitTest && !m_selfChildren.contains(node)) m_selfChildren.pushBack(node);
}

// --- logic steps ---

void Tool::executeLogicDown() {
    // The position is read before the logic runs, so a hook that moves the sprite does not change
    // the point passed on.
    const engine::Vec2 r = getResponseWorldPos();
    // A scene hook may replace the logic during the call.
    engine::RefPtr<OperateLogic> logic(m_pLogic);
    if (logic) logic->touchDown(r);
}

void Tool::executeLogicUp() {
    const engine::Vec2 r = getResponseWorldPos();
    // A scene hook may replace the logic during the call.
    engine::RefPtr<OperateLogic> logic(m_pLogic);
    if (logic) logic->touchEnd(r);
}

void Tool::executeLogicClick() {
    const engine::Vec2 r = getResponseWorldPos();
    // A scene hook may replace the logic during the call.
    engine::RefPtr<OperateLogic> logic(m_pLogic);
    if (logic) logic->touchClick(r);
}

void Tool::executeLogicMove(engine::Touch* touch) {
    if (!touch) return;
    // The response point can be away from the finger, so its earlier position is found by putting
    // the sprite back there and reading the point again. Both readings use the sprite's present
    // rotation and scale.
    m_pUseSprite->setPosition(convertToNodeSpace(touch->getPreviousLocation()));
    const engine::Vec2 previous = getResponseWorldPos();
    m_pUseSprite->setPosition(convertToNodeSpace(touch->getLocation()));
    const engine::Vec2 current = getResponseWorldPos();
    engine::RefPtr<OperateLogic> logic(m_pLogic);
    if (logic) logic->touchMove(previous, current);
}
