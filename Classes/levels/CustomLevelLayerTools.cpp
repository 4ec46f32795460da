// Tools, hint arrows, tool-done, opacity steps and the tool bar's pages of the level layer.
#include <algorithm>

#include "app/AudioHelper.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "engine/skeleton/Armature.h"
#include "engine/skeleton/Bone.h"
#include "levels/CustomLevelLayer.h"
#include "libs/VisibleRect.h"
#include "libs/runtimetool/SpaTool.h"
#include "libs/runtimetool/tool_core/QZTool.h"
#include "libs/runtimetool/tool_core/ToolManager.h"
#include "libs/runtimetool/tool_core/ToolPageControl.h"
#include "services/QRVMoreGameButton.h"

using engine::Vec2;

namespace {
const char* const kDoneSound = "Sounds/Public/done.mp3";
const char* const kToolParticle = "Levels/particles/tool.plist";
const char* const kListParticle = "Levels/particles/list.plist";
// Shared by the particles on tools and on the achievement icon, so a lookup by this name must
// start from the right parent.
const char* const kParticleName = "particle_animation";
// Marks a tool that already carries its done picture, which keeps setToolDone from adding a second
// one.
const char* const kSpaDoneName = "CustomLevelLayer_ToolDone";

// A repeating scale by `factor` over `seconds` and back.
engine::Action* pulseBy(float seconds, float factor) {
    auto* scale = engine::ScaleBy::create(seconds, factor);
    auto* action = engine::RepeatForever::create(engine::Sequence::create(scale, scale->reverse()));
    action->setTag(CustomLevelLayer::PULSE_ACTION_TAG);
    return action;
}

// Stops the pulse wherever it runs: the first tool pulses as a whole, later ones in their normal
// picture. Both go back to their own size.
void stopPulse(QZTool* tool) {
    tool->stopActionByTag(CustomLevelLayer::PULSE_ACTION_TAG);
    tool->setScale(1.f);
    if (tool->m_pNormalSprite) {
        tool->m_pNormalSprite->stopActionByTag(CustomLevelLayer::PULSE_ACTION_TAG);
        tool->m_pNormalSprite->setScale(1.f);
    }
}

// Centres on the parent's content size, in the parent's own coordinates. The parent must not be
// null; a particle file that fails to load is skipped.
void addParticleAtCentre(engine::Node* parent, const char* file, int z) {
    auto* particle = engine::ParticleSystemQuad::create(file);
    if (!particle) return;
    particle->setName(kParticleName);
    const engine::Size size = parent->getContentSize();
    particle->setPosition(size.width / 2.f, size.height / 2.f);
    parent->addChild(particle, z);
}

// Cuts toward zero: 254.9 becomes 254 and -0.5 becomes 0. Fades therefore lose at least 1 for any
// positive step that leaves a value above 0.
int truncatedOpacity(float value) { return static_cast<int>(value); }
}  // namespace

// A negative number passed in turns into a huge size_t and so fails the same range check, giving
// null.
QZTool* CustomLevelLayer::getToolAt(std::size_t index) const {
    return index < m_tools.size() ? m_tools[index].get() : nullptr;
}

// Registration order decides the order of use, since switchTool walks m_tools by position. Only
// the first tool pulses at once; a later one starts when switchTool reaches it.
void CustomLevelLayer::initToolDelegate(QZTool* tool, int /*index*/) {
    if (!tool) return;
    if (m_tools.empty()) tool->runAction(pulseBy(0.3f, 1.2f));
    m_tools.emplace_back(tool);
}

// Moves on first and checks the range afterwards, so after the last tool the index rests past the
// end and skipCurrentTool finds nothing to do. With three tools and index 1, one call enables the
// tool at index 2, the next only moves the index to 3.
void CustomLevelLayer::switchTool(bool selectedLook) {
    ++m_iCurrentTool;
    if (m_iCurrentTool < 0 || static_cast<std::size_t>(m_iCurrentTool) >= m_tools.size()) return;
    QZTool* tool = m_tools[static_cast<std::size_t>(m_iCurrentTool)].get();
    tool->setEnable(true);
    // Needs both sprites and a loaded frame; a tool without a selected picture keeps its normal
    // one and is still enabled.
    if (selectedLook && tool->m_pNormalSprite && tool->m_pSelectSprite && tool->m_pSelectSprite->getSpriteFrame())
        tool->m_pNormalSprite->setSpriteFrame(tool->m_pSelectSprite->getSpriteFrame());
    addParticleAtCentre(tool, kToolParticle, 40);
    showToolAction(tool);
}

