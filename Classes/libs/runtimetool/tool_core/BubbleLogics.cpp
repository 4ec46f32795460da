/*
 * dataRefresh turns one bone's picture into a world rectangle plus a read-back image, and
 * touchMove tests the previous point against both before createBubbles adds a sprite. The three
 * logics share m_boneRect, m_pImage and the m_bCanCreate gate, and differ in the display they
 * accept, the scaling and how they limit bubbles. A refresh has to come before the moves, because
 * isInRect rejects every point while there is no image. The rectangle is measured at refresh time,
 * so a bone that moves afterwards needs another refresh.
 */
#include "libs/runtimetool/tool_core/BubbleLogics.h"

#include <algorithm>
#include <cstdlib>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skin.h"
#include "libs/runtimetool/tool_core/LogicData.h"
#include "libs/runtimetool/tool_core/ToolBean.h"

namespace {
const char* const kRearmKey = "canCreateBubbles";
}  // namespace

RUNTIME_IMPLEMENT(Logic_3)
RUNTIME_IMPLEMENT(Logic_1_ext)
RUNTIME_IMPLEMENT(Logic_5_ext)

namespace logic_support {
// The remainder runs from 0 to 9: 7 gives 0.5 + 0.7 = 1.2. Dividing by 10.f keeps the fraction
// that an integer division would drop.
float randomBubbleScale() {
    return 0.5f + static_cast<float>(std::rand() % 10) / 10.f;
}
}  // namespace logic_support

Logic_3::~Logic_3() {
    // The re-arm timer captures this logic.
    if (engine::Scheduler* s = engine::Director::getInstance()->getScheduler())
        s->unscheduleAllForTarget(this);
}

bool Logic_3::init() {
    if (!OperateLogic::init()) return false;
    // The member starts as false, so the gate opens only once init has run.
    m_bCanCreate = true;
    return true;
}

void Logic_3::takeBeanData() {
    m_bubblePath = m_pData->m_targetPath;
    m_target = dynamic_cast<engine::Armature*>(m_pData->m_pTarget);
    // Rectangle and image are dropped before the new ones are read, so if the bone has no usable
    // picture, later moves are rejected instead of being tested against the previous one.
    m_boneRect = engine::Rect();
    keepImage(nullptr);
}

engine::Sprite* Logic_3::bonePicture(bool skinOnly, engine::Bone** boneOut) const {
    if (!m_target || !m_pData) return nullptr;
    engine::Bone* bone = m_target->getBone(m_pData->m_boneName);
    if (!bone) {
        // Reported as the refresh's check: it is what reads the bone.
        engine::assertFailed("bone != nullptr", "操作逻辑的中的骨骼名称有误", __FILE__, "dataRefresh",
                             __LINE__);
        return nullptr;
    }
    // Set before the display is checked: a caller may rely on the bone whenever the returned
    // picture is not null.
    if (boneOut) *boneOut = bone;
    engine::Node* display = bone->getDisplayRenderNode();
    if (skinOnly) return dynamic_cast<engine::Skin*>(display);
    return dynamic_cast<engine::Sprite*>(display);
}

// Keeps the sizes in step with the image; both are 0 without one, which isInRect checks first.
void Logic_3::keepImage(engine::Image* image) {
    m_pImage.reset(image);
    m_iImageWidth = image ? image->getWidth() : 0;
    m_iImageHeight = image ? image->getHeight() : 0;
}

void Logic_3::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_pData) return;
    takeBeanData();
    engine::Sprite* picture = bonePicture(true);
    if (!picture) return;
    m_boneRect = logic_support::originRect(picture, picture->getContentSize());
    readSpritePixels(picture);
}

void Logic_3::readSpritePixels(engine::Sprite* sprite) {
    engine::Sprite* copy = logic_support::copyOfPicture(sprite);
    if (!copy) {
        keepImage(nullptr);
        return;
    }
    // The frame the picture shows, not its whole texture: a frame of a sheet is a part of it.
    const engine::Size size = sprite->getContentSize();
    engine::Image* image =
        logic_support::renderToImage(copy, static_cast<int>(size.width), static_cast<int>(size.height));
    keepImage(image);
    // renderToImage handed over a reference and m_pImage holds its own, so this one is given back.
    engine::safeRelease(image);
}

bool Logic_3::isInRect(const engine::Vec2& point) const {
    if (!m_pImage || m_iImageWidth <= 0 || m_iImageHeight <= 0) return false;
    if (!m_boneRect.containsPoint(point)) return false;
    int column = static_cast<int>(point.x - m_boneRect.getMinX());
    // World y grows upwards while image rows run from the top, so the row is flipped: in an image
    // 100 high, a point 30 above the lower edge falls in row 70.
    int row = static_cast<int>(static_cast<float>(m_iImageHeight) - (point.y - m_boneRect.getMinY()));
    // Points on the edges count as inside, so the raw index can be one too large: on the lower
    // edge of that image the row is 100 and becomes 99.
    column = std::min(std::max(column, 0), m_iImageWidth - 1);
    row = std::min(std::max(row, 0), m_iImageHeight - 1);
    // Four bytes per pixel with alpha last: column 2 of row 1 in an image 10 wide is byte (10 + 2)
    // * 4 + 3 = 51.
    const std::size_t index = (static_cast<std::size_t>(row) * static_cast<std::size_t>(m_iImageWidth) +
                               static_cast<std::size_t>(column)) *
                                  4 +
                              3;
    return m_pImage->getDataLen() > index && m_pImage->getData()[index] > 0;
}