// The pulse sits on the normal picture here, not on the whole tool, so the particle added by
// switchTool keeps its size.
void CustomLevelLayer::showToolAction(QZTool* tool) {
    if (tool && tool->m_pNormalSprite) tool->m_pNormalSprite->runAction(pulseBy(0.3f, 1.1f));
}

// Passes over the tool without touching m_iDoneToolCount, so a skipped tool earns no done mark in
// the pop-ups.
void CustomLevelLayer::skipCurrentTool() {
    if (m_iCurrentTool < 0 || static_cast<std::size_t>(m_iCurrentTool) >= m_tools.size()) return;
    QZTool* tool = m_tools[static_cast<std::size_t>(m_iCurrentTool)].get();
    tool->setEnable(false);
    stopPulse(tool);
    switchTool(true);
}

// With duplicate names the tool registered first wins; null when none matches.
QZTool* CustomLevelLayer::getToolByName(const std::string& name) const {
    for (const auto& tool : m_tools)
        if (tool->getName() == name) return tool.get();
    return nullptr;
}

void CustomLevelLayer::clearTool() {
    for (const auto& tool : m_tools) tool->removeFromParentAndCleanup(true);
    m_iCurrentTool = 0;
}

// Shows one arrow for each rectangle the tool still has. The arrows have no name, so they go away
// together through dismissIndicator("") and cannot be removed one by one.
void CustomLevelLayer::onToolDown(QZTool* tool, const engine::Vec2& /*point*/) {
    if (!tool) return;
    stopPulse(tool);
    const bool closer = tool->getName() == "suturing_nail";
    const bool shift = tool->getName() == "mirror";
    // A copy: showing arrows never changes the rectangles, but the map belongs to the tool.
    const auto rects = tool->getBoneRects();
    for (const auto& entry : rects) showIndicator(entry.second, "", closer, shift);
}

// Stops every action of the tool, not just the pulse. showStitch calls this directly to get the
// same clean-up of arrows and loop sound when it puts a tool away itself.
void CustomLevelLayer::onToolUp(QZTool* tool, const engine::Vec2& /*point*/) {
    if (tool) tool->stopAllActions();
    dismissIndicator("");
    AudioHelper::getInstance()->stopLoopSound();
}

// This and the three handlers below do nothing, so in this class a drag shows its effect only on
// press and release.
void CustomLevelLayer::onToolMove(QZTool*, const engine::Vec2&, const engine::Vec2&) {}

void CustomLevelLayer::onToolEnterRect(QZTool*, const std::string&, const engine::Vec2&) {}

void CustomLevelLayer::onToolMoveInRect(QZTool*, const std::string&, const engine::Vec2&) {}

void CustomLevelLayer::onToolLeaveRect(QZTool*, const std::string&, const engine::Vec2&) {}

// Returns false and changes nothing while the tool still has rectangles to work on. A null tool
// stands for a step done without one: it clears the arrows and counts. Nothing records which tool
// was counted, so call this once per finished tool.
bool CustomLevelLayer::setToolDone(QZTool* tool) {
    if (!tool) {
        dismissIndicator("");
        ++m_iDoneToolCount;
        return true;
    }
    if (tool->getBoneRectCount() > 0) return false;
    stopPulse(tool);
    tool->setEnable(false);
    // Takes the tool out of use in the manager after disabling it here, so a drag in progress ends
    // together with the step.
    ToolManager::getInstance()->toolExitUse();
    dismissIndicator("");
    ++m_iDoneToolCount;
    return true;
}

void CustomLevelLayer::wiggleAchievementIcon() {
    engine::ui::Widget* icon = findUIChildByName("icon_achievement");
    if (!icon) return;
    // The four turns add up to 0 (-15 + 15 + 15 - 15), so the icon ends at the angle it started
    // from after 0.4 s.
    icon->runAction(engine::Sequence::create(engine::RotateBy::create(0.1f, -15.f), engine::RotateBy::create(0.1f, 15.f),
                                             engine::RotateBy::create(0.1f, 15.f), engine::RotateBy::create(0.1f, -15.f)));
    addParticleAtCentre(icon, kListParticle, 0);
}

// playSound also decides about the next tool: when it is false, neither the sound nor switchTool
// runs, and the caller has to move on itself. A null tool goes through as done.
bool CustomLevelLayer::setToolDoneWithoutImage(QZTool* tool, bool playSound, bool selectedLook) {
    if (!setToolDone(tool)) return false;
    if (playSound) {
        AudioHelper::getInstance()->playSound(kDoneSound);
        switchTool(selectedLook);
    }
    wiggleAchievementIcon();
    return true;
}

// Places the arrow in the indicator layer at the point as given, without conversion. Returns null
// when the layer or the arrow frame is missing, so callers that use the result must check it.
engine::Sprite* CustomLevelLayer::showIndicator(const engine::Vec2& point, Direction direction, const std::string& name) {
    if (!m_pIndicatorLayer) {
        engine::log("CustomLevelLayer: no indicator layer for an arrow (initWithUI has not run)");
        return nullptr;
    }
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("arrow.png");
    if (!arrow) return nullptr;
    m_pIndicatorLayer->addChild(arrow);
    arrow->setName(name);
    // The anchor is the bottom middle, the end the unturned arrow points with. Rotation swings
    // around it, so that end stays on the point in every direction.
    arrow->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    float rotation = 0.f;
    engine::Vec2 bob;
    // The unturned picture serves as the down arrow and the other angles are measured from it,
    // such as 90 for left and -90 for right. The bob moves along the pointing direction. An
    // unlisted direction returns the arrow unplaced and still.
    switch (direction) {
        case DIRECTION_UP: rotation = 180.f; bob = {0.f, 10.f}; break;
        case DIRECTION_DOWN: rotation = 0.f; bob = {0.f, -10.f}; break;
        case DIRECTION_LEFT: rotation = 90.f; bob = {-10.f, 0.f}; break;
        case DIRECTION_RIGHT: rotation = -90.f; bob = {10.f, 0.f}; break;
        case DIRECTION_RIGHT_UP: rotation = -150.f; bob = {10.f, 10.f}; break;
        case DIRECTION_RIGHT_DOWN: rotation = -30.f; bob = {10.f, -10.f}; break;
        case DIRECTION_LEFT_DOWN: rotation = 30.f; bob = {-10.f, -10.f}; break;
        case DIRECTION_LEFT_UP: rotation = 150.f; bob = {-10.f, 10.f}; break;
        default: return arrow;
    }
    arrow->setRotation(rotation);
    arrow->setPosition(point);
    // A move and its negative make a loop of 0.5 s that comes back to the point, so the arrow does
    // not wander.
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.25f, bob), engine::MoveBy::create(0.25f, -bob))));
    return arrow;
}

// Puts the arrow on the outer side of the rectangle, pointing inwards. With the centre at x 320, a
// rectangle from 100 to 200 gets a right arrow at 90, or at 140 with closer; one from 400 to 500
// gets a left arrow at 510, or 460.
engine::Sprite* CustomLevelLayer::showIndicator(const engine::Rect& rect, const std::string& name, bool closer, bool shift) {
    const engine::Vec2 centre = VisibleRect::center();
    engine::Vec2 point;
    Direction direction;
    if (rect.getMinX() < centre.x) {
        direction = DIRECTION_RIGHT;
        point = {rect.getMinX() - 10.f, rect.getMidY()};
        if (closer) point.x += 50.f;
    } else {
        direction = DIRECTION_LEFT;
        point = {rect.getMaxX() + 10.f, rect.getMidY()};
        if (closer) point.x -= 50.f;
    }
    // Added after the side is chosen, and always to the right, whichever way the arrow points.
    if (shift) point.x += 150.f;
    return showIndicator(point, direction, name);
}

// Finds the tool's middle in world coordinates and goes up half its height: a tool 100 high
// centred at y 200 gets its arrow at y 250. The arrow bears the tool's name, so it can be
// dismissed alone.
engine::Sprite* CustomLevelLayer::showIndicator(QZTool* tool) {
    if (!tool) return nullptr;
    const engine::Size size = tool->getContentSize();
    engine::Vec2 point = tool->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f));
    point.y += size.height / 2.f;
    return showIndicator(point, DIRECTION_DOWN, tool->getName());
}

// Draws nothing when no registered tool has the name.
void CustomLevelLayer::showIndicator(const std::string& toolName) {
    if (QZTool* tool = getToolByName(toolName)) showIndicator(tool);
}

// An empty name clears all arrows, named ones included. Before the indicator layer exists there is
// nothing to do.
void CustomLevelLayer::dismissIndicator(const std::string& name) {
    if (!m_pIndicatorLayer) return;
    if (name.empty())
        m_pIndicatorLayer->removeAllChildrenWithCleanup(true);
    else
        m_pIndicatorLayer->removeChildByName(name, true);
}