void Logic_3::touchMove(const engine::Vec2& previous, const engine::Vec2& current) {
    OperateLogic::touchMove(previous, current);
    // createBubbles is virtual, so this one step also serves the subclasses with their own limits.
    if (isInRect(previous)) createBubbles(previous);
}

void Logic_3::touchEnd(const engine::Vec2& point) {
    OperateLogic::touchEnd(point);
    // Sent at the end of each touch, whether or not a bubble was made; without a bean the bone
    // name is empty.
    logic_support::sendLogicEvent(kLogicDoneEvent, m_pTool, m_pData ? m_pData->m_boneName : std::string());
}

void Logic_3::clearResults() {
    for (engine::Node* node : m_results) {
        node->runAction(
            engine::Sequence::create(engine::FadeOut::create(0.3f), engine::RemoveSelf::create()));
    }
    // The fading nodes are still children of the layer until RemoveSelf runs, but they no longer
    // count towards Logic_1_ext's limit.
    m_results.clear();
}

engine::Sprite* Logic_3::addBubble(const engine::Vec2& point, int z, float scale, float seconds) {
    // Bubbles live in the level layer; without one there is nowhere to put them.
    if (!m_pNode) return nullptr;
    engine::Sprite* bubble = engine::Sprite::create(m_bubblePath);
    if (!bubble) return nullptr;
    bubble->setPosition(m_pNode->convertToNodeSpace(point));
    m_pNode->addChild(bubble, z);
    bubble->setScale(0.1f);
    bubble->runAction(engine::ScaleTo::create(seconds, scale));
    m_results.pushBack(bubble);
    return bubble;
}

void Logic_3::armBubbleTimer() {
    // Repeat count 0 with BUBBLE_INTERVAL as the delay: the timer fires once, and each new bubble
    // arms it again.
    engine::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { canCreateBubbles(dt); }, this, 0.f, 0, BUBBLE_INTERVAL, false, kRearmKey);
}

void Logic_3::createBubbles(const engine::Vec2& point) {
    if (!m_bCanCreate) return;
    m_bCanCreate = false;
    // The timer is armed only after a bubble exists. On failure nothing would reopen the gate
    // later, so it is reopened here.
    if (!addBubble(point, 0, 1.0f, 0.3f)) {
        m_bCanCreate = true;  // the next move tries again
        return;
    }
    armBubbleTimer();
}

void Logic_3::canCreateBubbles(float /*elapsed*/) {
    m_bCanCreate = true;
}

void Logic_1_ext::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_pData) return;
    takeBeanData();
    engine::Bone* bone = nullptr;
    engine::Sprite* picture = bonePicture(false, &bone);
    if (!picture) return;
    // A non-null picture means bonePicture has also filled in bone.
    const float sx = bone->getBoneData().scaleX;
    const float sy = bone->getBoneData().scaleY;
    const engine::Size size = picture->getContentSize();
    // Rectangle and image get the same scale, because isInRect takes one world unit as one pixel:
    // 200 x 100 at scale 0.5 gives 100 x 50 for both.
    m_boneRect = logic_support::originRect(picture, engine::Size(size.width * sx, size.height * sy));
    readSpritePixels(picture, sx, sy);
}

void Logic_1_ext::readSpritePixels(engine::Sprite* sprite, float scaleX, float scaleY) {
    engine::Sprite* copy = logic_support::copyOfPicture(sprite);
    if (!copy) {
        keepImage(nullptr);
        return;
    }
    copy->setScale(scaleX, scaleY);
    const engine::Size size = sprite->getContentSize();
    // The cast cuts off fractions: a scaled width of 50.5 gives 50 pixels, and a point in the last
    // half unit is clamped to column 49.
    engine::Image* image = logic_support::renderToImage(copy, static_cast<int>(size.width * scaleX),
                                                        static_cast<int>(size.height * scaleY));
    keepImage(image);
    engine::safeRelease(image);
}

void Logic_1_ext::createBubbles(const engine::Vec2& point) {
    // The count is checked before adding, so with 150 held one more is still made, the 151st.
    if (!m_bCanCreate || m_results.size() > static_cast<std::size_t>(MAX_HELD_BEFORE_LAST)) return;
    m_bCanCreate = false;
    if (!addBubble(point, -1, logic_support::randomBubbleScale(), 0.1f)) {
        m_bCanCreate = true;
        return;
    }
    armBubbleTimer();
}

void Logic_5_ext::dataRefresh() {
    OperateLogic::dataRefresh();
    if (!m_pData) return;
    takeBeanData();
    engine::Sprite* picture = bonePicture(false);
    if (!picture) return;
    m_boneRect = logic_support::originRect(picture, picture->getContentSize());
    readSpritePixels(picture);
}

void Logic_5_ext::readSpritePixels(engine::Sprite* sprite) {
    Logic_3::readSpritePixels(sprite);
}

void Logic_5_ext::createBubbles(const engine::Vec2& point) {
    // The gate is read but not closed here, so after init it stays open and no timer is needed.
    if (!m_bCanCreate) return;
    addBubble(point, -1, logic_support::randomBubbleScale(), 0.1f);
}