// Returns null if the bar cannot be built, but the table, the plate and the manager registration
// are already in place by then, so the scene still shows its furniture. The owner text is used
// only in the log line.
ToolPageControl* CustomLevelLayer::makeToolBar(const std::string& file, const char* owner, float spacing,
                                               int tag, bool keepDrag, float originShift) {
    createTableAndPlate();
    // Cleared ahead of this layer's registration and of the new bar, so what earlier tools left in
    // the manager does not mix with them.
    ToolManager::getInstance()->clear(true);
    ToolManager::getInstance()->registerManager(this, 1);
    const engine::Vec2 center = VisibleRect::center();
    // originShift changes only the origin handed to the bar; the bar itself is still placed at the
    // centre of the screen.
    ToolPageControl* bar =
        ToolPageControl::create(file, 200, engine::Vec2(center.x + originShift, 0), spacing);
    if (!bar) {
        engine::log("%s: no tool bar from %s; the scene has no tools", owner, file.c_str());
        return nullptr;
    }
    bar->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    bar->setPosition(engine::Vec2(center.x, 170));
    addToContentLayer(bar, 100, tag);
    // With keepDrag true the bar's own setting is left as it is, not forced on.
    if (!keepDrag) bar->setCanDrag(false);
    return bar;
}

void CustomLevelLayer::createTableAndPlate() {
    createTable();
    if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("plate.png")) {
        plate->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        plate->setPosition(VisibleRect::center().x, 25.f);
        addToContentLayer(plate, 100, engine::Node::INVALID_TAG);
    }
}

// Added at 99, one below the plate and the tool bar, so it stays behind both. A missing frame just
// leaves the table out.
void CustomLevelLayer::createTable() {
    if (engine::Sprite* table = engine::Sprite::createWithSpriteFrameName("plate_1.png")) {
        table->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        table->setPosition(VisibleRect::center().x, -30.f);
        addToContentLayer(table, 99, engine::Node::INVALID_TAG);
    }
}

// Without a tools layer the node is not attached anywhere and no error is reported.
void CustomLevelLayer::add2ToolsLayer(engine::Node* node, int zOrder, int tag) {
    if (m_pToolsLayer && node) m_pToolsLayer->addChild(node, zOrder, tag);
}

// The slot is the caller's own pointer: the first call fills it, and later ones only make the same
// armature visible again. After a failed creation it stays null, so the next call tries again. A
// caller that removes the armature, for instance through resetToolsLayer, must also null the slot.
engine::Armature* CustomLevelLayer::showToolArmature(engine::Armature*& slot, const std::string& armatureName,
                                                     const std::string& nodeName) {
    if (slot) {
        slot->setVisible(true);
        return slot;
    }
    slot = engine::Armature::create(armatureName);
    if (slot) {
        slot->setName(nodeName);
        add2ToolsLayer(slot, 0, engine::Node::INVALID_TAG);
    }
    return slot;
}

// Plays the cached animation on a new sprite, waits 1.1 s, removes the sprite and then calls done.
// When the animation is missing or has no frames it returns null and done is never called, so a
// scene that waits for done must check the result.
engine::Sprite* CustomLevelLayer::showXRayPicture(const std::string& animationName,
                                                  const std::string& pictureName, const Vec2& world, int tag,
                                                  const std::function<void()>& done) {
    engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(animationName);
    if (!animation || animation->getFrames().empty()) return nullptr;
    engine::Sprite* picture =
        engine::Sprite::createWithSpriteFrame(animation->getFrames().at(0)->getSpriteFrame());
    if (!picture) return nullptr;
    // Only one sound id is kept, so an earlier sound is stopped before its id is overwritten;
    // otherwise it could no longer be stopped from here.
    stopXRaySound();
    m_xRaySoundId = AudioHelper::getInstance()->playSound("Sounds/Level3/xray.mp3", true);
    picture->setName(pictureName);
    // The caller gives a world point, while the sprite's position is relative to the tools layer,
    // hence the conversion.
    picture->setPosition(m_pToolsLayer ? m_pToolsLayer->convertToNodeSpace(world) : world);
    add2ToolsLayer(picture, 200, tag);
    picture->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                                engine::DelayTime::create(1.1f),
                                                engine::CallFunc::create([picture, done]() {
                                                    // The sequence belongs to the picture.
                                                    engine::RefPtr<engine::Sprite> hold(picture);
                                                    // The picture is gone from the layer before done
                                                    // runs, so done may put up another one under the
                                                    // same name or tag.
                                                    picture->removeFromParent();
                                                    if (done) done();
                                                })));
    return picture;
}

// An id of 0 means no sound is held. Resetting it makes repeated calls do nothing.
void CustomLevelLayer::stopXRaySound() {
    if (m_xRaySoundId == 0) return;
    AudioHelper::getInstance()->stopSound(m_xRaySoundId);
    m_xRaySoundId = 0;
}

// Shows the stitch and puts the needle's tool away at once, without waiting for the 0.5 s
// animation. The tool must not be null. If the frame is missing, the tool is still hidden and the
// sound still plays, but done is not called and the result is null.
engine::Sprite* CustomLevelLayer::showStitch(QZTool* tool, const std::string& frameName,
                                             const std::string& pictureName, const Vec2& world, int tag,
                                             const std::function<void()>& done) {
    auto* stitch = engine::Sprite::createWithSpriteFrameName(frameName);
    if (stitch) {
        stitch->setName(pictureName);
        add2ToolsLayer(stitch, 0, tag);
        stitch->setPosition(m_pToolsLayer ? m_pToolsLayer->convertToNodeSpace(world) : world);
        // Starts at 10 degrees and turns by -90, so it ends at -80 while moving 10 to the right;
        // both run side by side in the Spawn.
        stitch->setRotation(10.f);
        stitch->runAction(
            engine::Sequence::create(engine::Spawn::create(engine::RotateBy::create(0.5f, -90.f),
                                                           engine::MoveBy::create(0.5f, Vec2(10, 0))),
                                     engine::CallFunc::create([stitch, done]() {
                                         // Keeps the stitch alive past its own removal until done
                                         // has returned.
                                         engine::RefPtr<engine::Sprite> hold(stitch);
                                         stitch->removeFromParent();
                                         if (done) done();
                                     })));
    }
    tool->setVisible(false);
    ToolManager::getInstance()->toolExitUse();
    onToolUp(tool, Vec2::ZERO);
    AudioHelper::getInstance()->playSound("Sounds/Level3/needle.mp3");
    return stitch;
}

// An empty name empties the whole layer; any other name removes a child with that name. Pointers
// that callers hold to the removed nodes are not reset here.
void CustomLevelLayer::resetToolsLayer(const std::string& name) {
    if (!m_pToolsLayer) return;
    if (name.empty())
        m_pToolsLayer->removeAllChildrenWithCleanup(true);
    else
        m_pToolsLayer->removeChildByName(name, true);
}

void CustomLevelLayer::addNewScene(engine::Node* node) {
    if (node) addChild(node, NEW_SCENE_Z);
}

void CustomLevelLayer::removeMoreGameButton() {
    if (m_pMoreGameButton && m_pMoreGameButton->getParent()) m_pMoreGameButton->removeFromParentAndCleanup(true);
}

// Takes one step down and returns the new opacity, so a caller can watch for 0. From 10 with a
// step of 25.5 the result is -15 before the floor, and 0 after it. The -1 for a missing node
// cannot be mistaken for an opacity.
int CustomLevelLayer::fadeNode(engine::Node* node, float step) {
    if (!node) return -1;
    const int value = std::max(0, truncatedOpacity(static_cast<float>(node->getOpacity()) - step));
    node->setOpacity(static_cast<std::uint8_t>(value));
    return value;
}

// This call takes the page index from 0, unlike the timed one below: from index 0 it passes 1,
// where turnToolBarIn passes 2 for the same page.
void CustomLevelLayer::turnToolBar() {
    if (m_pToolPageControl) m_pToolPageControl->scrollToPage(m_pToolPageControl->getCurPageIndex() + 1, true);
}

void CustomLevelLayer::turnToolBarIn(float seconds) {
    // The timed turn counts pages from 1: the next page is the current index + 2.
    if (m_pToolPageControl)
        m_pToolPageControl->scrollToPage(m_pToolPageControl->getCurPageIndex() + 2, seconds, nullptr);
}

// A bone without a display gives -1 as well, through fadeNode's null check.
int CustomLevelLayer::fadeBone(engine::Bone* bone, float step) {
    if (!bone) return -1;
    return fadeNode(bone->getDisplayRenderNode(), step);
}

// Counterpart of fadeNode with a ceiling: 250 with a step of 10 gives 255. The step should be at
// least 1, because 100.5 is cut back to 100 and the node would not get any brighter.
int CustomLevelLayer::showNode(engine::Node* node, float step) {
    if (!node) return -1;
    const int value = std::min(255, truncatedOpacity(static_cast<float>(node->getOpacity()) + step));
    node->setOpacity(static_cast<std::uint8_t>(std::max(0, value)));
    return value;
}

int CustomLevelLayer::showBone(engine::Bone* bone, float step) {
    if (!bone) return -1;
    return showNode(bone->getDisplayRenderNode(), step);
}

// A fade all the way to 0; the rules of fadeBoneTo for missing bones and displays apply.
void CustomLevelLayer::fadeBoneAuto(engine::Bone* bone, float step, const std::function<void()>& callback) {
    fadeBoneTo(bone, 0, step, callback);
}

// The two missing cases differ: without a bone nothing happens and the callback is not called,
// while a bone without a display calls it at once, before this function returns.
void CustomLevelLayer::fadeBoneTo(engine::Bone* bone, int target, float step, const std::function<void()>& callback) {
    if (!bone) return;
    engine::Node* display = bone->getDisplayRenderNode();
    if (!display) {
        // Nothing to fade: the fade is over at once, so a scene waiting for it goes on.
        engine::log("CustomLevelLayer: bone %s has no display to fade", bone->getName().c_str());
        if (callback) callback();
        return;
    }
    fadeNodeTo(display, target, step, callback);
}

// Works in the background with a 0.1 s beat, unlike fadeNode, which takes a single step per call.
void CustomLevelLayer::fadeNodeTo(engine::Node* node, int target, float step, const std::function<void()>& callback) {
    stepNodeTo(node, target, step, true, FADE_ACTION_TAG, callback);
}

// Raises the opacity to the target, with the same handling of a missing bone or display as
// fadeBoneTo.
void CustomLevelLayer::showBoneTo(engine::Bone* bone, int target, float step, const std::function<void()>& callback) {
    if (!bone) return;
    engine::Node* display = bone->getDisplayRenderNode();
    if (!display) {
        engine::log("CustomLevelLayer: bone %s has no display to show", bone->getName().c_str());
        if (callback) callback();
        return;
    }
    stepNodeTo(display, target, step, false, SHOW_ACTION_TAG, callback);
}

// Steps the opacity every 0.1 s until it reaches the target, then calls back once. Fading from 255
// to 0 by 100 gives 155, 55, then 0 after 0.3 s. The step must be positive, and at least 1 when
// showing, or the target is never reached. Without a node the callback is not called.
void CustomLevelLayer::stepNodeTo(engine::Node* node, int target, float step, bool fading, int tag,
                                  const std::function<void()>& callback) {
    if (!node) return;
    target = std::max(0, std::min(255, target));
    // The repetition runs on a helper child of this layer, so stopping the actions of the faded
    // node does not stop the fade, and looking up the tag on that node does not find it. Each call
    // has its own helper, so two calls on one node work side by side.
    engine::Node* stepper = engine::Node::create();
    addChild(stepper);
    // The stepped node is held until the steps end, so a node removed meanwhile is never reached
    // after it is gone.
    engine::RefPtr<engine::Node> held(node);
    auto* tick = engine::CallFunc::create([stepper, held, target, step, fading, callback]() {
        const float opacity = static_cast<float>(held->getOpacity());
        const int value = truncatedOpacity(fading ? opacity - step : opacity + step);
        // Strictly short of the target means another round. A node already at or beyond the target
        // takes it on the first beat: a fade from 100 to a target of 200 jumps to 200.
        if (fading ? value > target : value < target) {
            held->setOpacity(static_cast<std::uint8_t>(std::max(0, std::min(255, value))));
            return;
        }
        // Sets the exact target, so a last step that overshoots, such as 55 - 100, leaves no
        // error.
        held->setOpacity(static_cast<std::uint8_t>(target));
        // Removing the stepper ends the repetition and destroys this step; keep what is needed.
        std::function<void()> done = callback;
        engine::RefPtr<engine::Node> keep(stepper);
        stepper->removeFromParentAndCleanup(true);
        if (done) done();
    });
    auto* action = engine::RepeatForever::create(engine::Sequence::create(engine::DelayTime::create(0.1f), tick));
    action->setTag(tag);
    stepper->runAction(action);
}

// Does nothing if the node already has a pulse, so repeated calls do not stack. ScaleTo works with
// absolute sizes: whatever its scale was, the node swings between 1.2 and 1.0 from then on.
void CustomLevelLayer::setNodeScale(engine::Node* node) {
    if (!node || node->getActionByTag(PULSE_ACTION_TAG)) return;
    auto* action = engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 1.2f), engine::ScaleTo::create(0.5f, 1.0f)));
    action->setTag(PULSE_ACTION_TAG);
    node->runAction(action);
}

// With a count above 0 the bones are numbered from 1: "drop" with 3 stands for drop_1, drop_2 and
// drop_3. Otherwise the name is used as it is. Bones that are missing or have no display are
// passed over.
void CustomLevelLayer::setBoneVisible(engine::Armature* armature, const std::string& name, int count, bool visible) {
    if (!armature) return;
    auto apply = [&](const std::string& boneName) {
        engine::Bone* bone = armature->getBone(boneName);
        if (!bone) return;
        if (engine::Node* display = bone->getDisplayRenderNode()) display->setVisible(visible);
    };
    if (count <= 0) {
        apply(name);
        return;
    }
    for (int i = 1; i <= count; ++i) apply(name + "_" + std::to_string(i));
}

// Registers the bar's tools in the bar's order, so switchTool follows that order. Entries that are
// not a QZTool are left out.
void CustomLevelLayer::initPageTools() {
    if (!m_pToolPageControl) return;
    int number = 0;
    // A copy: registration never changes the bar, but the list is the bar's.
    const engine::Vector<Tool*> tools = m_pToolPageControl->m_tools;
    for (Tool* tool : tools) {
        auto* qz = dynamic_cast<QZTool*>(tool);
        if (!qz) continue;
        initToolDelegate(qz, qz->getIsTool() ? number++ : -1);
    }
    const auto& pages = m_pToolPageControl->getPages();
    // Starts at 1 to leave the first page visible; showNextPage reveals each later page when its
    // turn comes.
    for (std::size_t i = 1; i < pages.size(); ++i) pages.at(i)->setVisible(false);
}

// The index counts from 0, while the bar's setPage counts from 1. Out of range, or without a bar,
// the result is null.
engine::Layer* CustomLevelLayer::getPage(int index) const {
    if (!m_pToolPageControl || index < 0 || index >= m_pToolPageControl->getPageCount()) return nullptr;
    return m_pToolPageControl->getPages().at(static_cast<std::size_t>(index));
}

// Slides the bar out to the left, swaps the page off screen and slides it in from the right, 1.3 s
// after the delay. Both callbacks get the new page's index from 0: before at the swap, after once
// the bar is at rest. A call during a move or on the last page is dropped and calls neither.
void CustomLevelLayer::showNextPage(float delay, const std::function<void(int)>& before,
                                    const std::function<void(int)>& after) {
    if (m_bPageMoving || !m_pToolPageControl) return;
    const int current = m_pToolPageControl->getCurPageIndex();
    if (current >= m_pToolPageControl->getPageCount() - 1) return;
    // Only the last step of the sequence clears this, so stopping the bar's actions midway would
    // block all later turns.
    m_bPageMoving = true;
    ToolPageControl* bar = m_pToolPageControl;
    const engine::Vec2 start = bar->getPosition();
    const float width = VisibleRect::visibleSize().width;
    // The bar is a child of the content layer, so its actions die with this layer.
    auto* turn = engine::CallFunc::create([this, bar, start, width, current, before]() {
        if (engine::Layer* page = getPage(current)) page->setVisible(false);
        if (before) before(current + 1);
        bar->setPosition(start + engine::Vec2(width / 2.f, 0.f));
        bar->setPage(current + 2);
        if (engine::Layer* page = getPage(current + 1)) page->setVisible(true);
    });
    auto* end = engine::CallFunc::create([this, current, after]() {
        m_bPageMoving = false;
        if (after) after(current + 1);
    });
    bar->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                            engine::MoveBy::create(0.8f, engine::Vec2(-width, 0.f)), turn,
                                            engine::MoveBy::create(0.5f, engine::Vec2(-width / 2.f, 0.f)), end));
}

// --- stand-alone drag tools ---

void CustomLevelLayer::initToolDelegate(SpaTool* tool, int /*index*/) {
    if (!tool) return;
    tool->m_onToolDown = [this](SpaTool* t, const engine::Vec2& p) { onSpaToolDown(t, p); };
    tool->m_onToolUp = [this](SpaTool* t, const engine::Vec2& p) { onSpaToolUp(t, p); };
    tool->m_onToolMove = [this](SpaTool* t, const engine::Vec2& a, const engine::Vec2& b) { onSpaToolMove(t, a, b); };
    tool->m_onEnterRect = [this](SpaTool* t, const std::string& r, const engine::Vec2& p) { onSpaToolEnterRect(t, r, p); };
    tool->m_onMoveInRect = [this](SpaTool* t, const std::string& r, const engine::Vec2& p) {
        onSpaToolMoveInRect(t, r, p);
    };
    tool->m_onLeaveRect = [this](SpaTool* t, const std::string& r, const engine::Vec2& p) { onSpaToolLeaveRect(t, r, p); };
    if (m_spaTools.empty()) tool->runAction(pulseBy(0.3f, 1.2f));
    m_spaTools.emplace_back(tool);
}

// Uses the same m_iCurrentTool as the QZTool list, so a scene should advance only one of the two
// lists. The index goes up even past the end, where the call then has no further effect. Swapping
// the picture requires the tool to have a normal sprite.
void CustomLevelLayer::switchSpaTool(bool useSecondPicture) {
    ++m_iCurrentTool;
    if (m_iCurrentTool < 0 || static_cast<std::size_t>(m_iCurrentTool) >= m_spaTools.size()) return;
    SpaTool* tool = m_spaTools[static_cast<std::size_t>(m_iCurrentTool)].get();
    if (useSecondPicture && tool->m_pSelectSprite && tool->m_pSelectSprite->getSpriteFrame())
        tool->m_pNormalSprite->setSpriteFrame(tool->m_pSelectSprite->getSpriteFrame());
    tool->setEnable(true);
    AudioHelper::getInstance()->playSound(kDoneSound);
    addParticleAtCentre(tool, kToolParticle, 40);
    tool->runAction(pulseBy(0.3f, 1.2f));
}

// Refuses a null tool, unlike the QZTool version, and one that still has rectangles. With an empty
// doneImage no picture is added, but the tool still counts as done.
bool CustomLevelLayer::setToolDone(SpaTool* tool, const std::string& doneImage, bool isSpriteFrame) {
    if (!tool || tool->getBoneRectCount() > 0) return false;
    AudioHelper::getInstance()->playSound(kDoneSound);
    if (!doneImage.empty() && !tool->getChildByName(kSpaDoneName)) {
        engine::Sprite* done = isSpriteFrame ? engine::Sprite::createWithSpriteFrameName(doneImage)
                                             : engine::Sprite::create(doneImage);
        if (done) {
            // Sits in the tool's bottom right corner: on a tool 100 wide, the picture's own right
            // edge is at x 100.
            done->setAnchorPoint(engine::Vec2(1.f, 0.f));
            done->setPosition(tool->getContentSize().width, 0.f);
            done->setName(kSpaDoneName);
            tool->addChild(done);
        }
    }
    // The pulse is ended and the size reset before restoreTool, so the tool goes back at its
    // normal scale.
    tool->stopActionByTag(PULSE_ACTION_TAG);
    tool->setScale(1.f);
    tool->setEnable(false);
    tool->restoreTool();
    dismissIndicator("");
    ++m_iDoneToolCount;
    return true;
}

// The next tool becomes active only after the current one has been accepted as done; a refusal
// returns before the switch and the icon's wiggle.
bool CustomLevelLayer::setToolDoneWithoutImage(SpaTool* tool, bool switchToNext) {
    if (!setToolDone(tool, "", true)) return false;
    if (switchToNext) switchSpaTool(true);
    wiggleAchievementIcon();
    return true;
}

// Each arrow bears the name of its rectangle, so one can be dismissed alone while the others stay.
void CustomLevelLayer::onSpaToolDown(SpaTool* tool, const engine::Vec2& /*point*/) {
    if (!tool) return;
    tool->stopActionByTag(PULSE_ACTION_TAG);
    tool->setScale(1.f);
    const auto rects = tool->getBoneRects();
    for (const auto& entry : rects) showIndicator(entry.second, entry.first, false, false);
}

// Clears all arrows whatever their names, and runs even for a null tool, so the loop sound stops
// in any case.
void CustomLevelLayer::onSpaToolUp(SpaTool* tool, const engine::Vec2& /*point*/) {
    if (tool) tool->stopAllActions();
    dismissIndicator("");
    AudioHelper::getInstance()->stopLoopSound();
}

void CustomLevelLayer::onSpaToolMove(SpaTool*, const engine::Vec2&, const engine::Vec2&) {}

void CustomLevelLayer::onSpaToolEnterRect(SpaTool*, const std::string&, const engine::Vec2&) {}

void CustomLevelLayer::onSpaToolMoveInRect(SpaTool*, const std::string&, const engine::Vec2&) {}

void CustomLevelLayer::onSpaToolLeaveRect(SpaTool*, const std::string&, const engine::Vec2&) {}

// Shows the same arrows without a press. They have no names here, so only an empty name given to
// dismissIndicator removes them.
void CustomLevelLayer::showIndicator(SpaTool* tool) {
    if (!tool) return;
    const auto rects = tool->getBoneRects();
    for (const auto& entry : rects) showIndicator(entry.second, "", false, false);
}

// Takes the tools off the screen and empties the list, so the next one registered counts as the
// first and pulses again. The index returns to 0, the place of that tool; switchSpaTool then goes
// on to index 1.
void CustomLevelLayer::clearSpaTool() {
    for (const auto& tool : m_spaTools) tool->removeFromParentAndCleanup(true);
    m_spaTools.clear();
    m_iCurrentTool = 0;
}
